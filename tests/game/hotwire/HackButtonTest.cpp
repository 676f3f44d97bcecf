#include <gtest/gtest.h>

#include "StepPuzzleScene.h"

using namespace game;

namespace {

using HackButtonTest = StepPuzzleScene;

struct RaceCase {
    float secondResetAfter;  // seconds after the first reset
    float pressableAfter;    // seconds after the first reset
};

class HackButtonResetRace : public StepPuzzleScene,
                            public ::testing::WithParamInterface<RaceCase> {};

class HackButtonTimeline : public StepPuzzleScene, public ::testing::WithParamInterface<bool> {};

}  // namespace

TEST_F(HackButtonTest, PressPlaysFeedbackPublishesItselfAndTurnsItsColliderOff) {
    std::vector<GameEvents::HackButtonPressed> pressed;
    GameEvents::Receive<GameEvents::HackButtonPressed>()
        ->Subscribe([&](const GameEvents::HackButtonPressed& m) { pressed.push_back(m); })
        .Release();

    ASSERT_TRUE(Tap(kButtonX));
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0].id, 0);
    EXPECT_EQ(pressed[0].answerGO.get(), &button->gameObject());
    EXPECT_FALSE(button->hasReset);
    EXPECT_FALSE(button->touchCollider->enabled());
    EXPECT_EQ(effectsSpawned, 1);
    EXPECT_EQ(Felt(engine::HapticKind::MediumImpact), 1);
    EXPECT_GE(button->touchSFX->pitch(), 0.9f);
    EXPECT_LE(button->touchSFX->pitch(), 1.1f);
    Step(2);
    EXPECT_TRUE(button->animator->GetCurrentAnimatorStateInfo(0).IsName("Pressed"));

    // A correct press is performed once per attempt: the finger now finds nothing there.
    Wait(2);
    EXPECT_FALSE(Tap(kButtonX));
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(HackButtonTest, TapsOnOtherObjectsAndResetsOfAnUnpressedButtonChangeNothing) {
    ASSERT_TRUE(Tap(kStrayX));
    WrongAnswer();
    Step(30);
    EXPECT_TRUE(button->hasReset);
    EXPECT_TRUE(button->touchCollider->enabled());
    EXPECT_TRUE(button->animator->GetCurrentAnimatorStateInfo(0).IsName("Up"));
    EXPECT_EQ(effectsSpawned, 0);
}

TEST_F(HackButtonTest, ResetComesBackAfterThePressedStateAndWaitsWithItsCollider) {
    ASSERT_TRUE(Tap(kButtonX));
    Step(10);
    WrongAnswer();
    // Still down while the pressed state's length runs.
    Wait(kPressedLength - 2 * kFrame);
    EXPECT_FALSE(button->hasReset);
    EXPECT_FALSE(Tap(kButtonX));
    Step(4);
    EXPECT_TRUE(button->hasReset);
    EXPECT_TRUE(Tap(kButtonX));
    EXPECT_FALSE(button->hasReset);
}

TEST_P(HackButtonResetRace, TheButtonComesBackWhenTheLastResetEnds) {
    ASSERT_TRUE(Tap(kButtonX));
    Step(10);
    WrongAnswer();
    int frames = 0;
    const int secondAt = static_cast<int>(GetParam().secondResetAfter / kFrame + 0.5f);
    for (; frames < secondAt; ++frames)
        Step(1);
    WrongAnswer();
    // A tap in between the two ends must never count.
    int pressableAt = -1;
    for (; frames < 200 && pressableAt < 0; ++frames) {
        if (button->hasReset)
            pressableAt = frames;
        else
            EXPECT_FALSE(Tap(kButtonX)) << "frame " << frames;
        Step(1);
    }
    EXPECT_NEAR(pressableAt * kFrame, GetParam().pressableAfter, 2.5f * kFrame);
    EXPECT_TRUE(button->touchCollider->enabled());
}

// The second reset waits the state playing when it arrives: still pressed, rising (0.2 s) or
// back up (1 s).
INSTANTIATE_TEST_SUITE_P(HackButton, HackButtonResetRace,
                         ::testing::Values(RaceCase{0, kPressedLength},
                                           RaceCase{0.15f, 0.15f + kUnpressedLength},
                                           RaceCase{0.25f, 0.25f + 1.0f}));

TEST_P(HackButtonTimeline, ARightPressIsQueuedAndAWrongOneCostsFiveSeconds) {
    ExpectTapReachesTimeline(kButtonX, 0, GetParam());
    // The wrong press resets inside its own publication, before the animator has left its up
    // state: it waits that state's second.
    Wait(1.1f);
    EXPECT_EQ(button->hasReset, !GetParam());
}

INSTANTIATE_TEST_SUITE_P(HackButton, HackButtonTimeline, ::testing::Bool());
