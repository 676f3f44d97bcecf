/*
 * Taps the switch puzzle of the shared scene and checks that a flip is reported at once, shows its
 * effect after a delay and blocks further taps until a reset. Two parameterised suites cover both
 * default states, and flips inside and outside the solution.
 */
#include <gtest/gtest.h>

#include "StepPuzzleScene.h"

using namespace game;

namespace {

using SwitchToggleTest = StepPuzzleScene;

// The parameter says whether the switch's step is part of the solution.
class SwitchToggleTimeline : public StepPuzzleScene, public ::testing::WithParamInterface<bool> {};

// The parameter is the switch's default state.
class SwitchToggleDefaultState : public StepPuzzleScene,
                                 public ::testing::WithParamInterface<bool> {};

}  // namespace

TEST_F(SwitchToggleTest, FlipClicksNowZapsLaterAndTurnsItsColliderOff) {
    std::vector<GameEvents::SwitchToggled> toggled;
    GameEvents::Receive<GameEvents::SwitchToggled>()
        ->Subscribe([&](const GameEvents::SwitchToggled& m) { toggled.push_back(m); })
        .Release();

    ASSERT_TRUE(Tap(kSwitchX));
    ASSERT_EQ(toggled.size(), 1u);
    EXPECT_EQ(toggled[0].answerGO.get(), &toggle->gameObject());
    EXPECT_TRUE(toggled[0].state);
    EXPECT_TRUE(toggle->on);
    EXPECT_TRUE(toggle->animator->GetBool("State"));
    EXPECT_FALSE(toggle->touchCollider->enabled());
    EXPECT_EQ(Felt(engine::HapticKind::MediumImpact), 1);
    EXPECT_EQ(effectsSpawned, 0);
    // Stops two frames short of the delay; the three frames after it carry the time just past it.
    Wait(SwitchToggle::kEffectDelay - 2 * kFrame);
    EXPECT_EQ(effectsSpawned, 0);
    Step(3);
    EXPECT_EQ(effectsSpawned, 1);
    // With the collider off the ray finds nothing, so no second press is published.
    EXPECT_FALSE(Tap(kSwitchX));
    EXPECT_EQ(toggled.size(), 1u);
}

TEST_F(SwitchToggleTest, ResetIsImmediateAndTapsElsewhereNeverFlipIt) {
    ASSERT_TRUE(Tap(kStrayX));
    ASSERT_TRUE(Tap(kButtonX));
    EXPECT_FALSE(toggle->on);
    ASSERT_TRUE(Tap(kSwitchX));
    Step(5);
    WrongAnswer();
    // No frame has run since the penalty, so the reset must have worked within the call.
    EXPECT_FALSE(toggle->on);
    EXPECT_FALSE(toggle->animator->GetBool("State"));
    EXPECT_TRUE(toggle->touchCollider->enabled());
    EXPECT_TRUE(Tap(kSwitchX));
    EXPECT_TRUE(toggle->on);
}

TEST_P(SwitchToggleDefaultState, StartsAndResetsToItsDefaultButFlipsToTrue) {
    toggle->defaultState = GetParam();
    // The default was changed after the switch had started, so a reset is needed to bring it in.
    WrongAnswer();
    EXPECT_EQ(toggle->animator->GetBool("State"), GetParam());
    std::vector<bool> states;
    GameEvents::Receive<GameEvents::SwitchToggled>()
        ->Subscribe([&](const GameEvents::SwitchToggled& m) { states.push_back(m.state); })
        .Release();
    ASSERT_TRUE(Tap(kSwitchX));
    EXPECT_TRUE(toggle->animator->GetBool("State"));
    // Even from a default of true the flip reports true: a tap sets the state and doesn't invert
    // it.
    EXPECT_EQ(states, std::vector<bool>{true});
}

INSTANTIATE_TEST_SUITE_P(SwitchToggle, SwitchToggleDefaultState, ::testing::Bool());

TEST_P(SwitchToggleTimeline, ARightFlipIsQueuedAndAWrongOneCostsFiveSeconds) {
    ExpectTapReachesTimeline(kSwitchX, 1, GetParam());
    // A right flip stays on with its collider off; a wrong one has already been reset, so it is
    // off and can be tapped again.
    EXPECT_EQ(toggle->on, GetParam());
    EXPECT_EQ(toggle->touchCollider->enabled(), !GetParam());
}

INSTANTIATE_TEST_SUITE_P(SwitchToggle, SwitchToggleTimeline, ::testing::Bool());
