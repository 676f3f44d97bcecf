/*
 * Follows SDKInitializer through its asynchronous start, using services that finish only when the
 * test says so. StartUp stores the consent preferences, loads the scene, registers a listener and
 * calls StartServices; the test then runs frames and calls the kept callbacks to complete
 * analytics, the ad service or a video load. The ad service's init callback is the turning point:
 * it makes the remote variables known and, with consent, hands them to listeners and starts the
 * first load. Those callbacks are empty until the front has called the service, so the tests run a
 * frame before using them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/RecordingAnalytics.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/PrefKeys.h"
#include "game/services/SDKInitializer.h"
#include "game/services/SponsorBreak.h"

using namespace game;

namespace {

constexpr float kDt = 1.0f / 60;

struct Owner : engine::Component {};

// An analytics service whose start the test completes.
struct LateAnalytics : testutil::RecordingAnalytics {
    // Empty until Initialize is called, so it also shows whether the front started analytics at
    // all.
    std::function<void(bool)> done;
    void Initialize(std::function<void(bool)> d) override { done = std::move(d); }
};

// An ad service whose initialisation and loads the test answers.
struct LateVideos : RewardedVideoService {
    std::function<void()> init;
    // Holds the answer to the latest load; Answer uses it up.
    std::function<void(bool)> load;
    int loads = 0;
    bool loaded = false;
    RewardedVideoCallbacks shown;
    void Initialize(std::function<void()> d) override { init = std::move(d); }
    ConsentDialogState ConsentDialog() const override { return ConsentDialogState::Applies; }
    void Load(const std::string&, std::function<void(bool)> d) override {
        ++loads;
        load = std::move(d);
    }
    bool IsReady() const override { return loaded; }
    void Show(const std::string&, RewardedVideoCallbacks c) override {
        // Showing uses the video up, so IsReady is false until another load succeeds.
        loaded = false;
        shown = std::move(c);
    }
    void Answer(bool ok) {
        // Set before the callback runs, so a front that asks IsReady from inside it sees the new
        // state.
        loaded = ok;
        // Emptied before the call, because the callback may ask for another load, and clearing
        // afterwards would wipe the one just stored. With no load pending the call throws
        // std::bad_function_call.
        std::exchange(load, nullptr)(ok);
    }
};

struct FixedValues : RemoteVariableService {
    std::map<std::string, std::string> Values() const override {
        return {{"ab_config", "1"}, {"review_prompt", "4"}};
    }
};

// The start-up scene's front with late services; consent preferences as the case sets them.
struct StartUp {
    engine::Engine engine{engine::Engine::Options{}};
    LateAnalytics analytics;
    LateVideos videos;
    FixedValues values;
    SDKInitializer* front = nullptr;
    engine::Scene* scene = nullptr;
    std::vector<std::pair<std::string, std::string>> heard;

    // An empty optional leaves the preference unset, which is a different case from a stored 0.
    StartUp(std::optional<int> analyticsConsent, std::optional<int> advertisingConsent) {
        if (analyticsConsent)
            engine.prefs().SetInt("AnalyticsConsent", *analyticsConsent);
        if (advertisingConsent)
            engine.prefs().SetInt("AdvertisingConsent", *advertisingConsent);
        engine.scenes.registry().Add(0, "Startup", [](engine::Scene& s) {
            s.CreateGameObject("SDKInitializer").AddComponent<SDKInitializer>();
        });
        scene = &engine.scenes.LoadSceneImmediate(0);
        front = SDKInitializer::Instance();
        front->remoteVariableKeys = {"ab_config", "review_prompt"};
        // Set before the services start, so the first session date is predictable to the second.
        front->clock = [] { return std::int64_t{1798761600}; };  // 2027-01-01 00:00 UTC
        // Registered before the start, so `heard` shows what the front hands out on its own once
        // the values are known. The closure keeps `this`, so a StartUp must not be moved.
        front->AddVariableListener(
            scene->CreateGameObject("listener").AddComponent<Owner>(),
            [this](const std::string& k, const std::string& v) { heard.emplace_back(k, v); });
        SDKInitializer::Services services;
        services.analytics = &analytics;
        services.videos = &videos;
        services.variables = &values;
        front->StartServices(services);
    }
    // The slots are static and would otherwise keep handlers that refer to the finished test's
    // locals.
    ~StartUp() {
        SDKInitializer::OnRewardDone.Clear();
        SDKInitializer::OnRewardFailed.Clear();
        SDKInitializer::OnRewardedAdDismissed.Clear();
    }
    // Each frame is 1/60 s, so 180 of them make 3 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kDt);
    }
};

struct ConsentCase {
    const char* name;
    std::optional<int> analytics;
    std::optional<int> advertising;
    bool consent;
};

}  // namespace

class ServicesStartUpConsent : public ::testing::TestWithParam<ConsentCase> {};

TEST_P(ServicesStartUpConsent, DecidesAnalyticsTheAdsReadyStepVideosAndTheFirstSessionDate) {
    const ConsentCase& c = GetParam();
    StartUp s(c.analytics, c.advertising);
    // One event is sent before the first frame and one after it; both come before analytics has
    // started, so both have to be held.
    s.front->SendAnalyticsEvent("before start", nullptr, false);
    s.Frames(1);
    s.front->SendAnalyticsEvent("before ready", nullptr, false);
    EXPECT_EQ(s.front->TryGetRemoteVariable("ab_config"), std::make_pair(false, std::string()));
    EXPECT_TRUE(s.front->AdServicePending());

    ASSERT_TRUE(s.videos.init) << "the ad service starts whatever the consent";
    s.videos.init();
    // Once initialised the variables answer either way; only consent hands them out.
    EXPECT_EQ(s.front->TryGetRemoteVariable("ab_config"), std::make_pair(true, std::string("1")));
    EXPECT_EQ(s.front->ConsentDialog(), ConsentDialogState::Applies);
    const std::vector<std::pair<std::string, std::string>> all = {{"ab_config", "1"},
                                                                  {"review_prompt", "4"}};
    EXPECT_EQ(s.heard, c.consent ? all : decltype(all){});
    EXPECT_EQ(s.videos.loads, c.consent ? 1 : 0);
    if (c.consent)
        s.videos.Answer(true);
    // The video answered above makes this true; without consent no load was ever asked for, so
    // there is nothing to show.
    EXPECT_EQ(s.front->ShowRewardedAd(), c.consent);

    ASSERT_EQ(static_cast<bool>(s.analytics.done), c.consent) << "analytics start with consent";
    if (c.consent) {
        EXPECT_TRUE(s.analytics.events.empty()) << "held until the service has started";
        // Success sends the two held events first, so "after" comes third.
        s.analytics.done(true);
        s.front->SendAnalyticsEvent("after", nullptr, false);
        EXPECT_EQ(s.analytics.events,
                  (std::vector<std::string>{"before start", "before ready", "after"}));
    }
    // Zero for two reasons: with consent the held events have been sent, without it they are not
    // kept.
    EXPECT_EQ(s.front->PendingEventCount(), 0u);
    EXPECT_EQ(ReadPref(s.engine.prefs(), PrefKeys::FirstSessionDate),
              c.consent ? "2027-01-01T00:00:00Z" : "");
}

// An absent preference counts as consent, and either refusal alone is enough to withhold it.
INSTANTIATE_TEST_SUITE_P(Cases, ServicesStartUpConsent,
                         ::testing::Values(ConsentCase{"absent", std::nullopt, std::nullopt, true},
                                           ConsentCase{"given", 1, 1, true},
                                           ConsentCase{"analyticsRefused", 0, 1, false},
                                           ConsentCase{"advertisingRefused", 1, 0, false},
                                           ConsentCase{"bothRefused", 0, 0, false}),
                         [](const ::testing::TestParamInfo<ConsentCase>& p) {
                             // Becomes part of the test's name, so case names must be unique and
                             // use only letters, digits and underscores.
                             return p.param.name;
                         });

TEST(ServicesStartUp, AListenerAddedAfterTheAdsReadyStepHearsEachKeyOnceAtOnce) {
    StartUp s(std::nullopt, std::nullopt);
    s.Frames(1);
    s.videos.init();
    std::vector<std::string> late;
    Owner& owner = s.scene->CreateGameObject("late").AddComponent<Owner>();
    const auto record = [&](const std::string& k, const std::string&) { late.push_back(k); };
    // The values are known by now, so this call delivers both keys before it returns, and the
    // repeat for the same owner adds nothing.
    s.front->AddVariableListener(owner, record);
    s.front->AddVariableListener(owner, record);
    EXPECT_EQ(late, (std::vector<std::string>{"ab_config", "review_prompt"}));
}

TEST(ServicesStartUp, TheFirstSessionDateIsWrittenOnce) {
    StartUp s(std::nullopt, std::nullopt);
    // Stored ahead of the first frame, so a front that wrote its clock's 2027 date regardless
    // would be caught.
    s.engine.prefs().SetString("FirstSessionDate", "2026-05-05T10:00:00Z");
    s.Frames(1);
    EXPECT_EQ(ReadPref(s.engine.prefs(), PrefKeys::FirstSessionDate), "2026-05-05T10:00:00Z");
}

TEST(ServicesStartUp, AFailedAnalyticsStartKeepsTheEventsForALaterOne) {
    StartUp s(std::nullopt, std::nullopt);
    s.Frames(1);
    s.front->SendAnalyticsEvent("kept", nullptr, false);
    // A failed start must neither send nor drop the event; it stays queued.
    s.analytics.done(false);
    EXPECT_TRUE(s.analytics.events.empty());
    EXPECT_EQ(s.front->PendingEventCount(), 1u);
    // Attaching the same service again calls Initialize once more, which stores a new `done` for
    // the next line to complete.
    s.front->SetAnalyticsService(&s.analytics);  // a second start
    s.analytics.done(true);
    EXPECT_EQ(s.analytics.events, std::vector<std::string>{"kept"});
}

TEST(ServicesStartUp, AFailedLoadTriesAgainThreeSecondsLaterWithoutLimit) {
    StartUp s(std::nullopt, std::nullopt);
    s.Frames(1);
    s.videos.init();
    // Each round fails the current load and waits for the next, so the three rounds take the count
    // from 1 to 4.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_EQ(s.videos.loads, attempt);
        s.videos.Answer(false);
        EXPECT_FALSE(s.front->ShowRewardedAd());
        s.Frames(175);  // 2.92 s: not yet
        EXPECT_EQ(s.videos.loads, attempt);
        // 175 + 6 = 181 frames, about 3.02 s: one frame past the 3 s mark, to spare for rounding.
        s.Frames(6);
        EXPECT_EQ(s.videos.loads, attempt + 1) << "retried after 3 s";
    }
    // Real time counts: a video in progress (time scale 0) does not hold the retry.
    s.videos.Answer(false);
    s.engine.time.SetTimeScale(0);
    s.Frames(181);
    // The first load, three retries from the loop and this one.
    EXPECT_EQ(s.videos.loads, 5);
    s.engine.time.SetTimeScale(1);
}

TEST(ServicesStartUp, AFailedDisplayReloadsAtOnceThenReportsAndAClosedVideoLoadsTheNext) {
    StartUp s(std::nullopt, std::nullopt);
    s.Frames(1);
    s.videos.init();
    s.videos.Answer(true);
    std::vector<std::string> calls;
    // Records the load count at the moment of the call, which shows whether the reload was asked
    // for before or after the report.
    SDKInitializer::OnRewardFailed.Assign([&](const std::string&, std::int32_t code) {
        calls.push_back("failed " + std::to_string(code) + " loads " +
                        std::to_string(s.videos.loads));
    });
    ASSERT_TRUE(s.front->ShowRewardedAd());
    EXPECT_FALSE(s.front->ShowRewardedAd()) << "the one video is playing";
    s.videos.shown.failed(7);
    // Load 1 came from init and load 2 from the failure, already asked for when the handler ran.
    EXPECT_EQ(calls, std::vector<std::string>{"failed 7 loads 2"});

    // Answers the reload, so there is a second video to close.
    s.videos.Answer(true);
    SDKInitializer::OnRewardedAdDismissed.Assign([&](const std::string&) {
        calls.push_back("dismissed loads " + std::to_string(s.videos.loads));
    });
    ASSERT_TRUE(s.front->ShowRewardedAd());
    s.videos.shown.dismissed();
    // The reverse of the failure's order: the handler still sees 2 loads, and the third is asked
    // for only after it has returned.
    EXPECT_EQ(calls.back(), "dismissed loads 2");
    EXPECT_EQ(s.videos.loads, 3) << "the next video loads after the close";
}

TEST(ServicesStartUp, ASecondFrontGoesAndTheLiveOneCarriesOn) {
    StartUp s(std::nullopt, std::nullopt);
    s.Frames(1);
    SDKInitializer* live = s.front;
    // A handle turns false when its object is destroyed, where a raw pointer would be left
    // dangling.
    engine::Handle<SDKInitializer> second;
    s.engine.scenes.registry().Add(1, "Again", [&second](engine::Scene& scene) {
        second = &scene.CreateGameObject("SDKInitializer").AddComponent<SDKInitializer>();
    });
    s.engine.scenes.LoadScene(1);
    s.Frames(3);
    EXPECT_EQ(SDKInitializer::Instance(), live);
    EXPECT_FALSE(second) << "the second front was destroyed";
    // This callback was stored for the first front, and it must still work after the second one
    // has come and gone.
    s.videos.init();
    EXPECT_EQ(live->TryGetRemoteVariable("ab_config"), std::make_pair(true, std::string("1")));
}
