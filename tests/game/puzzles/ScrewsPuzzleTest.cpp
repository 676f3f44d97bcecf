/*
 * Checks how the kind passed to Init decides what holds the lid. With Screws it drops after the
 * last screw, with WedgeOpen when the lever passes its last section, and with None neither has an
 * effect. In the first two cases the removal message comes after the drop, so the tests wait on
 * before reading it.
 */
#include "game/puzzles/ScrewsPuzzle.h"

#include "LidScene.h"

using ScrewsPuzzleTest = LidScene;
using game::OpenLidStepType;

TEST_F(ScrewsPuzzleTest, ScrewsKindDropsTheLidOnlyAfterTheLastScrewAndAnnouncesHalfASecondLater) {
    puzzle->Init(OpenLidStepType::Screws);
    TakeOutScrewdriver();
    EXPECT_FALSE(wedge->col->enabled());
    EXPECT_FALSE(driver->readyToOpen);  // no wedge point to fly to

    // Deliberately not in list order; 4.1 s is just over the contact time one screw needs.
    for (int i : {2, 0, 3}) {
        TouchScrew(i);
        Wait(4.1f);
    }
    EXPECT_EQ(unscrewed, 3);
    EXPECT_TRUE(lidBody->isKinematic);

    TouchScrew(1);
    Wait(3.9f);
    EXPECT_TRUE(lidBody->isKinematic);
    // Single frames pin the drop to the frame it happens in, which allows the tight tolerance on
    // the half second below.
    while (lidBody->isKinematic)
        Step(1);
    const float droppedAt = engine.time.time();
    EXPECT_TRUE(lidBody->useGravity);
    EXPECT_TRUE(puzzle->screws.empty());
    EXPECT_TRUE(lidsRemoved.empty());

    Wait(0.6f);
    ASSERT_EQ(lidsRemoved.size(), 1u);
    EXPECT_EQ(lidsRemoved[0], OpenLidStepType::Screws);
    EXPECT_NEAR(lidRemovedAt[0] - droppedAt, 0.5f, 1.5f * kFrame);
}

TEST_F(ScrewsPuzzleTest, WedgeKindHidesTheScrewsAndOpensWithTheLeverNotTheScrews) {
    puzzle->Init(OpenLidStepType::WedgeOpen);
    for (game::Screw* screw : screws)
        EXPECT_FALSE(screw->gameObject().activeSelf());
    EXPECT_TRUE(wedge->col->enabled());

    TakeOutScrewdriver();
    Wait(0.6f);
    ASSERT_TRUE(driver->readyToOpen);
    // Three touches, because each one passes a single section however far it drags.
    for (int touch = 0; touch < 3; ++touch)
        Drag(game::Screwdriver::kFullDrag);
    EXPECT_FALSE(lidBody->isKinematic);
    EXPECT_FALSE(wedge->col->enabled());
    Wait(0.6f);
    ASSERT_EQ(lidsRemoved.size(), 1u);
    EXPECT_EQ(lidsRemoved[0], OpenLidStepType::WedgeOpen);
    EXPECT_EQ(unscrewed, 0);
}

TEST_F(ScrewsPuzzleTest, NoneKindLeavesScrewsWedgeAndLidAlone) {
    puzzle->Init(OpenLidStepType::None);
    TakeOutScrewdriver();
    TouchScrew(0);
    // Longer than a screw needs to come out, so the contact time alone would be enough.
    Wait(4.5f);
    // Nobody listens to the screws: the lid stays and nothing is announced.
    EXPECT_EQ(puzzle->screws.size(), 4u);
    EXPECT_TRUE(lidBody->isKinematic);
    EXPECT_FALSE(wedge->col->enabled());
    EXPECT_FALSE(driver->readyToOpen);
    EXPECT_TRUE(driver->transform().parent() == hand);
    EXPECT_TRUE(lidsRemoved.empty());
}
