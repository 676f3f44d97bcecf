/*
 * Tests the screens that end a level: the gauge, the cash panel, the progress panel and the unlock
 * toast. The controller runs in a hand-built scene with a scripted rewarded video and recorded
 * analytics, and the tests judge it by the view's state and the messages it sends. A level
 * normally goes through InitView1, a payment by button or by video, CashViewClose, and then
 * InitView2 and the way out. Payments are read from AddToWallet messages, not from the wallet's
 * balance. Video callbacks wait in static slots of SDKInitializer, so TearDown clears them between
 * tests.
 */
#include "game/meta/LevelCompleteController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/MessageRecorder.h"
#include "common/RecordingAnalytics.h"
#include "common/ServicesFront.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/LogCapture.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/core/Wallet.h"
#include "game/heist/Car.h"
#include "game/meta/LevelCompleteView.h"
#include "game/meta/UnlockToastView.h"
#include "game/services/SDKInitializer.h"
#include "game/services/ScriptedRewardedVideo.h"

using namespace game;
using engine::GameObject;
using Outcome = ScriptedRewardedVideo::Outcome;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A small stand-alone controller: from any state, the Exit trigger leads to the Exit state, so a
// test can tell by the state's name that the trigger was fired. It raises no event of its own,
// which is why the tests publish CashViewClose themselves.
engine::AnimatorControllerPtr CashAnimations() {
    auto c = std::make_shared<engine::AnimatorController>("Cash");
    c->AddTrigger("Exit");
    c->AddState({"Idle", 1.0f});
    c->AddState({"Exit", 0.5f});
    c->AddAnyStateTransition("Exit", {{engine::AnimatorCondition::Trigger("Exit")}});
    return c;
}

class LevelCompleteControllerTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    testutil::RecordingAnalytics analytics;
    ScriptedRewardedVideo video;
    Wallet wallet;
    engine::Sprite icon{"icon", engine::SpriteShape::Star};
    // These point into the loaded scene and Build sets them again on each load, so go through the
    // members after a reload instead of keeping copies.
    LevelCompleteController* controller = nullptr;
    LevelCompleteView* view = nullptr;
    UnlockToastView* toast = nullptr;
    Car* car = nullptr;
    testutil::MessageRecorder published;
    // The recorder keeps only names; these three lists keep the contents of the messages whose
    // amounts or flags matter.
    std::vector<GameEvents::AddToWallet> paid;
    std::vector<GameEvents::UpdateCash> counted;
    // One entry per UpdateProgress message: false for the normal step, true for the bonus earned
    // by video.
    std::vector<bool> progressSteps;

    void SetUp() override {
        // This only registers the builder. The scene is built by LoadSceneImmediate below, once
        // services, events and wallet are ready for the controller.
        engine.scenes.registry().Add(1, "Game", [this](engine::Scene& s) { Build(s); });
        testutil::StartConsentingFront(engine, &analytics, &video);
        GameEvents::Init();
        wallet.Init(engine.prefs(), engine.log);
        published.Record<GameEvents::MuteAll>("MuteAll");
        published.Record<GameEvents::UnmuteAll>("UnmuteAll");
        published.Record<GameEvents::LevelComplete1Closed>("LevelComplete1Closed");
        published.Record<GameEvents::SetStreetView>("SetStreetView");
        published.Record<GameEvents::MovePlayerToGarage>("MovePlayerToGarage");
        published.Record<GameEvents::ShowExtraCashView>("ShowExtraCashView");
        published.Record<GameEvents::ShowHomeView>("ShowHomeView");
        published.Record<GameEvents::EnableCollectionBadge>("EnableCollectionBadge");
        // Release lets the listener live on after this statement. The lambdas capture the fixture,
        // so TearDown has to dispose of the events before the fixture goes.
        GameEvents::Receive<GameEvents::AddToWallet>()
            ->Subscribe([this](const GameEvents::AddToWallet& m) { paid.push_back(m); })
            .Release();
        GameEvents::Receive<GameEvents::UpdateCash>()
            ->Subscribe([this](const GameEvents::UpdateCash& m) { counted.push_back(m); })
            .Release();
        GameEvents::Receive<GameEvents::UpdateProgress>()
            ->Subscribe(
                [this](const GameEvents::UpdateProgress& m) { progressSteps.push_back(m.isBonus); })
            .Release();
        engine.scenes.LoadSceneImmediate(1);
        engine.Step(kDt);
        // Drops whatever start-up published, so that tests can compare the whole list with what
        // they caused themselves.
        published.names.clear();
    }
    void TearDown() override {
        GameEvents::Dispose();
        engine.time.SetTimeScale(1);
        // The slots are static and outlive the fixture: a video closed without reward leaves its
        // done callback waiting, and it must not fire in a later test.
        testutil::ClearRewardSlots();
    }

    // Puts each component on an object of its own, so switching one off does not affect another.
    template <class T>
    static T& Add(engine::Scene& s, const char* name) {
        return s.CreateGameObject(name).AddComponent<T>();
    }
    // Panels start inactive, so finding one active later proves that the controller showed it.
    static GameObject& Hidden(engine::Scene& s, const char* name) {
        GameObject& go = s.CreateGameObject(name);
        go.SetActive(false);
        return go;
    }

    void Build(engine::Scene& s) {
        view = &Add<LevelCompleteView>(s, "View");
        auto& v0 = view->view0Data;
        v0.bg = &Hidden(s, "Gauge");
        v0.needle = &Add<engine::Image>(s, "Needle");
        v0.trailMask = &Add<engine::Image>(s, "TrailMask");
        v0.obText = &Add<engine::Text>(s, "Hint");
        auto& v1 = view->view1Data;
        v1.bg = &Hidden(s, "Cash");
        v1.anim = &s.CreateGameObject("CashAnim").AddComponent<engine::Animator>(CashAnimations());
        v1.currentMoney = &Add<engine::Text>(s, "Money");
        v1.reward = &Add<engine::Text>(s, "Reward");
        v1.cardName = &Add<engine::Text>(s, "Name");
        v1.timeLeft = &Add<engine::Text>(s, "Time");
        v1.multiplyBtn = &Add<engine::Button>(s, "Multiply");
        // InitView1 has to bring this button up; a repeated InitView1 after an earned multiplier
        // must leave it hidden.
        v1.multiplyBtn->gameObject().SetActive(false);
        v1.multiplyText = &Add<engine::Text>(s, "MultiplyText");
        v1.nextBtn = &Add<engine::Button>(s, "Next");
        v1.moneyVfx = &Hidden(s, "Vfx");
        auto& v2 = view->view2Data;
        v2.bg = &Hidden(s, "Progress");
        v2.nextBtn = &Add<engine::Button>(s, "Next2");
        v2.bonusProgBtn = &Add<engine::Button>(s, "Bonus");
        view->garageCharacters = &s.CreateGameObject("Crew");

        toast = &Hidden(s, "Toast").AddComponent<UnlockToastView>();
        toast->claimBtn = &Add<engine::Button>(s, "Claim");
        toast->unlockIcon = &Add<engine::Image>(s, "UnlockIcon");
        toast->unlockName = &Add<engine::Text>(s, "UnlockName");

        car = &Add<Car>(s, "Car");
        car->carDetails.CarInfoName = "Pipit";
        // Shown as "TIME: 23s", so the panel drops the fraction.
        car->alarmTime = 23.4f;
        car->reward = 1000;

        controller = &Add<LevelCompleteController>(s, "LevelComplete");
        controller->view = view;
        controller->unlockToastView = toast;
    }

    // Rounds to the nearest whole frame, so 1.4 s is 84 frames. The delays tested below are
    // bracketed by a step just before and one just after.
    void Step(float seconds) {
        for (float t = 0; t + kDt / 2 < seconds; t += kDt)
            engine.Step(kDt);
    }
    // nullopt sends a map without the key, while an empty string sends the key with no text. The
    // controller must cope with both.
    void Remote(std::optional<std::string> multiplier) {
        std::map<std::string, std::string> values;
        if (multiplier)
            values["gold_multiplier"] = *multiplier;
        SDKInitializer::Instance()->SetRemoteVariables(values);
    }
    // Reads through view on each call, so it follows the new view after a scene reload.
    const LevelCompleteView::View1Data& v1() const { return view->view1Data; }
    const LevelCompleteView::View2Data& v2() const { return view->view2Data; }
    // The standard amount is optional; a message without one adds nothing to the sum.
    std::int64_t paidTotal() const {
        std::int64_t sum = 0;
        for (const auto& p : paid)
            sum += p.standard.value_or(0);
        return sum;
    }
};

}  // namespace

