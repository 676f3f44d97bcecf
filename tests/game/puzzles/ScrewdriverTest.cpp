/*
 * Tests the screwdriver on the lid: how it glides from the hand into the gap, how downward drags
 * pry the lid open in sections, and when its spin on a screw stops. Each test picks a lid step
 * through the puzzle's Init before showing the screwdriver, because what it does on being shown
 * depends on that step. Drags count once readyToOpen is set, and opening the lid sends the
 * screwdriver back to the hand. The last test compares the glide with stored frames.
 */
#include "game/puzzles/Screwdriver.h"

#include "LidScene.h"
#include "common/FramePin.h"

using game::OpenLidStepType;
using game::Screwdriver;

// Adds to the shared lid scene a shortcut to the wedged state and a check for the opened lid.
class ScrewdriverTest : public LidScene {
protected:
    // Init comes first so that the gap is open to the screwdriver when it appears. The extra 0.1
    // s, six frames, goes past the end of the glide so that the prying tests do not depend on its
    // exact last frame.
    void WedgeIn() {
        puzzle->Init(OpenLidStepType::WedgeOpen);
        TakeOutScrewdriver();
        Wait(Screwdriver::kWedgeInTime + 0.1f);
        ASSERT_TRUE(driver->readyToOpen);
    }
    // SetUp made the lid body kinematic, so a false flag means that the puzzle has let go of it.
    bool LidOpened() const { return !lidBody->isKinematic; }
};

TEST_F(ScrewdriverTest, WedgesItselfIntoTheGapOffTheHandAndEndsExactlyThere) {
    puzzle->Init(OpenLidStepType::WedgeOpen);
    TakeOutScrewdriver();
    EXPECT_EQ(driver->transform().parent(), nullptr);
    // The former parent is remembered, as the screwdriver has to return to it once the lid is
    // open.
    EXPECT_EQ(driver->ogParent.get(), hand);
    EXPECT_FALSE(driver->readyToOpen);
    // TakeOutScrewdriver already ran the first frame of the glide, so this wait also covers the
    // frame after arrival, on which the ready flag is set.
    Wait(Screwdriver::kWedgeInTime);
    EXPECT_TRUE(driver->readyToOpen);
    EXPECT_TRUE(engine::math::Equals(driver->transform().position(), wedge->endPoint->position()));
    EXPECT_TRUE(engine::math::Equals(driver->transform().rotation(), wedge->endPoint->rotation()));
}

TEST_F(ScrewdriverTest, OneFullDragPassesOnlyTheFirstSectionAndTheNextTwoTouchesOpenAtTouchDown) {
    WedgeIn();
    // A one-frame drag brings the progress to 1 at once, yet a touch passes no more than one
    // section here.
    Drag(Screwdriver::kFullDrag);
    EXPECT_EQ(driver->sectionCount, 1);
    EXPECT_FLOAT_EQ(driver->latestPercent, 1);
    EXPECT_FALSE(LidOpened());

    // A tap has no travel. It passes the second section because the best progress kept from the
    // first drag is already 1.
    touches.Tap(NextFrame(), {300, 600});
    Step(3);
    EXPECT_EQ(driver->sectionCount, 2);
    EXPECT_FALSE(LidOpened());

    touches.Tap(NextFrame(), {300, 600});
    // A single step is enough, which shows that the lid opens on the touch-down frame and does not
    // wait for the finger to lift.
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
    // Each frame adds 1/30 of the full drag, so a third is reached after about 10 of the 30 frames
    // and the rest of the drag is ignored. The tolerance of 0.04 leaves room for one frame more,
    // 0.033.
    EXPECT_EQ(driver->sectionCount, 1);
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
    // lerpPercent keeps the sign of the drag, while the other two values stay at zero, so an
    // upward drag cannot undo or add progress.
    EXPECT_LT(driver->lerpPercent, 0);
    EXPECT_EQ(driver->percentDistance, 0);
    EXPECT_EQ(driver->latestPercent, 0);
    EXPECT_EQ(driver->sectionCount, 0);
}

