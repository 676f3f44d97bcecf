/*
 * Drives a RewardedOffer against a scripted video service and checks what one offered video does
 * to the rest of the game: game time, mute events, button interactivity, analytics and the ask's
 * own handlers. The fixture loads a scene with the SDKInitializer front and two buttons, attaches
 * the recording analytics and the scripted video to that front, and creates the offer last. A test
 * calls Show with an ask, then plays the video's callbacks by hand, so their order is the test's
 * choice. The callbacks reach the offer through SDKInitializer's static slots, so many tests also
 * check that the offer leaves those slots as it found them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/RecordingAnalytics.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/core/GameEvents.h"
#include "game/services/RewardedOffer.h"
#include "game/services/SDKInitializer.h"
#include "game/services/ScriptedRewardedVideo.h"

using namespace game;
using Outcome = ScriptedRewardedVideo::Outcome;

namespace {

// A screen with one video button and one other button, offering "CrewUpgrade" the way the
// screens do; `log` records what its handlers did, in order.
struct RewardedOfferTest : ::testing::Test {
    engine::Engine engine{engine::Engine::Options{}};
    SDKInitializer* front = nullptr;
    testutil::RecordingAnalytics analytics;
    ScriptedRewardedVideo video;
    std::unique_ptr<RewardedOffer> offer;
    engine::Button* videoBtn = nullptr;
    engine::Button* backBtn = nullptr;
    std::vector<std::string> log;
    // Raised by the subscriptions made in SetUp; together they tell whether sound was muted and
    // given back once per video.
    int mutes = 0;
    int unmutes = 0;

    void SetUp() override {
        // The builder runs inside LoadSceneImmediate below, so both button pointers stay null and
        // Instance() has nothing to return until that call is done.
        engine.scenes.registry().Add(0, "Startup", [this](engine::Scene& s) {
            s.CreateGameObject("SDKInitializer").AddComponent<SDKInitializer>();
            videoBtn = &s.CreateGameObject("Video").AddComponent<engine::Button>();
            backBtn = &s.CreateGameObject("Back").AddComponent<engine::Button>();
        });
        engine.scenes.LoadSceneImmediate(0);
        front = SDKInitializer::Instance();
        front->SetAnalyticsService(&analytics);
        front->SetRewardedVideoService(&video);
        GameEvents::Init();
        // Release gives up the connection object and leaves the handler subscribed; a connection
        // that is merely dropped would take the handler out at the end of the statement.
        GameEvents::Receive<GameEvents::MuteAll>()->Subscribe([this] { ++mutes; }).Release();
        GameEvents::Receive<GameEvents::UnmuteAll>()->Subscribe([this] { ++unmutes; }).Release();
        offer = std::make_unique<RewardedOffer>();
    }
    void TearDown() override {
        // The offer goes while the front and the buttons still exist, because its destructor takes
        // its handlers out of the static slots and wakes the buttons it holds.
        offer.reset();
        SDKInitializer::OnRewardedAdStart.Clear();
        GameEvents::Dispose();
    }

    // The tag ends up in the log strings: Ask("a") logs "granted a" or "closed a", which tells a
    // test with two asks whose handler ran.
    RewardedOffer::Ask Ask(const std::string& what) {
        RewardedOffer::Ask ask;
        ask.placement = "CrewUpgrade";
        ask.params = {{"CrewMemberAmount", AnalyticsValue(std::int64_t{2})}};
        ask.inert = {videoBtn, backBtn};
        ask.grant = [this, what] { log.push_back("granted " + what); };
        ask.closed = [this, what] { log.push_back("closed " + what); };
        return ask;
    }
    // True just when both buttons refuse input, so one live button is enough to make it false.
    bool Inert() const { return !videoBtn->IsInteractable() && !backBtn->IsInteractable(); }
    // Covers the three slots that report how a video ended; the start, displayed and clicked slots
    // are not looked at.
    bool SlotsEmpty() const {
        return SDKInitializer::OnRewardDone.empty() && SDKInitializer::OnRewardFailed.empty() &&
               SDKInitializer::OnRewardedAdDismissed.empty();
    }
};

// What the start event carries, and the end event too when an ask sets no endParams: the placement
// plus the ask's own params.
const AnalyticsParams kExpected{{"Placement", AnalyticsValue(std::string("CrewUpgrade"))},
                                {"CrewMemberAmount", AnalyticsValue(std::int64_t{2})}};

}  // namespace

TEST_F(RewardedOfferTest, NoVideoReadyChangesNothingAndSendsNoStart) {
    // With nothing to play, Show has to refuse before its first side effect, or the game would be
    // left frozen and mute with no callback to undo it.
    video.ready = false;
    EXPECT_FALSE(offer->Show(engine.time, Ask("a")));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_EQ(engine.time.timeScale(), 1.0f);
    EXPECT_EQ(mutes, 0);
    EXPECT_EQ(video.Shows(), 0);
    EXPECT_FALSE(Inert());
    EXPECT_TRUE(SlotsEmpty());
}

TEST_F(RewardedOfferTest, WhileTheVideoRunsTimeStopsSoundIsMutedAndTheButtonsAreInert) {
    ASSERT_TRUE(offer->Show(engine.time, Ask("a")));
    EXPECT_EQ(analytics.events, std::vector<std::string>{"RV Start"});
    EXPECT_EQ(analytics.params[0], kExpected);
    EXPECT_EQ(engine.time.timeScale(), 0.0f);
    EXPECT_EQ(mutes, 1);
    EXPECT_TRUE(video.IsShowing());
    EXPECT_TRUE(Inert());
    // The screen's own refresh cannot wake them while the video plays.
    videoBtn->SetInteractable(true);
    // Still false after SetInteractable(true), so the offer's hold must rest on something other
    // than the flag that call writes.
    EXPECT_FALSE(videoBtn->IsInteractable());
    EXPECT_FALSE(offer->Show(engine.time, Ask("b")));  // one video at a time
    EXPECT_EQ(video.Shows(), 1);
}

// Every order the video's callbacks may come in, the reward pays once, to the ask that started
// the video, and time, sound and the buttons come back once.
TEST_F(RewardedOfferTest, EachOutcomeOrderEndsTheVideoOnceAndPaysAtMostOnce) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can capture nothing and get the
        // video as their argument.
        void (*play)(ScriptedRewardedVideo&);
        std::vector<std::string> log;
        std::vector<std::string> events;
    };
    // RV End goes with a grant, not with the end of the video: a failed or merely dismissed one
    // leaves RV Start alone.
    const std::vector<std::string> paid{"RV Start", "RV End"};
    const std::vector<std::string> unpaid{"RV Start"};
    const Case cases[] = {
        {"paid then dismissed",
         [](ScriptedRewardedVideo& v) {
             // The reward settles the ask, so the dismissal after it ends the video without
             // running `closed`.
             v.Pay();
             v.Dismiss();
         },
         {"granted a"},
         paid},
        {"dismissed then paid",
         [](ScriptedRewardedVideo& v) {
             // Here `closed` runs at once and the ask keeps waiting, so the later reward still
             // runs the grant.
             v.Dismiss();
             v.Pay();
         },
         {"closed a", "granted a"},
         paid},
        {"failed", [](ScriptedRewardedVideo& v) { v.Fail(); }, {"closed a"}, unpaid},
        {"dismissed without reward",
         [](ScriptedRewardedVideo& v) { v.Dismiss(); },
         {"closed a"},
         unpaid},
        {"paid twice, dismissed twice",
         [](ScriptedRewardedVideo& v) {
             v.Pay();
             v.Dismiss();
             v.Pay();
             v.Dismiss();
         },
         {"granted a"},
         paid},
        {"failed, then a stray reward",
         [](ScriptedRewardedVideo& v) {
             // A failure settles the ask for good, where a dismissal would leave it open to a late
             // reward.
             v.Fail();
             v.Pay();
         },
         {"closed a"},
         unpaid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        analytics.events.clear();
        analytics.params.clear();
        mutes = unmutes = 0;
        // Replaced for each case because "dismissed without reward" ends with its ask still
        // waiting, and that ask could otherwise take the next case's reward.
        offer = std::make_unique<RewardedOffer>();
        ASSERT_TRUE(offer->Show(engine.time, Ask("a")));
        c.play(video);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(analytics.events, c.events);
        for (const AnalyticsParams& p : analytics.params)
            EXPECT_EQ(p, kExpected);
        EXPECT_EQ(engine.time.timeScale(), 1.0f);
        EXPECT_EQ(mutes, 1);
        EXPECT_EQ(unmutes, 1);
        EXPECT_FALSE(Inert());
        // Showing covers the video on screen only; it is false even where the ask still waits for
        // a reward.
        EXPECT_FALSE(offer->Showing());
    }
}

TEST_F(RewardedOfferTest, AClosedVideoWaitsForItsRewardUntilItComesThenLeavesTheSlots) {
    ASSERT_TRUE(offer->Show(engine.time, Ask("a")));
    video.Dismiss();
    EXPECT_EQ(log, std::vector<std::string>{"closed a"});
    // A video closed before its reward counts as unsettled, and its handler has to stay in
    // OnRewardDone or the late reward would reach nobody.
    EXPECT_EQ(offer->Unsettled(), 1);
    EXPECT_FALSE(SDKInitializer::OnRewardDone.empty());
    // The argument is the zero-based number of the showing, so 0 is this test's first video.
    video.Pay(0);
    EXPECT_EQ(log, (std::vector<std::string>{"closed a", "granted a"}));
    EXPECT_EQ(offer->Unsettled(), 0);
    EXPECT_TRUE(SlotsEmpty());

    // Settled at once, nothing stays behind.
    ASSERT_TRUE(offer->Show(engine.time, Ask("b")));
    video.Pay();
    video.Dismiss();
    EXPECT_TRUE(SlotsEmpty());
}

// The player closes a video before its reward came, taps an offer again (this screen's or
// another's), and the first video's reward arrives while or after the second plays: each
// reward goes to the ask that started its video.
TEST_F(RewardedOfferTest, ALateRewardGoesToTheAskThatStartedItsVideo) {
    // Shared by all cases, so each has to leave it with nothing unsettled; the end of the loop
    // checks that.
    RewardedOffer other;
    // The flags choose which offer shows the second video, whether it pays, and whether the first
    // reward comes before or after it ends. An unpaid second video is dismissed on the same offer
    // but fails on the other one.
    struct Case {
        const char* name;
        bool sameOffer;
        bool secondPays;
        bool lateRewardWhileSecondPlays;
        std::vector<std::string> log;
    };
    // In the second row a is dismissed (closed a), b starts, a's reward arrives during b (granted
    // a), then b is dismissed unpaid (closed b).
    const Case cases[] = {
        {"same offer, both pay", true, true, true, {"closed a", "granted a", "granted b"}},
        {"same offer, second closed early",
         true,
         false,
         true,
         {"closed a", "granted a", "closed b"}},
        {"same offer, late reward after the second",
         true,
         true,
         false,
         {"closed a", "granted b", "granted a"}},
        {"another offer, both pay", false, true, true, {"closed a", "granted a", "granted b"}},
        {"another offer, second fails", false, false, false, {"closed a", "closed b", "granted a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        analytics.events.clear();
        offer = std::make_unique<RewardedOffer>();
        // Bound after the offer is replaced; a reference taken earlier would point at the
        // destroyed one.
        RewardedOffer& second = c.sameOffer ? *offer : other;
        // The video is not reset between cases, so the count before this Show is the number of a's
        // video and first + 1 that of b's: 0 and 1 in the first case, 2 and 3 in the next.
        const int first = video.Shows();
        ASSERT_TRUE(offer->Show(engine.time, Ask("a")));
        video.Dismiss(first);
        ASSERT_TRUE(second.Show(engine.time, Ask("b")));
        EXPECT_EQ(engine.time.timeScale(), 0.0f);
        if (c.lateRewardWhileSecondPlays) {
            video.Pay(first);
            // The first video's reward leaves the second one playing.
            EXPECT_EQ(engine.time.timeScale(), 0.0f);
            EXPECT_TRUE(Inert());
        }
        if (c.secondPays) {
            video.Pay(first + 1);
            video.Dismiss(first + 1);
        } else if (c.sameOffer) {
            video.Dismiss(first + 1);
        } else {
            video.Fail(first + 1);
        }
        if (!c.lateRewardWhileSecondPlays)
            video.Pay(first);
        video.Pay(first);  // a second report of the same reward pays nothing
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(engine.time.timeScale(), 1.0f);
        EXPECT_FALSE(Inert());
        // One RV End is due for each grant: two in the "both pay" rows, one where b is closed
        // early or fails.
        const int ends = static_cast<int>(std::count(log.begin(), log.end(), "granted a")) +
                         static_cast<int>(std::count(log.begin(), log.end(), "granted b"));
        EXPECT_EQ(std::count(analytics.events.begin(), analytics.events.end(), "RV End"), ends);
        if (!c.secondPays && c.sameOffer) {
            EXPECT_EQ(offer->Unsettled(), 1);  // the second may still pay late
        } else {
            EXPECT_EQ(offer->Unsettled(), 0);
            EXPECT_EQ(other.Unsettled(), 0);
        }
    }
}

TEST_F(RewardedOfferTest, EndParametersFormedAfterTheGrant) {
    int crew = 2;
    RewardedOffer::Ask ask = Ask("a");
    ask.grant = [&] { ++crew; };
    // Called once the grant has raised crew from 2 to 3, so RV End reports 3 while RV Start, built
    // from ask.params, keeps the 2.
    ask.endParams = [&] {
        return AnalyticsParams{{"CrewMemberAmount", AnalyticsValue(std::int64_t{crew})}};
    };
    ASSERT_TRUE(offer->Show(engine.time, std::move(ask)));
    video.Finish();
    ASSERT_EQ(analytics.events, (std::vector<std::string>{"RV Start", "RV End"}));
    EXPECT_EQ(analytics.params[0], kExpected);
    // Placement is added by the offer, since endParams returned only the crew amount.
    const AnalyticsParams end{{"Placement", AnalyticsValue(std::string("CrewUpgrade"))},
                              {"CrewMemberAmount", AnalyticsValue(std::int64_t{3})}};
    EXPECT_EQ(analytics.params[1], end);
}

TEST_F(RewardedOfferTest, AScreenThatIsGoneIsNeitherPaidNorCalled) {
    ASSERT_TRUE(offer->Show(engine.time, Ask("a")));
    video.Dismiss();
    // Destroying the offer with a's ask still waiting must withdraw its handlers, or the late
    // reward would run a grant for a screen that no longer exists.
    offer.reset();
    EXPECT_TRUE(SlotsEmpty());
    EXPECT_FALSE(Inert());
    video.Pay(0);
    EXPECT_EQ(log, std::vector<std::string>{"closed a"});
    EXPECT_EQ(analytics.events, std::vector<std::string>{"RV Start"});
}

TEST_F(RewardedOfferTest, AGrantMayEndItsOwnOffer) {
    RewardedOffer::Ask ask = Ask("a");
    ask.grant = [this] {
        log.push_back("granted");
        // Destroys the offer in the middle of its own callback, so nothing that runs after the
        // grant may rely on the offer's members.
        offer.reset();
    };
    ASSERT_TRUE(offer->Show(engine.time, std::move(ask)));
    video.Finish();
    EXPECT_EQ(log, std::vector<std::string>{"granted"});
    EXPECT_TRUE(SlotsEmpty());
    // Time has to run again even though the offer that stopped it is gone.
    EXPECT_EQ(engine.time.timeScale(), 1.0f);
}

TEST_F(RewardedOfferTest, OtherHandlersInTheSlotsAreLeftAlone) {
    int heard = 0;
    SDKInitializer::OnRewardDone.Add([&](const std::string&, const Reward&) { ++heard; }).Release();
    ASSERT_TRUE(offer->Show(engine.time, Ask("a")));
    video.Finish();
    EXPECT_EQ(heard, 1);
    // One handler left: the offer took out its own and not the one added here.
    EXPECT_EQ(SDKInitializer::OnRewardDone.size(), 1u);
    // The slot is static and TearDown does not clear it, while the handler refers to the local
    // `heard`.
    SDKInitializer::OnRewardDone.Clear();
}

TEST_F(RewardedOfferTest, ScriptedVideoReportsDisplayAndClicksToTheSlots) {
    std::vector<std::string> calls;
    SDKInitializer::OnRewardedAdStart
        .Add([&](const std::string& u) { calls.push_back("start " + u); })
        .Release();
    SDKInitializer::OnRewardedAdDisplayed.Add([&](const std::string&) { calls.push_back("shown"); })
        .Release();
    SDKInitializer::OnRewardedAdClicked.Add([&](const std::string&) { calls.push_back("click"); })
        .Release();
    front->rewardedAdUnitId = "unit-7";
    ASSERT_TRUE(front->ShowRewardedAd());
    // The front numbers its videos from 1, unlike the zero-based numbers the scripted video takes,
    // so the 0 that ReportingVideo gives below names no video.
    EXPECT_EQ(front->LastShownVideo(), 1u);
    video.Click();
    video.Finish();
    video.Click();  // no video on screen any more
    EXPECT_EQ(calls, (std::vector<std::string>{"start unit-7", "shown", "click"}));
    EXPECT_EQ(video.LastAdUnit(), "unit-7");
    EXPECT_EQ(front->ReportingVideo(), 0u);
    SDKInitializer::OnRewardedAdDisplayed.Clear();
    SDKInitializer::OnRewardedAdClicked.Clear();
}
