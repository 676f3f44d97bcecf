/*
 * Follows the screwdriver as a lever on the lid. Shown while the wedge point is enabled, it leaves
 * the hand, wedges itself into the gap and then reads downward drags; each touch can pass one of
 * three sections, and the third frees the lid and returns the tool to the hand. The last two tests
 * cover a lid held by screws, where it stays in the hand and spins on contact.
 */
#include "game/puzzles/Screwdriver.h"

#include "LidScene.h"

using game::OpenLidStepType;
using game::Screwdriver;

class ScrewdriverTest : public LidScene {
protected:
    // Brings the lever to the point where drags count, with 0.1 s to spare after the wedging time.
    // A failed assertion ends only this helper.
    void WedgeIn() {
        puzzle->Init(OpenLidStepType::WedgeOpen);
        TakeOutScrewdriver();
        Wait(Screwdriver::kWedgeInTime + 0.1f);
        ASSERT_TRUE(driver->readyToOpen);
    }
    // SetUp makes the lid kinematic, so losing that flag means the puzzle let it go.
    bool LidOpened() const { return !lidBody->isKinematic; }
};

TEST_F(ScrewdriverTest, WedgesItselfIntoTheGapOffTheHandAndEndsExactlyThere) {
    puzzle->Init(OpenLidStepType::WedgeOpen);
    TakeOutScrewdriver();
    EXPECT_EQ(driver->transform().parent(), nullptr);
    // The old parent is remembered, because the tool has to go back to it after the lid opens.
    EXPECT_EQ(driver->ogParent.get(), hand);
    EXPECT_FALSE(driver->readyToOpen);
    Wait(Screwdriver::kWedgeInTime);
    EXPECT_TRUE(driver->readyToOpen);
    EXPECT_TRUE(engine::math::Equals(driver->transform().position(), wedge->endPoint->position()));
    EXPECT_TRUE(engine::math::Equals(driver->transform().rotation(), wedge->endPoint->rotation()));
}

TEST_F(ScrewdriverTest, OneFullDragPassesOnlyTheFirstSectionAndTheNextTwoTouchesOpenAtTouchDown) {
    WedgeIn();
    Drag(Screwdriver::kFullDrag);
    EXPECT_EQ(driver->sectionCount, 1);
    // All the travel arrives in one frame, so progress reaches 1 while only one section passes.
    // The taps below need no movement, as the stored best already exceeds the remaining
    // thresholds.
    EXPECT_FLOAT_EQ(driver->latestPercent, 1);
    EXPECT_FALSE(LidOpened());

    touches.Tap(NextFrame(), {300, 600});
    Step(3);
    EXPECT_EQ(driver->sectionCount, 2);
    EXPECT_FALSE(LidOpened());

    touches.Tap(NextFrame(), {300, 600});
    Step(1);
    EXPECT_TRUE(LidOpened());
    EXPECT_FALSE(driver->readyToOpen);
    EXPECT_FLOAT_EQ(driver->latestPercent, 0);
    // Back in the hand where it was, pointing the hand's way.
    EXPECT_EQ(driver->transform().parent(), hand);
    EXPECT_TRUE(engine::math::Equals(driver->transform().localPosition(), {0, 0, 0.3f}));
    EXPECT_TRUE(
        engine::math::Equals(driver->transform().localRotation(), engine::math::Identity()));
}

TEST_F(ScrewdriverTest, ASlowDragEndsAtTheFirstSectionSoEachSectionNeedsItsOwnTouch) {
    WedgeIn();
    // 30 frames of 0.005 viewport heights: progress stops being read at one third.
    Drag(Screwdriver::kFullDrag, 30);
    EXPECT_EQ(driver->sectionCount, 1);
    // Each frame adds 1/30, about 0.033, so the tolerance of 0.04 allows for passing the threshold
    // by one frame's step.
    EXPECT_NEAR(driver->latestPercent, 1.0f / 3, 0.04f);

    // Going only as far again adds nothing; further passes the second section.
    Drag(Screwdriver::kFullDrag / 3, 10);
    EXPECT_EQ(driver->sectionCount, 1);
    Drag(Screwdriver::kFullDrag, 30);
    EXPECT_EQ(driver->sectionCount, 2);
    EXPECT_NEAR(driver->latestPercent, 2.0f / 3, 0.04f);
    EXPECT_FALSE(LidOpened());

    Drag(Screwdriver::kFullDrag, 30);
    EXPECT_TRUE(LidOpened());
}

TEST_F(ScrewdriverTest, DraggingUpwardMakesNoProgress) {
    WedgeIn();
    Drag(-Screwdriver::kFullDrag, 5);
    EXPECT_LT(driver->lerpPercent, 0);
    // The raw value goes negative on an upward drag, while the distance used for progress is held
    // at zero.
    EXPECT_EQ(driver->percentDistance, 0);
    EXPECT_EQ(driver->latestPercent, 0);
    EXPECT_EQ(driver->sectionCount, 0);
}

TEST_F(ScrewdriverTest, WithoutAnEnabledWedgePointItStaysInTheHand) {
    puzzle->Init(OpenLidStepType::Screws);
    TakeOutScrewdriver();
    Wait(1);
    EXPECT_EQ(driver->transform().parent(), hand);
    EXPECT_FALSE(driver->readyToOpen);
    Drag(Screwdriver::kFullDrag);
    EXPECT_EQ(driver->sectionCount, 0);
}

TEST_F(ScrewdriverTest, LeavingAnyScrewStopsTheSpinEvenWhileTouchingAnother) {
    puzzle->Init(OpenLidStepType::Screws);
    TakeOutScrewdriver();
    // Two screws close enough for the tip to touch both, then one moved away.
    screws[1]->transform().SetPosition(screws[0]->transform().position() +
                                       engine::Vector3(0.04f, 0, 0));
    // At 0.04 from the second screw the tip is within the 0.07 at which the two spheres meet, so
    // it touches both.
    TouchScrew(0);
    Step(3);
    ASSERT_TRUE(driver->canRotate);
    screws[1]->transform().SetPosition({9, 9, 9});
    Step(3);
    // canRotate belongs to the screwdriver and is cleared by leaving any screw, whereas
    // beingUnscrewed belongs to each screw and stays set on the one still touched.
    EXPECT_FALSE(driver->canRotate);
    EXPECT_TRUE(screws[0]->beingUnscrewed);
}
