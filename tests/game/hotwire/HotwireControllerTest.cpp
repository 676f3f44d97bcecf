/*
 * Runs the hotwire controller frame by frame and checks how the alarm time, the queue of performed
 * steps and the timeline icons change together. Events act as soon as they are published, while
 * countdown ticks and the check of a full queue need frames to pass. Several tests first wait 1.2
 * seconds to get past the first tick. The next tick is then far enough away that a drop in the
 * alarm time shows the price of a mistake alone. Only the label cases run without a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HotwireScene.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"

using namespace game;

namespace {

using HotwireControllerTest = HotwireScene;

struct LabelCase {
    float seconds;
    const char* label;
};

class HotwireControllerCountdownLabel : public ::testing::TestWithParam<LabelCase> {};

struct AlarmCase {
    float alarmTime;
    bool losesAtOnce;
};

class HotwireControllerAlarmAtStart : public HotwireScene,
                                      public ::testing::WithParamInterface<AlarmCase> {};

struct OrderCase {
    bool jumble;
    const char* performed;
    const char* timeline;  // icons by position afterwards
};

class HotwireControllerIconOrder : public HotwireScene,
                                   public ::testing::WithParamInterface<OrderCase> {};

}  // namespace

TEST_P(HotwireControllerCountdownLabel, MinutesThenTwoDigitSeconds) {
    EXPECT_EQ(HotwireController::FormatCountdown(GetParam().seconds), GetParam().label);
}

// Fractions are cut, not rounded, so 59.5 seconds reads 0:59 and never 0:60.
INSTANTIATE_TEST_SUITE_P(HotwireController, HotwireControllerCountdownLabel,
                         ::testing::Values(LabelCase{75, "1:15"}, LabelCase{9, "0:09"},
                                           LabelCase{0, "0:00"}, LabelCase{600, "10:00"},
                                           LabelCase{59.5f, "0:59"}, LabelCase{3599, "59:59"},
                                           // Only a penalty takes the time below zero.
                                           LabelCase{-3, "-1:-03"}));

TEST_P(HotwireControllerAlarmAtStart, LosesInsideStartHighJackOnlyWithoutTime) {
    StartMission(GetParam().alarmTime);
    // No frame has run yet, so a loss counted here comes from inside StartHighJack. The second
    // count, two frames later, shows that the same loss is not published again.
    EXPECT_EQ(Count("GameOver(lose)"), GetParam().losesAtOnce ? 1 : 0);
    Step(2);
    EXPECT_EQ(Count("GameOver(lose)"), GetParam().losesAtOnce ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(HotwireController, HotwireControllerAlarmAtStart,
                         ::testing::Values(AlarmCase{0, true}, AlarmCase{-2, true},
                                           AlarmCase{1, false}, AlarmCase{60, false}));

TEST_F(HotwireControllerTest, TicksOnceASecondPlusAFrameAndWritesTheLabelFromTheFirstTick) {
    view->countDown->text = "authored";
    StartMission(75);
    EXPECT_TRUE(view->gameObject().activeSelf());
    EXPECT_FALSE(view->timelineParent->gameObject().activeSelf());
    // Gives up after 200 frames, so a countdown that has stopped fails the expectations below
    // instead of hanging the test.
    const auto framesUntilLabelChanges = [this] {
        const std::string before = view->countDown->text;
        int frames = 0;
        while (view->countDown->text == before && frames < 200) {
            Step(1);
            ++frames;
        }
        return frames;
    };
    // No empty pill before the first tick: it shows with its label.
    EXPECT_FALSE(view->countDownPanel->activeSelf());
    // Sixty frames add up to one second, yet the first tick is still to come, so both the label
    // and the alarm time are untouched.
    Step(60);
    EXPECT_EQ(view->countDown->text, "authored");
    EXPECT_FALSE(view->countDownPanel->activeSelf());
    EXPECT_EQ(car->alarmTime, 75);
    framesUntilLabelChanges();
    EXPECT_EQ(view->countDown->text, "1:14");
    EXPECT_TRUE(view->countDownPanel->activeSelf());
    // Measured from one tick to the next, so the start of the mission does not blur the count: 61
    // or 62 frames.
    const int tick = framesUntilLabelChanges();
    EXPECT_EQ(view->countDown->text, "1:13");
    EXPECT_GT(tick, 60);
    EXPECT_LE(tick, 62);
}

TEST_F(HotwireControllerTest, TimeOutLosesOnceAndHidesTheView) {
    StartMission(2);
    // This is 126 frames, room for two ticks of at most 62 frames each, which take the time from 2
    // to 0.
    Wait(2.1f);
    EXPECT_EQ(view->countDown->text, "0:00");
    EXPECT_EQ(Count("GameOver(lose)"), 1);
    EXPECT_FALSE(view->gameObject().activeSelf());
    Wait(3);
    EXPECT_EQ(Count("GameOver(lose)"), 1);
    // The countdown ended with the loss; had it gone on, three more seconds would have taken the
    // time below zero.
    EXPECT_EQ(car->alarmTime, 0);
}

TEST_F(HotwireControllerTest, PenaltyBeyondTheTimeLeftLosesAtTheNextTickNotAtOnce) {
    StartMission(10);
    Wait(0.5f);
    // Only 30 frames have run, so no tick has come and the two penalties alone take 10 to -5.
    GameEvents::Publish(GameEvents::WrongAnswer{PenaltyType::Large});
    GameEvents::Publish(GameEvents::WrongAnswer{PenaltyType::Medium});
    EXPECT_EQ(car->alarmTime, -5);
    EXPECT_EQ(Count("GameOver(lose)"), 0);
    // This makes 57 frames since the start, short of the first tick. The six frames of the next
    // wait make 63 and pass it.
    Wait(0.45f);
    EXPECT_EQ(Count("GameOver(lose)"), 0);
    Wait(0.1f);
    EXPECT_EQ(Count("GameOver(lose)"), 1);
}

TEST_F(HotwireControllerTest, WrongOrderCostsOneSecondResetsAndUnselects) {
    StartMission(60);
    Wait(1.2f);
    const float before = car->alarmTime;
    // Three steps fill the queue, but B and A are swapped, so the mistake only counts when the
    // order is checked.
    PerformAll("BAC");
    ASSERT_EQ(controller->queuedSteps.size(), 3u);
    EXPECT_TRUE(box->steps[1].view->isSelected);
    // The check comes about half a second after the third step: not within 27 frames, but within
    // 33.
    Wait(0.45f);
    EXPECT_EQ(Count("Reset"), 0);
    Wait(0.1f);
    EXPECT_EQ(Count("Reset"), 1);
    // The mission is at frame 105 here (72 + 27 + 6), before the second tick, so the one second
    // lost is the penalty.
    EXPECT_EQ(before - car->alarmTime, 1);
    EXPECT_TRUE(controller->queuedSteps.empty());
    for (const auto& step : box->steps) {
        EXPECT_FALSE(step.view->isSelected);
        EXPECT_FALSE(step.view->highlight->activeSelf());
    }
}

TEST_F(HotwireControllerTest, FourthStepBeforeTheCheckCostsFiveAndDropsThePendingCheck) {
    StartMission(60);
    Wait(1.2f);
    const float before = car->alarmTime;
    PerformAll("BAC");
    Wait(0.2f);
    // The queue already holds three steps, so a fourth is punished at once without waiting for the
    // order check.
    Perform('A');
    EXPECT_EQ(before - car->alarmTime, 5);
    EXPECT_EQ(Count("Reset"), 1);
    // Long enough for the dropped check to have run; a second Reset would show that it was still
    // pending.
    Wait(1);
    EXPECT_EQ(Count("Reset"), 1);
}

TEST_F(HotwireControllerTest, StepOutsideTheSolutionCostsFive) {
    StartMission(60);
    Wait(1.2f);
    const float before = car->alarmTime;
    Perform('A');
    Perform('D');  // a chip the box does not ask for
    // No frame passes between the two steps and this line, so the whole difference is the penalty.
    // The correct A is thrown out of the queue too.
    EXPECT_EQ(before - car->alarmTime, 5);
    EXPECT_TRUE(controller->queuedSteps.empty());
    EXPECT_FALSE(box->steps[0].view->isSelected);
}

TEST_F(HotwireControllerTest, BoxPartsTappedThroughTheCarBeforeTheMissionRunsCostNothingAndGoBack) {
    using T = game::HighjackStepType;
    // Init is called without StartHighJack, which leaves the box set up but the mission not
    // running. StartMission would do both.
    box->steps = {Solution(T::PressButton, 0), Solution(T::FlipSwitch, 1)};
    car->alarmTime = 45;
    controller->Init(car, box);
    // From the brief or the walk to the car: nothing is under way yet.
    Perform('D');
    Perform('A');
    Perform('B');
    EXPECT_EQ(car->alarmTime, 45);
    EXPECT_TRUE(controller->queuedSteps.empty());
    // Each tap gets its own Reset, even A and B, which belong to the solution.
    EXPECT_EQ(Count("Reset"), 3);
    EXPECT_FALSE(box->steps[0].view->isSelected);

    controller->StartHighJack();
    Perform('A');
    EXPECT_EQ(controller->queuedSteps.size(), 1u);
    Perform('D');
    // The same D that was free before the start now costs five seconds: 45 becomes 40.
    EXPECT_EQ(car->alarmTime, 40);
}

TEST_F(HotwireControllerTest, PenaltyBuzzesHeavyAndDropsAFallingNumber) {
    StartMission(60);
    auto& haptics = dynamic_cast<engine::RecordingHapticsBackend&>(engine.haptics.backend());
    // Clears earlier haptics so that the count below belongs to the penalty alone.
    haptics.Clear();
    GameEvents::Publish(GameEvents::WrongAnswer{PenaltyType::Medium});
    EXPECT_EQ(haptics.Count(engine::HapticKind::HeavyImpact), 1);
    auto* label = view->fallingNumSpawnPoint->gameObject().GetComponentInChildren<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "-5");
}

TEST_F(HotwireControllerTest, CorrectPositionsAreHighlightedAsStepsArrive) {
    StartMission(60);
    Wait(1.2f);
    // A is first in the solution and gets its highlight. C arrives second, where B belongs, so
    // neither C nor the missing B is lit.
    PerformAll("AC");
    EXPECT_TRUE(box->steps[0].view->highlight->activeSelf());
    EXPECT_FALSE(box->steps[2].view->highlight->activeSelf());
    EXPECT_FALSE(box->steps[1].view->highlight->activeSelf());
}

TEST_F(HotwireControllerTest, SuccessHidesTheTimelineASecondLaterAndTheCountdownRunsOn) {
    StartMission(60);
    GameEvents::Publish(GameEvents::LidRemoved{});
    EXPECT_TRUE(view->timelineParent->gameObject().activeSelf());
    Wait(1.2f);
    PerformAll("ABC");
    // The masks are switched on by hand so that the check can be seen switching them off.
    for (auto& step : box->steps)
        step.view->hiddenMask->SetActive(true);
    Wait(0.55f);
    EXPECT_FALSE(box->steps[0].view->hiddenMask->activeSelf());
    EXPECT_EQ(Count("BoxPhaseFinished"), 0);
    EXPECT_TRUE(view->timelineParent->gameObject().activeSelf());
    Wait(1);
    EXPECT_FALSE(view->timelineParent->gameObject().activeSelf());
    // Comparing the whole list also proves that no Reset or GameOver was published on the way.
    EXPECT_EQ(heard, (std::vector<std::string>{"BoxPhaseFinished", "ShowMessage"}));
    const float after = car->alarmTime;
    Wait(2.1f);
    EXPECT_EQ(after - car->alarmTime, 2);
    EXPECT_EQ(Count("Reset"), 0);
}

TEST_F(HotwireControllerTest, EmptyBoxRunsTheCountdownButNoChecker) {
    box->steps.clear();
    car->alarmTime = 30;
    controller->Init(car, box);
    controller->StartHighJack();
    EXPECT_TRUE(controller->puzzleInactive);
    Wait(3.1f);
    // Three ticks fit into the 186 frames, so the time runs normally even with nothing to solve.
    EXPECT_EQ(car->alarmTime, 27);
    EXPECT_TRUE(heard.empty());
}

TEST_F(HotwireControllerTest, SecondMissionRebuildsTheTimelineAndStopsTheOldCountdown) {
    StartMission(60);
    Wait(1.2f);
    StartMission(40);
    // Three icons and not six: those of the first mission are gone from the view.
    EXPECT_EQ(view->steps.size(), 3u);
    Wait(2.1f);
    // Both missions use the same car, so a first countdown still running would take extra seconds
    // and end below 38.
    EXPECT_EQ(car->alarmTime, 38);
}

TEST_P(HotwireControllerIconOrder, FollowsThePlayerWhenJumbledAndStaysInSolutionOrderOtherwise) {
    StartMission(60, GetParam().jumble);
    Wait(1.2f);
    PerformAll(GetParam().performed);
    // Only as many positions are compared as the case names, so "CA" checks the first two icons.
    EXPECT_EQ(TimelineOrder().substr(0, std::string(GetParam().timeline).size()),
              GetParam().timeline);
    for (char c : std::string(GetParam().performed))
        EXPECT_TRUE(box->steps[static_cast<std::size_t>(c - 'A')].view->isSelected);
    // Must stay shorter than the half second before the order check, since BCA fills the queue in
    // the wrong order and would be reset.
    Wait(0.3f);  // the swaps have landed: each icon sits in the slot of its position
    for (std::size_t i = 0; i < view->steps.size(); ++i)
        EXPECT_EQ(view->steps[i]->transform().parent(), &view->stepSlots[i]->transform());
}

INSTANTIATE_TEST_SUITE_P(HotwireController, HotwireControllerIconOrder,
                         ::testing::Values(OrderCase{false, "CA", "ABC"},
                                           OrderCase{false, "B", "ABC"},
                                           OrderCase{true, "CA", "CA"},
                                           OrderCase{true, "BCA", "BCA"}));