// A plain TEST, because ComputeReward is static and needs neither scene nor services.
TEST(LevelCompleteControllerReward, CrewBonusInSinglePrecision) {
    struct Case {
        int crew;
        std::int32_t carReward;
        int expected;
    };
    // Each crew mate adds a fifth of the car's reward: three on 1000 make 1600. Fractions are cut,
    // not rounded, so 399.6 becomes 399. Five mates would double 2147483647, past what 32 bits
    // hold, so the result stops at that maximum.
    for (const Case& c : std::vector<Case>{{0, 1000, 1000},
                                           {1, 333, 399},  // 1.2 * 333 = 399.6 in floats
                                           {3, 1000, 1600},
                                           {2, 0, 0},
                                           {5, 2147483647, 2147483647}}) {
        EXPECT_EQ(LevelCompleteController::ComputeReward(c.crew, c.carReward), c.expected)
            << c.crew << " crew, " << c.carReward;
    }
}

TEST_F(LevelCompleteControllerTest, CashPanelShowsTheRewardAndCollectPaysItOnce) {
    WritePref(engine.prefs(), PrefKeys::CrewMates, 1);
    car->reward = 333;
    // 4294967296 + 500 does not fit in 32 bits. It shows which places keep the full balance, as
    // the money text does, and which keep only the low half.
    wallet.SetWalletBalance((std::int64_t{1} << 32) + 500);
    controller->InitView1(&wallet, car, 4);

    EXPECT_TRUE(v1().bg->activeSelf());
    EXPECT_TRUE(v1().multiplyBtn->gameObject().activeSelf());
    EXPECT_EQ(v1().reward->text, "399");
    EXPECT_EQ(v1().cardName->text, "Pipit");
    EXPECT_EQ(v1().timeLeft->text, "TIME: 23s");
    EXPECT_EQ(v1().multiplyText->text, "2X CASH");  // no remote value: 2
    EXPECT_EQ(v1().currentMoney->text, "4294967796");
    EXPECT_EQ(controller->currCash, 500);  // the low half of the balance
    EXPECT_EQ(published.names, std::vector<std::string>{"EnableCollectionBadge"});
    // Showing the panel is enough to unlock the car's colour 0; nothing has been clicked yet.
    EXPECT_EQ(ReadPref(engine.prefs(), PrefKeys::CarColorUnlocked("Pipit", 0)), 1);

    v1().nextBtn->Click();
    // The second click is deliberate: a quick double tap must not pay twice.
    v1().nextBtn->Click();
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].standard, std::optional<std::int64_t>(399));
    EXPECT_EQ(paid[0].premium, std::nullopt);
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted[0].prevCurrency, 500);
    // The counter starts from currCash, not from the full balance: 500 + 399 = 899.
    EXPECT_EQ(counted[0].newCurrency, 899);
    EXPECT_TRUE(v1().moneyVfx->activeSelf());
    // The trigger takes effect when the animator next updates, so a few frames have to pass first.
    Step(0.1f);
    EXPECT_TRUE(v1().anim->GetCurrentAnimatorStateInfo(0).IsName("Exit"));

    // Only the exit animation's event closes the panel.
    GameEvents::Publish(GameEvents::CashViewClose{});
    EXPECT_FALSE(v1().bg->activeSelf());
    EXPECT_EQ(published.names.back(), "LevelComplete1Closed");
}

