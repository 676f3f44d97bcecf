/*
 * Takes the end-of-day cash offer through its outcomes: video watched, failed, closed, rewarded
 * late, or declined. Offer publishes the reward, the day and the request to show the view; the
 * tests then click a button and let a scripted video finish. Messages from the bus go into one
 * ordered list, so the checks cover their order as well as their presence. The reward callbacks
 * sit in static slots shared with the video service, which is why they are checked here and
 * cleared after each test.
 */
#include "game/meta/ExtraCashController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/MessageRecorder.h"
#include "common/RecordingAnalytics.h"
#include "common/ServicesFront.h"
#include "engine/base/LogCapture.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/core/Wallet.h"
#include "game/meta/ExtraCashView.h"
#include "game/services/SDKInitializer.h"
#include "game/services/ScriptedRewardedVideo.h"

using namespace game;
using Outcome = ScriptedRewardedVideo::Outcome;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Holds the service doubles, the wallet and the recorded messages, while the controller and view
// belong to the scene and are replaced when it is loaded again.
class ExtraCashControllerTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    testutil::RecordingAnalytics analytics;
    ScriptedRewardedVideo video;
    Wallet wallet;
    ExtraCashController* controller = nullptr;
    ExtraCashView* view = nullptr;
    testutil::MessageRecorder published;
    std::vector<GameEvents::UpdateCash> counted;

    void SetUp() override {
        engine.scenes.registry().Add(1, "Game", [this](engine::Scene& s) { Build(s); });
        // An empty scene, loaded to take the controller away while a video is still running.
        engine.scenes.registry().Add(2, "Other", [](engine::Scene&) {});
        testutil::StartConsentingFront(engine, &analytics, &video);
        GameEvents::Init();
        published.Record<GameEvents::MuteAll>("MuteAll");
        published.Record<GameEvents::UnmuteAll>("UnmuteAll");
        published.Record<GameEvents::ShowHomeView>("ShowHomeView");
        published.Record<GameEvents::AddToWallet>("AddToWallet");
        // Subscribed by hand because the amounts are needed too. The name goes into the same list
        // as the recorded messages, which keeps the overall order.
        GameEvents::Receive<GameEvents::UpdateCash>()
            ->Subscribe([this](const GameEvents::UpdateCash& m) {
                published.names.emplace_back("UpdateCash");
                counted.push_back(m);
            })
            .Release();
        engine.scenes.LoadSceneImmediate(1);
        engine.Step(kDt);
    }
    void TearDown() override {
        GameEvents::Dispose();
        // Taking the offer stops the clock, so it is set running again whatever state the test
        // ended in.
        engine.time.SetTimeScale(1);
        // The slots are static and outlast the fixture; a callback left in one could run in a
        // later test.
        testutil::ClearRewardSlots();
    }

    void Build(engine::Scene& s) {
        view = &s.CreateGameObject("View").AddComponent<ExtraCashView>();
        view->bg = &s.CreateGameObject("Bg");
        // Hidden from the start, so an active background later shows that the controller opened
        // the offer.
        view->bg->SetActive(false);
        view->dayTxt = &s.CreateGameObject("Day").AddComponent<engine::Text>();
        view->cashTxt = &s.CreateGameObject("Cash").AddComponent<engine::Text>();
        view->extraCashBtn = &s.CreateGameObject("Take").AddComponent<engine::Button>();
        view->loseItBtn = &s.CreateGameObject("LoseIt").AddComponent<engine::Button>();
        controller = &s.CreateGameObject("ExtraCash").AddComponent<ExtraCashController>();
        controller->view = view;
    }

    void Step(float seconds) {
        // Half a frame of slack keeps rounding in the running sum from adding or losing a frame:
        // 0.7 seconds gives 42 frames and 0.1 gives 6.
        for (float t = 0; t + kDt / 2 < seconds; t += kDt)
            engine.Step(kDt);
    }
    // A mission with this car reward completed `day`, and the level-complete screen hands over.
    void Offer(std::int32_t carReward, int day) {
        // The reward and the day must be known before the view is asked for, since its texts are
        // filled in at once.
        GameEvents::Publish(GameEvents::SetExtraCashData{carReward});
        GameEvents::Publish(GameEvents::DayCompleted{day});
        GameEvents::Publish(GameEvents::ShowExtraCashView{});
        // A second is longer than the delay before the offer appears, so the buttons can be
        // clicked on return. Clearing the names leaves each test with what its own clicks publish.
        Step(1);
        published.names.clear();
    }
    std::string Balance() { return ReadPref(engine.prefs(), PrefKeys::StandardCurrency); }
};

}  // namespace