TEST_F(ScrewdriverTest, WithoutAnEnabledWedgePointItStaysInTheHand) {
    puzzle->Init(OpenLidStepType::Screws);
    TakeOutScrewdriver();
    // Sixty frames, twice as long as the pinned glide takes, so a wedge-in that had started would
    // have ended by now.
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
    // The centres are 0.04 apart and contact reaches to 0.05 + 0.02 = 0.07, so a tip placed on
    // screw 0 also touches screw 1.
    TouchScrew(0);
    Step(3);
    ASSERT_TRUE(driver->canRotate);
    // The screw is moved, not the screwdriver, so the tip leaves screw 1 without ever losing
    // contact with screw 0.
    screws[1]->transform().SetPosition({9, 9, 9});
    Step(3);
    EXPECT_FALSE(driver->canRotate);
    // The two states part here: the screwdriver has stopped turning, but screw 0 still counts as
    // being unscrewed.
    EXPECT_TRUE(screws[0]->beingUnscrewed);
}

// The glide into the gap frame by frame, as it moved when it was pinned.
TEST_F(ScrewdriverTest, TheWedgeInMovesAsPinned) {
    puzzle->Init(OpenLidStepType::WedgeOpen);
    TakeOutScrewdriver();
    testutil::FrameRows rows;
    const auto note = [&] {
        const engine::Vector3 p = driver->transform().position();
        const engine::Quaternion q = driver->transform().rotation();
        rows.push_back({p.x, p.y, p.z, q.x, q.y, q.z, q.w, driver->readyToOpen ? 1.0f : 0.0f});
    };
    // TakeOutScrewdriver ran one frame, so the first row is already 1/30 of the way from (0, 5,
    // 0.3) to the gap at (-2, 0, 0).
    note();
    for (int i = 0; i < 33; ++i) {
        Step(1);
        note();
    }
    // On its nth frame the glide covers n/30 of the remaining distance: x goes to -2/30 = -0.0667,
    // then gains 2/30 of the remaining 1.9333 to reach -0.1956. The factor is 1 on the 30th frame,
    // which makes the arrival exact. The ready flag in the last column turns 1 one frame later,
    // and the remaining rows show that the screwdriver then stays still.
    testutil::ExpectFrames(
        rows, {
                  {-0.0666666701f, 4.83333349f, 0.290000021f, 0.00413356954f, 0.0234426372f,
                   -0.00413356954f, 0.999708116f, 0.0f},
                  {-0.195555568f, 4.51111126f, 0.270666689f, 0.0122644734f, 0.0695552751f,
                   -0.0122644734f, 0.997427344f, 0.0f},
                  {-0.376000047f, 4.05999994f, 0.243600011f, 0.0238687899f, 0.135366619f,
                   -0.0238687899f, 0.990220487f, 0.0f},
                  {-0.59253335f, 3.51866651f, 0.211120009f, 0.0379928611f, 0.215468183f,
                   -0.0379928611f, 0.975031614f, 0.0f},
                  {-0.827111125f, 2.93222213f, 0.175933331f, 0.0533365719f, 0.302486658f,
                   -0.0533365719f, 0.950164318f, 0.0f},
                  {-1.0616889f, 2.34577775f, 0.140746668f, 0.0684944764f, 0.388451427f,
                   -0.0684944764f, 0.916363835f, 0.0f},
                  {-1.2806282f, 1.79842961f, 0.107905775f, 0.0822675079f, 0.466562212f,
                   -0.0822675079f, 0.876803279f, 0.0f},
                  {-1.47246075f, 1.31884837f, 0.0791309029f, 0.0938903242f, 0.532478452f,
                   -0.0938903242f, 0.835964084f, 0.0f},
                  {-1.63072252f, 0.923193812f, 0.055391632f, 0.103080601f, 0.584599078f,
                   -0.103080601f, 0.798118293f, 0.0f},
                  {-1.75381505f, 0.615462542f, 0.0369277522f, 0.109938599f, 0.623492718f,
                   -0.109938599f, 0.766213953f, 0.0f},
                  {-1.84408283f, 0.389792919f, 0.0233875774f, 0.114790276f, 0.65100795f,
                   -0.114790276f, 0.741508722f, 0.0f},
                  {-1.90644968f, 0.233875751f, 0.0140325464f, 0.11804913f, 0.669489801f,
                   -0.11804913f, 0.723817825f, 0.0f},
                  {-1.94698811f, 0.132529587f, 0.00795177557f, 0.120124996f, 0.681262672f,
                   -0.120124996f, 0.712054253f, 0.0f},
                  {-1.97172701f, 0.0706824511f, 0.00424094684f, 0.121375024f, 0.688351929f,
                   -0.121375024f, 0.704775095f, 0.0f},
                  {-1.98586345f, 0.0353412256f, 0.00212047342f, 0.12208353f, 0.692370117f,
                   -0.12208353f, 0.700581789f, 0.0f},
                  {-1.99340296f, 0.0164925717f, 0.000989554217f, 0.122459695f, 0.694503367f,
                   -0.122459695f, 0.698335469f, 0.0f},
                  {-1.99714124f, 0.00714678038f, 0.000428806758f, 0.122645736f, 0.695558488f,
                   -0.122645736f, 0.697219074f, 0.0f},
                  {-1.99885654f, 0.00285871141f, 0.000171522668f, 0.122731f, 0.696042061f,
                   -0.122731f, 0.696706295f, 0.0f},
                  {-1.99958074f, 0.0010481939f, 6.28916241e-05f, 0.122766986f, 0.696246147f,
                   -0.122766986f, 0.696489692f, 0.0f},
                  {-1.99986029f, 0.000349397829f, 2.09638674e-05f, 0.122780874f, 0.696324885f,
                   -0.122780874f, 0.696406066f, 0.0f},
                  {-1.99995804f, 0.000104819279f, 6.28915677e-06f, 0.122785732f, 0.696352482f,
                   -0.122785732f, 0.696376801f, 0.0f},
                  {-1.99998879f, 2.79517844e-05f, 1.67710732e-06f, 0.12278726f, 0.696361125f,
                   -0.12278726f, 0.696367621f, 0.0f},
                  {-1.99999738f, 6.52207746e-06f, 3.91324647e-07f, 0.122787677f, 0.696363509f,
                   -0.122787677f, 0.696364999f, 0.0f},
                  {-1.99999952f, 1.30441367e-06f, 7.82648328e-08f, 0.122787789f, 0.696364105f,
                   -0.122787789f, 0.696364403f, 0.0f},
                  {-1.99999988f, 2.17401862e-07f, 1.30441151e-08f, 0.122787811f, 0.696364284f,
                   -0.122787811f, 0.696364284f, 0.0f},
                  {-2.0f, 2.89868467e-08f, 1.73921144e-09f, 0.122787818f, 0.696364284f, -0.122787818f,
                   0.696364284f, 0.0f},
                  {-2.0f, 2.89867508e-09f, 1.73920545e-10f, 0.122787818f, 0.696364284f, -0.122787818f,
                   0.696364284f, 0.0f},
                  {-2.0f, 1.93243865e-10f, 1.15946419e-11f, 0.122787818f, 0.696364284f, -0.122787818f,
                   0.696364284f, 0.0f},
                  {-2.0f, 6.44138909e-12f, 3.8648338e-13f, 0.122787818f, 0.696364284f, -0.122787818f,
                   0.696364284f, 0.0f},
                  {-2.0f, 0.0f, 0.0f, 0.122787818f, 0.696364284f, -0.122787818f, 0.696364284f, 0.0f},
                  {-2.0f, 0.0f, 0.0f, 0.122787818f, 0.696364284f, -0.122787818f, 0.696364284f, 1.0f},
                  {-2.0f, 0.0f, 0.0f, 0.122787818f, 0.696364284f, -0.122787818f, 0.696364284f, 1.0f},
                  {-2.0f, 0.0f, 0.0f, 0.122787818f, 0.696364284f, -0.122787818f, 0.696364284f, 1.0f},
                  {-2.0f, 0.0f, 0.0f, 0.122787818f, 0.696364284f, -0.122787818f, 0.696364284f, 1.0f},
              });
}