TEST_F(LevelCompleteControllerTest, MultiplyVideoCountsUpAndPaysByItself) {
    struct Case {
        std::optional<std::string> remote;
        const char* button;
        int paidOut;
    };
    // Three mates turn the car's 1000 into 1600, the amount that is then multiplied: 3200 at 2X,
    // 4800 at 3X.
    WritePref(engine.prefs(), PrefKeys::CrewMates, 3);
    // No value, an empty one and one that is not a number all fall back to 2.
    for (const Case& c : std::vector<Case>{{std::nullopt, "2X CASH", 3200},
                                           {std::string(""), "2X CASH", 3200},
                                           {std::string("3"), "3X CASH", 4800},
                                           {std::string("x7"), "2X CASH", 3200}}) {
        SCOPED_TRACE(c.button + std::string(" from ") + c.remote.value_or("(none)"));
        // A fresh scene for each case: in the old one the multiplier is already earned, and
        // InitView1 would keep it.
        engine.scenes.LoadSceneImmediate(1);
        engine.Step(kDt);
        // The recorders belong to the fixture and survive the reload, so they are emptied by hand.
        paid.clear();
        published.names.clear();
        analytics.events.clear();
        // Set before InitView1, because the button's label is checked right after that call.
        Remote(c.remote);
        controller->InitView1(&wallet, car, 2);
        EXPECT_EQ(v1().multiplyText->text, c.button);
        EXPECT_EQ(v1().reward->text, "1600");

        v1().multiplyBtn->Click();
        // Game time stands still while the video is up, and both buttons are off so the plain
        // reward cannot be collected meanwhile.
        EXPECT_EQ(engine.time.timeScale(), 0);
        EXPECT_FALSE(v1().multiplyBtn->interactable());
        EXPECT_FALSE(v1().nextBtn->interactable());
        video.Finish();  // paid, then dismissed: the dismissal finds the slots empty
        EXPECT_EQ(engine.time.timeScale(), 1);
        EXPECT_EQ(published.names,
                  (std::vector<std::string>{"EnableCollectionBadge", "MuteAll", "UnmuteAll"}));
        EXPECT_EQ(analytics.events, (std::vector<std::string>{"RV Start", "RV End"}));
        // The level is the third argument of InitView1, which makes that call necessary before a
        // video is offered.
        EXPECT_EQ(analytics.params[0],
                  (AnalyticsParams{{"Placement", AnalyticsValue(std::string("MultiplyCash"))},
                                   {"Level", AnalyticsValue(std::int64_t{2})}}));
        EXPECT_FALSE(v1().multiplyBtn->gameObject().activeSelf());
        // Next stays off after the reward, because the multiplied amount is paid without a tap; a
        // click here could otherwise pay as well.
        EXPECT_FALSE(v1().nextBtn->interactable());

        Step(0.05f);
        EXPECT_EQ(v1().reward->text, "1600");  // the count waits a tenth of a second
        // Time since the reward at the checks: 0.05 s not counting yet, 0.4 s part of the way, 0.7
        // s at the full amount but unpaid, 1.6 s paid.
        Step(0.35f);
        const int midway = std::stoi(v1().reward->text);
        EXPECT_GT(midway, 1600);
        EXPECT_LT(midway, c.paidOut);
        Step(0.3f);
        EXPECT_EQ(v1().reward->text, std::to_string(c.paidOut));
        EXPECT_TRUE(paid.empty());
        Step(0.9f);  // 1.5 s after the reward
        ASSERT_EQ(paid.size(), 1u);
        EXPECT_EQ(paid[0].standard, std::optional<std::int64_t>(c.paidOut));
    }
}

TEST_F(LevelCompleteControllerTest,
       AVideoThatFailsOrIsClosedEarlyChangesNothingButCanBeTriedAgain) {
    // Both outcomes run on the same controller without a reload, so the second round also shows
    // that a failed attempt leaves the panel usable.
    for (Outcome outcome : {Outcome::FailedToDisplay, Outcome::DismissedWithoutReward}) {
        published.names.clear();
        controller->InitView1(&wallet, car, 1);
        video.script = {outcome};
        v1().multiplyBtn->Click();
        video.Finish();
        EXPECT_EQ(engine.time.timeScale(), 1);
        EXPECT_EQ(published.names.back(), "UnmuteAll");
        EXPECT_TRUE(v1().multiplyBtn->interactable());
        EXPECT_TRUE(v1().nextBtn->interactable());
        EXPECT_TRUE(v1().multiplyBtn->gameObject().activeSelf());
        // Closed, the video may still report its reward: only its done slot waits for it.
        EXPECT_EQ(SDKInitializer::OnRewardDone.empty(), outcome == Outcome::FailedToDisplay);
        EXPECT_TRUE(SDKInitializer::OnRewardFailed.empty());
        // Longer than the 1.5 s between a reward and its payment, so a payment wrongly set going
        // would have arrived by now.
        Step(2);
        EXPECT_EQ(v1().reward->text, "1000");
        EXPECT_TRUE(paid.empty());
    }
    // No video ready: the tap does nothing at all.
    video.ready = false;
    analytics.events.clear();
    v1().multiplyBtn->Click();
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_EQ(engine.time.timeScale(), 1);
    EXPECT_TRUE(v1().nextBtn->interactable());

    // After the failed attempts the plain reward can still be collected, once and without a
    // multiplier.
    v1().nextBtn->Click();
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].standard, std::optional<std::int64_t>(1000));
}