TEST(ExtraCashControllerAmount, ThreeTimesTheRewardWithTheCrewBonusInSinglePrecision) {
    struct Case {
        int crew;
        std::int32_t baseCash;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{0, 1000, 3000},
                                           {1, 333, 1198},  // 1.2 * 999 = 1198.8
                                           {5, 1000, 6000},
                                           {2, 0, 0},
                                           {0, 1000000000, 2147483647}}) {  // past 32 bits
        // Each crew mate adds a fifth to three times the reward: 5 mates double 3000 to 6000.
        // Fractions are cut off, and 3000000000 is held at the largest 32-bit value instead of
        // wrapping.
        EXPECT_EQ(ExtraCashController::ComputeExtraCash(c.crew, c.baseCash), c.expected)
            << c.crew << " crew, " << c.baseCash;
    }
}

TEST_F(ExtraCashControllerTest, TheOfferShowsTheDayAndTheBriefcaseAfterAMoment) {
    WritePref(engine.prefs(), PrefKeys::CrewMates, 1);
    GameEvents::Publish(GameEvents::SetExtraCashData{333});
    WritePref(engine.prefs(), PrefKeys::CrewMates, 4);  // the amount was fixed at the start
    GameEvents::Publish(GameEvents::DayCompleted{3});
    GameEvents::Publish(GameEvents::ShowExtraCashView{});
    // No frame has run yet: the texts are set as the message arrives and only the background
    // waits.
    EXPECT_EQ(view->dayTxt->text, "DAY 3");
    // One crew mate gives 1198; reading the pref again now, with four, would give 1.8 * 999 =
    // 1798.
    EXPECT_EQ(view->cashTxt->text, "1198");
    // The delay has to end between these two steps, after more than 42 frames and by the 48th.
    Step(0.7f);
    EXPECT_FALSE(view->bg->activeSelf());
    Step(0.1f);
    EXPECT_TRUE(view->bg->activeSelf());
}

TEST_F(ExtraCashControllerTest, AWatchedVideoPaysTheBriefcaseAndGoesHome) {
    // Tests that check the stored balance initialise the wallet first.
    wallet.Init(engine.prefs(), engine.log);
    wallet.SetWalletBalance(500);
    Offer(1000, 3);

    view->extraCashBtn->Click();
    // The game is stopped and muted by the click itself, before the video reports anything.
    EXPECT_EQ(engine.time.timeScale(), 0);
    EXPECT_EQ(published.names, std::vector<std::string>{"MuteAll"});
    EXPECT_FALSE(view->extraCashBtn->interactable());
    EXPECT_FALSE(view->loseItBtn->interactable());
    view->loseItBtn->Click();  // under the video: nothing
    EXPECT_TRUE(view->bg->activeSelf());

    video.Finish();  // paid, then dismissed: the dismissal finds the slots empty
    EXPECT_EQ(engine.time.timeScale(), 1);
    // UpdateCash comes before AddToWallet, in time to carry the old balance of 500 next to the new
    // one of 500 + 3000.
    EXPECT_EQ(published.names, (std::vector<std::string>{"MuteAll", "UnmuteAll", "UpdateCash",
                                                         "AddToWallet", "ShowHomeView"}));
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted[0].prevCurrency, 500);
    EXPECT_EQ(counted[0].newCurrency, 3500);
    EXPECT_EQ(Balance(), "3500");
    EXPECT_FALSE(view->bg->activeSelf());
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"RV Start", "RV End"}));
    // Start and end must carry the same parameters. The day is spelled as a 64-bit integer so that
    // it compares equal to the value sent.
    const AnalyticsParams expected{{"Placement", AnalyticsValue(std::string("CashBriefcase"))},
                                   {"Day", AnalyticsValue(std::int64_t{3})}};
    EXPECT_EQ(analytics.params[0], expected);
    EXPECT_EQ(analytics.params[1], expected);
    EXPECT_TRUE(SDKInitializer::OnRewardDone.empty());
}

TEST_F(ExtraCashControllerTest, AFailedOrClosedVideoKeepsTheOfferToTakeAgainOrLeave) {
    wallet.Init(engine.prefs(), engine.log);
    Offer(1000, 1);
    // Both endings restore the clock and the sound and leave the offer open, so the second pass
    // starts from the first one's screen without a new Offer.
    for (Outcome outcome : {Outcome::FailedToDisplay, Outcome::DismissedWithoutReward}) {
        published.names.clear();
        video.script = {outcome};
        view->extraCashBtn->Click();
        video.Finish();
        EXPECT_EQ(engine.time.timeScale(), 1);
        EXPECT_EQ(published.names, (std::vector<std::string>{"MuteAll", "UnmuteAll"}));
        EXPECT_TRUE(view->bg->activeSelf());
        EXPECT_TRUE(view->extraCashBtn->interactable());
        EXPECT_TRUE(view->loseItBtn->interactable());
        // A closed video may still send its reward; a failed one never will.
        EXPECT_EQ(SDKInitializer::OnRewardDone.empty(), outcome == Outcome::FailedToDisplay);
        EXPECT_TRUE(SDKInitializer::OnRewardFailed.empty());
        EXPECT_EQ(Balance(), "0");
    }
    // No video ready: the tap does nothing at all.
    video.ready = false;
    // Emptied so that the checks below see this tap alone.
    analytics.events.clear();
    published.names.clear();
    view->extraCashBtn->Click();
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_TRUE(published.names.empty());
    EXPECT_EQ(engine.time.timeScale(), 1);

    // Taken on the next try.
    video.ready = true;
    // The closed video above left its reward callback waiting. This take must still pay one
    // briefcase, 3000 and not 6000.
    view->extraCashBtn->Click();
    video.Finish();
    EXPECT_EQ(Balance(), "3000");
    EXPECT_FALSE(view->bg->activeSelf());
}

