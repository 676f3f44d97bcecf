/*
 * Checks what a screen sees when it offers a reward for watching a video, from a refused start to
 * the ways a video can end. Offer plays the part of the screen: it begins the placement, then
 * fills the static callback slots with handlers that finish or abort it. The scripted video
 * delivers its outcome when the test calls Finish, and the handlers log to one ordered list. That
 * list is checked beside the analytics events, the time scale and the mute counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameEvents.h"
#include "game/services/RewardedPlacement.h"
#include "game/services/SDKInitializer.h"
#include "game/services/ScriptedRewardedVideo.h"

using namespace game;
using Outcome = ScriptedRewardedVideo::Outcome;

namespace {

// events[i] and params[i] come from the same Send, so a test can look up an event's parameters by
// its index.
struct RecordingAnalytics : AnalyticsService {
    std::vector<std::string> events;
    std::vector<AnalyticsParams> params;
    void Send(const std::string& name, const AnalyticsParams& p) override {
        events.push_back(name);
        params.push_back(p);
    }
};

// A screen offering one placement the way the screens do: inert buttons while the video runs,
// done and failed handlers, and optionally a dismissed handler.
struct RewardedPlacementTest : ::testing::Test {
    engine::Engine engine{engine::Engine::Options{}};
    SDKInitializer* front = nullptr;
    RecordingAnalytics analytics;
    ScriptedRewardedVideo video;
    RewardedPlacement placement{"CrewUpgrade", {{"CrewMemberAmount", AnalyticsValue(2)}}};
    std::vector<std::string> screen;  // what the screen did, in order
    int mutes = 0;
    int unmutes = 0;

    void SetUp() override {
        engine.scenes.registry().Add(0, "Startup", [](engine::Scene& s) {
            s.CreateGameObject("SDKInitializer").AddComponent<SDKInitializer>();
        });
        engine.scenes.LoadSceneImmediate(0);
        front = SDKInitializer::Instance();
        front->SetAnalyticsService(&analytics);
        front->SetRewardedVideoService(&video);
        GameEvents::Init();
        GameEvents::Receive<GameEvents::MuteAll>()->Subscribe([this] { ++mutes; });
        GameEvents::Receive<GameEvents::UnmuteAll>()->Subscribe([this] { ++unmutes; });
    }
    void TearDown() override {
        // The slots are static and outlive the fixture, while the handlers in them capture it, so
        // they are emptied before it goes.
        RewardedPlacement::EmptySlots();
        SDKInitializer::OnRewardedAdStart.Clear();
        GameEvents::Dispose();
    }

    void Offer(bool handleDismissed) {
        // A refused start returns before the slots or the screen list are touched.
        if (!placement.Begin(*front, engine.time))
            return;
        // Add appends, so handlers left from an earlier Offer would run beside the new ones. The
        // video is already up after Begin, so the new handlers must be in place before its outcome
        // is delivered.
        RewardedPlacement::EmptySlots();
        SDKInitializer::OnRewardDone.Add([this](const std::string&, const Reward&) {
            placement.Finish(*front, engine.time);
            screen.push_back("granted");
        });
        SDKInitializer::OnRewardFailed.Add([this](const std::string&, std::int32_t) {
            placement.Abort(engine.time);
            screen.push_back("live");
        });
        if (handleDismissed) {
            SDKInitializer::OnRewardedAdDismissed.Add([this](const std::string&) {
                placement.Abort(engine.time);
                screen.push_back("live");
            });
        }
        screen.push_back("inert");
    }
};

}  // namespace

TEST_F(RewardedPlacementTest, NoVideoReadyChangesNothingAndSendsNoStart) {
    video.ready = false;
    Offer(true);
    EXPECT_TRUE(screen.empty());
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_EQ(engine.time.timeScale(), 1.0f);
    EXPECT_EQ(mutes, 0);
    EXPECT_EQ(video.Shows(), 0);
}

TEST_F(RewardedPlacementTest, WhileTheVideoRunsTimeStopsAndSoundIsMuted) {
    Offer(true);
    EXPECT_EQ(screen, std::vector<std::string>{"inert"});
    EXPECT_EQ(analytics.events, std::vector<std::string>{"RV Start"});
    // The placement sends its own name as Placement along with the parameters it was built with.
    const AnalyticsParams expected{{"Placement", AnalyticsValue(std::string("CrewUpgrade"))},
                                   {"CrewMemberAmount", AnalyticsValue(2)}};
    EXPECT_EQ(analytics.params[0], expected);
    EXPECT_EQ(engine.time.timeScale(), 0.0f);
    EXPECT_EQ(mutes, 1);
    EXPECT_TRUE(video.IsShowing());
    EXPECT_FALSE(front->ShowRewardedAd());  // one video at a time
}

TEST_F(RewardedPlacementTest, EachOutcomeEndsThePlacementOnce) {
    struct Case {
        Outcome outcome;
        bool handleDismissed;
        std::vector<std::string> screen;
        std::vector<std::string> events;
    };
    // RV End is expected just for the outcomes that pay the reward.
    const std::vector<std::string> paid{"RV Start", "RV End"};
    const std::vector<std::string> unpaid{"RV Start"};
    const Case cases[] = {
        {Outcome::PaidThenDismissed, true, {"inert", "granted"}, paid},
        // The done handler is still in its slot when the reward comes after the dismissal.
        {Outcome::DismissedThenPaid, false, {"inert", "granted"}, paid},
        {Outcome::FailedToDisplay, true, {"inert", "live"}, unpaid},
        {Outcome::DismissedWithoutReward, true, {"inert", "live"}, unpaid},
    };
    // One placement serves all the cases, so each pass after the first also shows that the
    // previous ending left it able to begin again. In the first case a dismissal follows the
    // reward; it must not add "live" to the screen or unmute a second time.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        screen.clear();
        analytics.events.clear();
        unmutes = 0;
        video.script = {c.outcome};
        Offer(c.handleDismissed);
        // The outcome is delivered inside Finish, as no frame passes before the checks.
        video.Finish();
        EXPECT_EQ(screen, c.screen);
        EXPECT_EQ(analytics.events, c.events);
        EXPECT_EQ(engine.time.timeScale(), 1.0f);
        EXPECT_EQ(unmutes, 1);
        EXPECT_TRUE(SDKInitializer::OnRewardDone.empty());
        EXPECT_TRUE(SDKInitializer::OnRewardFailed.empty());
        EXPECT_TRUE(SDKInitializer::OnRewardedAdDismissed.empty());
    }
}

TEST_F(RewardedPlacementTest, ScriptedVideoReportsDisplayAndClicksToTheSlots) {
    std::vector<std::string> calls;
    SDKInitializer::OnRewardedAdStart.Add(
        [&](const std::string& u) { calls.push_back("start " + u); });
    SDKInitializer::OnRewardedAdDisplayed.Add(
        [&](const std::string&) { calls.push_back("shown"); });
    SDKInitializer::OnRewardedAdClicked.Add([&](const std::string&) { calls.push_back("click"); });
    // The id set here must reach both the start callback and the video service.
    front->rewardedAdUnitId = "unit-7";
    ASSERT_TRUE(front->ShowRewardedAd());
    video.Click();
    video.Finish();
    video.Click();  // no video on screen any more
    EXPECT_EQ(calls, (std::vector<std::string>{"start unit-7", "shown", "click"}));
    EXPECT_EQ(video.LastAdUnit(), "unit-7");
    // These handlers capture the local calls by reference, so they must leave the static slots
    // before the test returns; TearDown clears the start slot.
    SDKInitializer::OnRewardedAdDisplayed.Clear();
    SDKInitializer::OnRewardedAdClicked.Clear();
}