TEST_F(LevelCompleteControllerTest, ARewardReportedAfterTheVideoWasClosedStillCounts) {
    controller->InitView1(&wallet, car, 1);
    video.script = {Outcome::DismissedThenPaid};
    v1().multiplyBtn->Click();
    // The dismissal restores time first and the reward arrives afterwards, through the done slot
    // that was kept for it.
    video.Finish();  // closed first, then paid
    EXPECT_EQ(engine.time.timeScale(), 1);
    // The slot empties once used, so a second report could not pay again.
    EXPECT_TRUE(SDKInitializer::OnRewardDone.empty());
    Step(2);
    ASSERT_EQ(paid.size(), 1u);
    // Without a remote value the multiplier is 2: 1000 becomes 2000.
    EXPECT_EQ(paid[0].standard, std::optional<std::int64_t>(2000));

    controller->InitView2();
    video.script = {Outcome::DismissedThenPaid};
    v2().bonusProgBtn->Click();
    video.Finish();
    // The false comes from InitView2 itself and the true from the late reward.
    EXPECT_EQ(progressSteps, (std::vector<bool>{false, true}));
}

TEST_F(LevelCompleteControllerTest, RepeatedInitView1KeepsAnEarnedMultiplierAndPaysOnce) {
    controller->InitView1(&wallet, car, 1);
    controller->InitView1(&wallet, car, 1);  // the getaway's camera loop calls again
    EXPECT_EQ(v1().reward->text, "1000");
    EXPECT_TRUE(v1().multiplyBtn->gameObject().activeSelf());

    v1().multiplyBtn->Click();
    video.Finish();
    // The count has finished by 0.8 s, but the payment is not due until 1.5 s. A call that lands
    // in this gap must not put the reward back to 1000 or offer the video again.
    Step(0.8f);
    controller->InitView1(&wallet, car, 1);  // between the reward and the payment
    EXPECT_FALSE(v1().multiplyBtn->gameObject().activeSelf());
    EXPECT_EQ(controller->rewards, 2000);
    // Brings the total to 1.8 s, past the moment of payment.
    Step(1.0f);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].standard, std::optional<std::int64_t>(2000));

    controller->InitView1(&wallet, car, 1);  // while the panel leaves
    // The amount has been paid already, so neither the repeated InitView1 nor this tap may add to
    // it.
    v1().nextBtn->Click();
    Step(2.0f);
    EXPECT_EQ(paidTotal(), 2000);
}

TEST_F(LevelCompleteControllerTest, NeedleTurnsAndTheTrailFillsBehindIt) {
    controller->InitView0();
    EXPECT_TRUE(view->view0Data.bg->activeSelf());
    // The needle turns by -180 degrees times the value, and the trail fills 0.5 plus half the
    // value: 0.5 gives -90 degrees and 0.75.
    for (auto [value, angle, fill] : {std::tuple{0.0f, 0.0f, 0.5f}, std::tuple{0.5f, -90.0f, 0.75f},
                                      std::tuple{1.0f, -180.0f, 1.0f}}) {
        controller->UpdateNeedle(value);
        const engine::Vector3 euler = view->view0Data.needle->transform().localEulerAngles();
        // Angles a full turn apart are equal, so -90 may come back as 270. The remainder folds the
        // difference to the nearest multiple of 360 before comparing.
        EXPECT_NEAR(std::remainder(euler.z - angle, 360.0f), 0, 1e-3f) << value;
        EXPECT_FLOAT_EQ(view->view0Data.trailMask->fillAmount(), fill);
    }
    controller->HideView0();
    EXPECT_FALSE(view->view0Data.bg->activeSelf());
}

TEST_F(LevelCompleteControllerTest, ProgressPanelLeavesForHomeWithTheLevelCompleteEvent) {
    WritePref(engine.prefs(), PrefKeys::LevelsComplete, 7);
    // InitView2 takes no level; the 3 reported by Level Complete below is the one given here.
    controller->InitView1(&wallet, car, 3);
    published.names.clear();
    controller->InitView2();
    EXPECT_TRUE(v2().bg->activeSelf());
    // Opening the panel asks for one normal progress step by itself, before any button is used.
    EXPECT_EQ(progressSteps, std::vector<bool>{false});

    v2().nextBtn->Click();
    EXPECT_FALSE(v2().bg->activeSelf());
    // The order matters: the street view is set and the player moved to the garage before the home
    // screen is asked for.
    EXPECT_EQ(published.names,
              (std::vector<std::string>{"SetStreetView", "MovePlayerToGarage", "ShowHomeView"}));
    ASSERT_EQ(analytics.events, std::vector<std::string>{"Level Complete"});
    EXPECT_EQ(analytics.params[0],
              (AnalyticsParams{{"Level", AnalyticsValue(std::int64_t{3})},
                               {"win", AnalyticsValue(true)},
                               {"totalLevelsCompleted", AnalyticsValue(std::int64_t{7})}}));
    EXPECT_FALSE(view->garageCharacters->activeSelf());
    // The screen leaves once: a late tap or message sends nothing more.
    v2().nextBtn->Click();
    GameEvents::Publish(GameEvents::ContinueEndSequence{});
    // Longer than the 1.5 s wait that ContinueEndSequence starts, so a second departure would have
    // shown up.
    Step(2);
    EXPECT_EQ(analytics.events.size(), 1u);
}

