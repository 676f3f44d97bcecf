#include <gtest/gtest.h>

#include "StepPuzzleScene.h"

using namespace game;

namespace {

using FusesTest = StepPuzzleScene;

bool ColliderOn(engine::GameObject* go) {
    return go->GetComponent<engine::Collider>()->enabled();
}

struct PlacementResetCase {
    float resetAfter;   // seconds after the tap
    bool seatedBefore;  // the heavy haptic was felt before the reset
};

class FusesResetDuringPlacement : public StepPuzzleScene,
                                  public ::testing::WithParamInterface<PlacementResetCase> {};

class FusesTimeline : public StepPuzzleScene, public ::testing::WithParamInterface<bool> {};

}  // namespace

TEST_F(FusesTest, TapPublishesTheHolderAndSwapsTheFusesWithNoColliderToTap) {
    std::vector<GameEvents::ReplacedFuse> replaced;
    GameEvents::Receive<GameEvents::ReplacedFuse>()
        ->Subscribe([&](const GameEvents::ReplacedFuse& m) { replaced.push_back(m); })
        .Release();
    ASSERT_TRUE(fuses->rBodyOld->isKinematic);
    ASSERT_FALSE(fuses->rBodyOld->useGravity);

    ASSERT_TRUE(Tap(kFuseX));
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].answerGO.get(), &fuses->gameObject());
    EXPECT_EQ(effectsSpawned, 1);
    EXPECT_FALSE(fuses->rBodyOld->isKinematic);
    EXPECT_TRUE(fuses->rBodyOld->useGravity);
    EXPECT_TRUE(newFuse->activeSelf());
    EXPECT_FALSE(ColliderOn(oldFuse));
    EXPECT_FALSE(ColliderOn(newFuse));
    EXPECT_EQ(Felt(engine::HapticKind::MediumImpact), 1);
    EXPECT_FALSE(Tap(kFuseX));  // the removal frame

    Step(2);  // a tap lands in one frame's update; the removal goes on in the next
    EXPECT_FALSE(oldFuse->activeSelf());
    EXPECT_TRUE(fuses->oldFuseRemoved);
    EXPECT_EQ(Felt(engine::HapticKind::LightImpact), 1);
    EXPECT_FALSE(Tap(kFuseX));  // the placement

    Wait(kRiseLength + 2 * kFrame);
    EXPECT_EQ(Felt(engine::HapticKind::HeavyImpact), 1);
    EXPECT_EQ(effectsSpawned, 1);
    Wait(Fuses::kSeatEffectDelay + 2 * kFrame);
    EXPECT_EQ(effectsSpawned, 2);
    EXPECT_FALSE(Tap(kFuseX));  // placed
    EXPECT_EQ(replaced.size(), 1u);
}

TEST_P(FusesResetDuringPlacement, AResetStopsWhatIsLeftAndPutsTheOldFuseBack) {
    ASSERT_TRUE(Tap(kFuseX));
    Wait(GetParam().resetAfter);
    const int heavyBefore = Felt(engine::HapticKind::HeavyImpact);
    EXPECT_EQ(heavyBefore, GetParam().seatedBefore ? 1 : 0);
    WrongAnswer();  // itself one heavy haptic
    EXPECT_TRUE(fuses->isReseting);
    EXPECT_TRUE(fuses->rBodyOld->isKinematic);
    Wait(Fuses::kResetDelay - 2 * kFrame);
    EXPECT_FALSE(Tap(kFuseX));
    Step(5);
    EXPECT_FALSE(fuses->isReseting);
    EXPECT_FALSE(fuses->oldFuseRemoved);
    EXPECT_TRUE(oldFuse->activeSelf());
    EXPECT_FALSE(newFuse->activeSelf());
    EXPECT_FALSE(fuses->rBodyOld->useGravity);
    EXPECT_EQ(oldFuse->transform().localPosition(), engine::Vector3(0, 0, 0));
    EXPECT_TRUE(ColliderOn(oldFuse));
    EXPECT_FALSE(ColliderOn(newFuse));

    // Nothing of the stopped placement follows: no seating haptic, no seating effect.
    const int effects = effectsSpawned;
    Wait(2);
    EXPECT_EQ(Felt(engine::HapticKind::HeavyImpact), heavyBefore + 1);
    EXPECT_EQ(effectsSpawned, effects);
    EXPECT_TRUE(Tap(kFuseX));
    EXPECT_TRUE(newFuse->activeSelf());
}

// In the removal frame, while the new fuse rises, and after it is placed.
INSTANTIATE_TEST_SUITE_P(Fuses, FusesResetDuringPlacement,
                         ::testing::Values(PlacementResetCase{0, false},
                                           PlacementResetCase{0.25f, false},
                                           PlacementResetCase{kRiseLength + 0.4f, true}));

TEST_F(FusesTest, AResetOfAnUntouchedHolderLeavesItReady) {
    ASSERT_TRUE(Tap(kStrayX));
    WrongAnswer();
    Wait(0.3f);
    EXPECT_TRUE(oldFuse->activeSelf());
    EXPECT_FALSE(newFuse->activeSelf());
    EXPECT_TRUE(Tap(kFuseX));
}

TEST_P(FusesTimeline, ARightReplacementIsQueuedAndAWrongOneLeavesTheFuseIn) {
    ExpectTapReachesTimeline(kFuseX, 2, GetParam());
    // A fuse outside the solution is refused inside its own publication: it never drops.
    EXPECT_EQ(newFuse->activeSelf(), GetParam());
    Wait(0.3f);
    EXPECT_EQ(oldFuse->activeSelf(), !GetParam());
    EXPECT_EQ(ColliderOn(oldFuse), !GetParam());
}

INSTANTIATE_TEST_SUITE_P(Fuses, FusesTimeline, ::testing::Bool());
