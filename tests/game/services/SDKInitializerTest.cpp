/*
 * Checks SDKInitializer, the component through which the game gets remote variables, analytics and
 * rewarded videos, along with CallbackSlot, the handler list behind its static video events. The
 * fixture loads a scene holding one instance; tests hand it services and variables directly and
 * watch what reaches listeners, slots and the recording service. The consent test builds its own
 * engine instead, so that the refusing preference is stored before the scene load creates the
 * component. The slots are static and outlive each test's engine, so TearDown empties the ones
 * these tests fill.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/RecordingAnalytics.h"
#include "engine/base/Connection.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/services/SDKInitializer.h"

using namespace game;

namespace {

// Used only for its lifetime: a variable listener belongs to an owner and is no longer called once
// that owner is destroyed.
struct Owner : engine::Component {};

struct SDKInitializerTest : ::testing::Test {
    engine::Engine engine{engine::Engine::Options{}};
    SDKInitializer* front = nullptr;
    engine::Scene* scene = nullptr;
    std::vector<std::pair<std::string, std::string>> heard;

    void SetUp() override {
        engine.scenes.registry().Add(0, "Startup", [](engine::Scene& s) {
            s.CreateGameObject("SDKInitializer").AddComponent<SDKInitializer>();
        });
        scene = &engine.scenes.LoadSceneImmediate(0);
        front = SDKInitializer::Instance();
        // Listeners are called once for each of these keys, in this order. A listed key that was
        // not fetched is still delivered, and a fetched key that is not listed is not.
        front->remoteVariableKeys = {"ab_config", "review_prompt"};
    }
    void TearDown() override {
        // These two slots share one type and fit in one array; the reward slots take other
        // arguments and are cleared one by one.
        for (auto* slot :
             {&SDKInitializer::OnRewardedAdStart, &SDKInitializer::OnRewardedAdDismissed})
            slot->Clear();
        SDKInitializer::OnRewardDone.Clear();
        SDKInitializer::OnRewardFailed.Clear();
    }
    Owner& NewOwner() { return scene->CreateGameObject("listener").AddComponent<Owner>(); }
    SDKInitializer::VariableListener Record() {
        return [this](const std::string& k, const std::string& v) { heard.emplace_back(k, v); };
    }
};

// Claims to be ready at all times and only keeps the callbacks, so a test can fire them by hand in
// the order and number it wants.
struct ReadyVideo : RewardedVideoService {
    RewardedVideoCallbacks callbacks;
    bool IsReady() const override { return true; }
    void Show(const std::string&, RewardedVideoCallbacks c) override { callbacks = std::move(c); }
};

}  // namespace

TEST_F(SDKInitializerTest, SurvivesSceneLoadsAsTheLiveInstance) {
    // This scene creates nothing, so an instance found after the load can only be the one from
    // scene 0.
    engine.scenes.registry().Add(1, "Game", [](engine::Scene&) {});
    engine.scenes.LoadScene(1);
    engine.Step(0.02f);
    EXPECT_EQ(SDKInitializer::Instance(), front);
}

TEST_F(SDKInitializerTest, ListenerAddedAfterVariablesAreKnownHearsEachKeyOnceAtOnce) {
    front->SetRemoteVariables({{"ab_config", "1"}, {"gold_multiplier", "3"}});
    Owner& owner = NewOwner();
    front->AddVariableListener(owner, Record());
    // Both calls share the owner while Record() returns a fresh closure each time, so a repeat
    // must be known by its owner.
    front->AddVariableListener(owner, Record());  // the same listener: no second delivery
    const std::vector<std::pair<std::string, std::string>> expected = {{"ab_config", "1"},
                                                                       {"review_prompt", ""}};
    EXPECT_EQ(heard, expected);
}

TEST_F(SDKInitializerTest, ListenerAddedBeforeHearsWhenTheyArriveAndADeadOneNever) {
    Owner& alive = NewOwner();
    Owner& doomed = NewOwner();
    front->AddVariableListener(alive, Record());
    front->AddVariableListener(doomed, [](const std::string&, const std::string&) {
        ADD_FAILURE() << "a destroyed listener was called";
    });
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(front->TryGetRemoteVariable("ab_config").first);
    // Destroyed between registration and arrival, so SetRemoteVariables has to skip an entry whose
    // owner is gone.
    engine.scenes.DestroyImmediate(doomed.gameObject());
    front->SetRemoteVariables({{"ab_config", "0"}});
    // Both listed keys reach the living listener, though only ab_config was sent.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(front->TryGetRemoteVariable("ab_config"), std::make_pair(true, std::string("0")));
    // After arrival `first` means that the variables are known, not that this key was among them.
    EXPECT_EQ(front->TryGetRemoteVariable("review_prompt"), std::make_pair(true, std::string()));
}

TEST_F(SDKInitializerTest, NoVideoReadyCallsNothing) {
    int starts = 0;
    SDKInitializer::OnRewardedAdStart.Add([&](const std::string&) { ++starts; }).Release();
    // No video service is attached here, and the refusal has to come before the start slot is
    // called.
    EXPECT_FALSE(front->ShowRewardedAd());
    EXPECT_EQ(starts, 0);
}

TEST_F(SDKInitializerTest, RewardAfterDismissalStillReachesTheDoneSlot) {
    ReadyVideo video;
    front->SetRewardedVideoService(&video);
    std::vector<std::string> calls;
    SDKInitializer::OnRewardedAdStart.Assign([&](const std::string&) { calls.push_back("start"); });
    SDKInitializer::OnRewardedAdDismissed.Assign(
        [&](const std::string&) { calls.push_back("dismissed"); });
    SDKInitializer::OnRewardDone.Assign([&](const std::string&, const Reward&) {
        calls.push_back("done");
        // Empties the slot from inside its own call, which Invoke has to survive.
        SDKInitializer::OnRewardDone.Clear();
        SDKInitializer::OnRewardedAdDismissed.Clear();
    });
    ASSERT_TRUE(front->ShowRewardedAd());
    // Dismissal comes first on purpose: a front that took it for the end of the video's reports
    // would lose the reward.
    video.callbacks.dismissed();
    video.callbacks.rewarded(Reward{"cash", 1});
    video.callbacks.rewarded(Reward{"cash", 1});  // the slot was emptied by the first
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "dismissed", "done"}));
}

TEST(CallbackSlot, CallsInOrderAndFinishesACallThatEmptiesIt) {
    CallbackSlot<int> slot;
    std::vector<int> order;
    slot.Add([&](int v) {
            order.push_back(v);
            slot.Clear();
        })
        .Release();
    slot.Add([&](int v) { order.push_back(v * 10); }).Release();
    // The first handler records 2 and clears the slot, yet the second still runs and records 20;
    // the Invoke(3) after it finds the slot empty.
    slot.Invoke(2);
    slot.Invoke(3);
    EXPECT_EQ(order, (std::vector<int>{2, 20}));
    slot.Assign([&](int v) { order.push_back(-v); });
    slot.Assign([&](int v) { order.push_back(v); });  // assigning replaces
    slot.Invoke(4);
    EXPECT_EQ(order.back(), 4);
    // Tells replacing from adding: with both handlers kept, the last recorded value would be 4 as
    // well.
    EXPECT_EQ(slot.size(), 1u);
}

TEST(CallbackSlot, DisconnectTakesOutOnlyTheHandlerItNames) {
    CallbackSlot<int> slot;
    std::vector<int> order;
    engine::Connection first = slot.Add([&](int v) { order.push_back(v); });
    engine::Connection second = slot.Add([&](int v) { order.push_back(v * 10); });
    EXPECT_TRUE(first.Connected());
    EXPECT_TRUE(second.Connected());
    // A null handler is not stored and yields a connection that was never connected, so the size
    // stays at 2.
    EXPECT_FALSE(slot.Add(nullptr).Connected());
    EXPECT_EQ(slot.size(), 2u);
    first.Disconnect();
    first.Disconnect();  // gone already
    EXPECT_FALSE(first.Connected());
    slot.Invoke(2);
    EXPECT_EQ(order, std::vector<int>{20});
    slot.Clear();
    EXPECT_FALSE(second.Connected());
    // Added after the Clear so that it could take the old place of `second`; if connections went
    // by position, the Disconnect below would remove it.
    engine::Connection third = slot.Add([&](int v) { order.push_back(-v); });
    second.Disconnect();  // cleared earlier: a connection never names a later handler
    slot.Invoke(3);
    EXPECT_EQ(order, (std::vector<int>{20, -3}));
    {
        // Leaving this scope disconnects the handler, so Invoke(4) records -4 and no 400. Handlers
        // meant to stay therefore need Release.
        engine::Connection dropped = slot.Add([&](int v) { order.push_back(v * 100); });
    }
    slot.Invoke(4);
    EXPECT_EQ(order, (std::vector<int>{20, -3, -4}));
    EXPECT_TRUE(third.Connected());
}

TEST_F(SDKInitializerTest, EventsBeforeTheServiceIsAttachedArriveInOrder) {
    front->SetRemoteVariables({{"ab_experiment_group", "B"}});
    front->SendAnalyticsEvent("first", nullptr, false);
    // The last argument asks for the experiment group: this event arrives with ab_experiment_group
    // "B", while "first" arrives with no parameters.
    front->SendAnalyticsEvent("second", nullptr, true);
    testutil::RecordingAnalytics analytics;
    // Attaching the service delivers the two held events at once, ahead of "third".
    front->SetAnalyticsService(&analytics);
    front->SendAnalyticsEvent("third", AnalyticsParams{{"Level", AnalyticsValue(4)}}, false);
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(analytics.params[0].empty());
    const AnalyticsParams group{{"ab_experiment_group", AnalyticsValue(std::string("B"))}};
    EXPECT_EQ(analytics.params[1], group);
    // The front outlives this local service, so it is detached before `analytics` goes out of
    // scope.
    front->SetAnalyticsService(nullptr);
}

TEST(SDKInitializer, OneRefusedConsentSilencesAnalyticsVideosAndListeners) {
    for (const char* refused : {"AnalyticsConsent", "AdvertisingConsent"}) {
        SCOPED_TRACE(refused);
        engine::Engine engine{engine::Engine::Options{}};
        // Only one consent is refused and the other stays unset, which does not count as a
        // refusal.
        engine.prefs().SetInt(refused, 0);
        engine.scenes.registry().Add(0, "Startup", [](engine::Scene& s) {
            s.CreateGameObject("SDKInitializer").AddComponent<SDKInitializer>();
        });
        engine::Scene& scene = engine.scenes.LoadSceneImmediate(0);
        SDKInitializer& front = *SDKInitializer::Instance();
        testutil::RecordingAnalytics analytics;
        ReadyVideo video;
        front.SetAnalyticsService(&analytics);
        front.SetRewardedVideoService(&video);
        front.SendAnalyticsEvent("Level Started", nullptr, false);
        engine.Step(1.0f / 60);
        int heard = 0;
        front.SetRemoteVariables({{"ab_config", "1"}});
        front.AddVariableListener(scene.CreateGameObject("l").AddComponent<Owner>(),
                                  [&](const std::string&, const std::string&) { ++heard; });
        EXPECT_FALSE(front.HasConsent());
        EXPECT_TRUE(analytics.events.empty());
        // ReadyVideo would play, so it is the missing consent that refuses here.
        EXPECT_FALSE(front.ShowRewardedAd());
        EXPECT_EQ(heard, 0);
        // Refusal withholds the delivery to listeners, not the values: asking for a key directly
        // still works.
        EXPECT_EQ(front.TryGetRemoteVariable("ab_config"), std::make_pair(true, std::string("1")));
    }
}