TEST_F(LevelCompleteControllerTest, BonusVideoAddsProgressAndALeaveFollowsTheBarsAnswer) {
    // Sent before the panels open. It changes nothing until the screen leaves, where it decides
    // between the extra-cash offer and home.
    GameEvents::Publish(GameEvents::DayCompleted{1});
    controller->InitView1(&wallet, car, 3);
    controller->InitView2();
    video.script = {Outcome::DismissedWithoutReward};
    v2().bonusProgBtn->Click();
    video.Finish();
    // A video closed without reward gives both buttons back and adds no progress, so the offer can
    // be taken again.
    EXPECT_TRUE(v2().bonusProgBtn->interactable());
    EXPECT_TRUE(v2().nextBtn->interactable());
    EXPECT_EQ(progressSteps, std::vector<bool>{false});

    analytics.events.clear();
    // The script held a single outcome, already used up, so this video ends in a reward like one
    // without a script.
    v2().bonusProgBtn->Click();
    EXPECT_FALSE(v2().bonusProgBtn->interactable());
    EXPECT_FALSE(v2().nextBtn->interactable());
    video.Finish();
    EXPECT_EQ(progressSteps, (std::vector<bool>{false, true}));
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"RV Start", "RV End"}));
    EXPECT_EQ(analytics.params[1][0].second, AnalyticsValue(std::string("FillProgress")));
    // Stays off after the reward, because the bar now decides how to go on: by ContinueEndSequence
    // if it is not full, by the toast if it is.
    EXPECT_FALSE(v2().nextBtn->interactable());

    // The bar did not fill: it asks the screen to go on, which it does 1.5 s later, and the
    // completed day sends the player to the extra-cash offer instead of home.
    published.names.clear();
    // No progress bar exists in this scene, so the test sends the bar's answer itself.
    GameEvents::Publish(GameEvents::ContinueEndSequence{});
    Step(1.4f);
    EXPECT_TRUE(published.names.empty());
    Step(0.2f);
    EXPECT_EQ(published.names, (std::vector<std::string>{"SetStreetView", "MovePlayerToGarage",
                                                         "ShowExtraCashView"}));
}

TEST_F(LevelCompleteControllerTest, AFilledBarShowsTheToastWhoseClaimLeaves) {
    controller->InitView1(&wallet, car, 3);
    controller->InitView2();
    // The icon is a member of the fixture, so the pointer in the message stays valid for as long
    // as the toast shows it.
    GameEvents::Publish(GameEvents::ProgressBarFilled{&icon, "Tool Wall"});
    // One listener however often; the toast names the latest unlock.
    GameEvents::Publish(GameEvents::ProgressBarFilled{&icon, "Spray Booth"});
    EXPECT_TRUE(toast->gameObject().activeSelf());
    EXPECT_EQ(toast->unlockIcon->sprite, &icon);
    EXPECT_EQ(toast->unlockName->text, "Spray Booth");
    published.names.clear();
    // Claiming leaves at once: no time is stepped before the checks, unlike the 1.5 s wait after
    // ContinueEndSequence.
    toast->claimBtn->Click();
    EXPECT_FALSE(toast->gameObject().activeSelf());
    EXPECT_FALSE(v2().bg->activeSelf());
    EXPECT_EQ(published.names,
              (std::vector<std::string>{"SetStreetView", "MovePlayerToGarage", "ShowHomeView"}));
    // A single event although the bar reported twice; a claim listener added per message would
    // have left the screen twice.
    EXPECT_EQ(analytics.events, std::vector<std::string>{"Level Complete"});
}