// Some videos report their reward only after they were closed: the player watched it, so the
// briefcase is paid all the same, once.
TEST_F(ExtraCashControllerTest, ARewardAfterTheDismissalStillPaysOnce) {
    wallet.Init(engine.prefs(), engine.log);
    Offer(1000, 2);
    video.script = {Outcome::DismissedThenPaid};
    view->extraCashBtn->Click();
    // One call plays both halves, the dismissal and then the reward, so the sound returns before
    // the payment and just once.
    video.Finish();
    EXPECT_EQ(engine.time.timeScale(), 1);
    EXPECT_EQ(published.names, (std::vector<std::string>{"MuteAll", "UnmuteAll", "UpdateCash",
                                                         "AddToWallet", "ShowHomeView"}));
    EXPECT_EQ(Balance(), "3000");
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"RV Start", "RV End"}));
    EXPECT_TRUE(SDKInitializer::OnRewardDone.empty());
    EXPECT_FALSE(view->bg->activeSelf());

    // Closed, then left for home (and on into a menu) before the reward came: it pays without
    // calling the home again.
    engine.scenes.LoadSceneImmediate(1);
    engine.Step(kDt);
    // The balance of 3000 from the first half is still stored, which is why the late reward below
    // brings it to 6000.
    Offer(1000, 2);
    video.script = {Outcome::DismissedWithoutReward};
    view->extraCashBtn->Click();
    video.Finish();
    view->loseItBtn->Click();
    published.names.clear();
    video.Pay();
    EXPECT_EQ(published.names, (std::vector<std::string>{"UpdateCash", "AddToWallet"}));
    EXPECT_EQ(Balance(), "6000");
    video.Pay();  // reported twice: paid once
    EXPECT_EQ(Balance(), "6000");
}

TEST_F(ExtraCashControllerTest, LosingItGoesHomeWithNothingPaid) {
    wallet.Init(engine.prefs(), engine.log);
    Offer(1000, 2);
    view->loseItBtn->Click();
    EXPECT_FALSE(view->bg->activeSelf());
    // No mute and no analytics events, because no video was started.
    EXPECT_EQ(published.names, std::vector<std::string>{"ShowHomeView"});
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_EQ(Balance(), "0");
}

TEST_F(ExtraCashControllerTest, TheCashCountStartsFromTheStoredBalance) {
    struct Case {
        const char* stored;
        std::int64_t prev;
        std::int32_t next;
        bool reported;
    };
    // 4294967796 is 2^32 + 500, so its low 32 bits give 500. Adding 3000 to 2147483000 passes the
    // 32-bit limit and wraps to -2147481296, which is expected here.
    for (const Case& c : std::vector<Case>{
             {"250", 250, 3250, false},
             {"4294967796", 500, 3500, false},  // the low half, as the top bar counts
             {"2147483000", 2147483000, -2147481296, false},
             {"12abc", 0, 3000, true},  // not a number: from 0, as the wallet counts
         }) {
        SCOPED_TRACE(c.stored);
        engine.scenes.LoadSceneImmediate(1);
        engine.Step(kDt);
        // Written as raw text after the scene has loaded, so the amount must be read when the
        // video pays.
        WritePref(engine.prefs(), PrefKeys::StandardCurrency, c.stored);
        Offer(1000, 1);
        counted.clear();
        engine::LogCapture log(engine.log);
        view->extraCashBtn->Click();
        video.Finish();
        ASSERT_EQ(counted.size(), 1u);
        EXPECT_EQ(counted[0].prevCurrency, c.prev);
        EXPECT_EQ(counted[0].newCurrency, c.next);
        // Checked in both directions: the message must appear for "12abc" and be absent for the
        // numeric balances.
        EXPECT_EQ(log.Contains(engine::Log::Level::Error, "StandardCurrency is \"12abc\""),
                  c.reported);
    }
}

TEST_F(ExtraCashControllerTest, AVideoEndingAfterTheSceneWentPaysNothing) {
    Offer(1000, 1);
    view->extraCashBtn->Click();
    engine.scenes.LoadSceneImmediate(2);
    // Removes the MuteAll from the click, so anything found afterwards was published by the ending
    // video.
    published.names.clear();
    video.Finish();
    EXPECT_TRUE(published.names.empty());
}
