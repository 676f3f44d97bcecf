/*
 * Moves a searching tool about by its hand and checks its two phases: beeps that come faster as
 * the tip nears the lock, then the pull that opens the lock once the tool's trigger touches it.
 * SlimJimScene builds the lock, the hand, the tool and its tip; a test places the hand, calls
 * Search to make the lock known and put a finger down, then steps frames and reads the recorded
 * haptics. The pull needs GiveTrigger first. From contact on, the tool has left the hand and runs
 * by itself until the lock opens.
 */
#include "game/puzzles/SlimJim.h"

#include <gtest/gtest.h>

#include "DoorPuzzleScene.h"
#include "common/FramePin.h"
#include "engine/base/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/puzzles/DoorLock.h"

using engine::HapticKind;
using engine::Vector3;
using game::DoorLock;
using game::SlimJim;

namespace {

const Vector3 kLockAt{1, 1, 0};

class SlimJimScene : public DoorPuzzleScene {
protected:
    engine::GameObject* hand = nullptr;
    SlimJim* jim = nullptr;
    DoorLock* lock = nullptr;
    int unlocked = 0;

    void SetUp() override {
        DoorPuzzleScene::SetUp();
        // An empty object is enough: the tests only look at whether effects hang under the tip,
        // not at what they show.
        const auto& beep = engine.templates.Add("Beep", [](engine::GameObject&) {});
        auto& lockGo = Create("Lock", kLockAt);
        lockGo.AddComponent<engine::BoxCollider>().size = {0.1f, 0.1f, 0.1f};
        lock = &lockGo.AddComponent<DoorLock>();
        lock->Unlocked = [this] { ++unlocked; };

        // Hand, tool and tip are made at the same point, so placing the hand places the tip. They
        // start far from the lock, so no test begins in contact.
        hand = &Create("Hand", {5, 5, 5});
        auto& tool = Create("SlimJim", {5, 5, 5}, hand);
        jim = &tool.AddComponent<SlimJim>();
        jim->beepVFX = &beep;
        jim->point = &Create("Point", {5, 5, 5}, &tool).transform();
    }
    // The tool with its trigger at the tip, as in the game; the beep cases leave it out so the
    // tip can sit right on the lock.
    void GiveTrigger() {
        // Kinematic and without gravity, so physics reports the contact but does not move the
        // tool; the hand does.
        auto& body = jim->gameObject().AddComponent<engine::Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        auto& tip = jim->gameObject().AddComponent<engine::SphereCollider>();
        tip.isTrigger = true;
        // The lock's box reaches 0.05 from its centre, so along x the two meet when the tool is
        // within 0.1. The tests use both sides of that: at 0.3 the tool searches, at 0.08 it
        // touches.
        tip.radius = 0.05f;
    }
    void Search() {
        // Set directly, so the beeps can be tested without the tool having to learn the lock's
        // position in play.
        jim->doorLockPos = &lock->transform();
        // The finger goes down on the next frame and stays for 600, longer than any test here goes
        // on after it. Where it lands does not place the hand; the tests do that.
        touches.Hold(static_cast<int>(frame()) + 1, {100, 100}, 600);
    }
    std::vector<std::int64_t> Beeps() { return FramesOf(HapticKind::LightImpact); }
};

}  // namespace

// The tip's offset from the lock and the number of frames expected between two beeps.
struct BeepCase {
    const char* name;
    Vector3 tipFromLock;
    int framesApart;
};

class SlimJimBeeps : public SlimJimScene, public testing::WithParamInterface<BeepCase> {};

TEST_P(SlimJimBeeps, ComeAtTheDistanceOverThreeQuartersOfAUnitInThePlaneOfTheDoor) {
    hand->transform().SetPosition(kLockAt + GetParam().tipFromLock);
    Frames(2);
    Search();
    // The scripted touch goes down in this frame, so `pressed` is the frame the first interval is
    // measured from.
    Frames(1);
    const std::int64_t pressed = frame();
    const int apart = GetParam().framesApart;
    // Four whole intervals hold the four beeps compared below; two more frames give slack.
    Frames(4 * apart + 2);
    const std::vector<std::int64_t> beeps = Beeps();
    ASSERT_GE(beeps.size(), 4u);
    // The first beep waits out a whole interval after the touch.
    EXPECT_EQ(beeps[0] - pressed, apart);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_EQ(beeps[i] - beeps[i - 1], apart);
}

// GoogleTest builds the test names from the case names, so those must be unique and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(SlimJim, SlimJimBeeps,
                         testing::Values(BeepCase{"OneSecondAtThreeQuarters", {0.75f, 0, 0}, 60},
                                         BeepCase{"NeverSlowerFurtherAway", {1.2f, 1.6f, 0}, 60},
                                         BeepCase{"HalfASecondAtHalfThat", {0, 0.375f, 0}, 30},
                                         BeepCase{"DepthAloneChangesNothing", {0.375f, 0, 4}, 30},
                                         BeepCase{"OnceAFrameAtTheLock", {0, 0, 0}, 1}),
                         [](const testing::TestParamInfo<BeepCase>& p) { return p.param.name; });

TEST_F(SlimJimScene, StaysSilentUntilTouchedAndUntilTheLockIsKnown) {
    // With the tip right on the lock a beep would be due on each frame, so silence here cannot be
    // a long interval, and 3 frames are enough for the beeps to show later. Without GiveTrigger
    // the tool does not grab the lock.
    hand->transform().SetPosition(kLockAt);
    Frames(30);
    EXPECT_TRUE(Beeps().empty());  // the lock is known but no touch went down

    touches.Hold(static_cast<int>(frame()) + 1, {100, 100}, 60);
    Frames(20);
    EXPECT_TRUE(Beeps().empty());  // touched, but the lock is not known yet
    jim->doorLockPos = &lock->transform();
    Frames(3);
    EXPECT_FALSE(Beeps().empty());
}

TEST_F(SlimJimScene, TouchingTheLockPullsItOpenAfterASnapAndAHalfSecond) {
    GiveTrigger();
    // The effect's root is given a name of its own, which is how the test finds it in the scene
    // once the tool has settled.
    const auto& found = engine.templates.Add(
        "Found", [](engine::GameObject& root) { root.SetName("FoundEffect"); });
    jim->doorLockFoundVFX = &found;
    hand->transform().SetPosition(kLockAt + Vector3{0.3f, 0, 0});
    Frames(2);
    Search();
    // At a distance of 0.3 the interval is 0.4 s, or 24 frames, so at least one beep falls within
    // these 40.
    Frames(40);  // searching: beeps are under way, their effects live under the tip
    ASSERT_FALSE(Beeps().empty());
    ASSERT_GT(jim->point->childCount(), 0);

    // Into the lock from the side, so the tool first touches it off its centre.
    hand->transform().SetPosition(kLockAt + Vector3{0.08f, 0, 0});
    // Stays at -1 if no contact comes within five frames, and the assertion after the loop then
    // ends the test.
    std::int64_t touched = -1;
    for (int i = 0; i < 5 && touched < 0; ++i) {
        Frames(1);
        if (jim->isPulling())
            touched = frame();
    }
    ASSERT_GE(touched, 0);
    const std::size_t beepsAtContact = Beeps().size();
    EXPECT_EQ(FramesOf(HapticKind::HeavyImpact), std::vector<std::int64_t>{touched});
    // With its collider off, the lock cannot be touched a second time during the pull.
    EXPECT_FALSE(lock->GetComponent<engine::BoxCollider>()->enabled());
    // Out of the hand's hierarchy, the tool no longer follows the hand's moves.
    EXPECT_EQ(jim->transform().parent(), nullptr);
    const Vector3 atContact = jim->transform().position();

    Frames(1);  // the beep effects are gone, and the first snap frame does not move it
    EXPECT_EQ(jim->point->childCount(), 0);
    EXPECT_EQ(jim->transform().position(), atContact);
    float gap = engine::math::Distance(atContact, kLockAt);
    // The snap lasts 15 frames. Twelve are checked because the gap has to shrink strictly, which
    // stops being true once the tool has settled.
    for (int i = 0; i < 12; ++i) {
        // The finger moving the hand no longer moves the tool.
        hand->transform().SetPosition(hand->transform().position() + Vector3{0, 0.2f, 0});
        Frames(1);
        const float now = engine::math::Distance(jim->transform().position(), kLockAt);
        EXPECT_LT(now, gap);
        gap = now;
    }
    Frames(4);
    EXPECT_LT(engine::math::Distance(jim->transform().position(), kLockAt), 0.01f);
    EXPECT_NE(scene->Find("FoundEffect"), nullptr);
    EXPECT_EQ(unlocked, 0);

    // 0.25 s of snap, then half a second: the lock opens 45 frames after the touch.
    while (unlocked == 0 && frame() < touched + 60)
        Frames(1);
    EXPECT_EQ(unlocked, 1);
    EXPECT_NEAR(static_cast<double>(frame() - touched), 46.0, 1.0);
    EXPECT_EQ(FramesOf(HapticKind::HeavyImpact).size(), 2u);
    EXPECT_EQ(FramesOf(HapticKind::HeavyImpact).back(), frame());
    EXPECT_EQ(Beeps().size(), beepsAtContact);  // the detector stopped for good

    const Vector3 rest = jim->transform().position();
    Frames(60);
    // The opening happens once, and the tool stays where it is for a further second.
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(jim->transform().position(), rest);
}

TEST_F(SlimJimScene, IgnoresCollidersThatAreNotTheLock) {
    GiveTrigger();
    // Made at the very point where the hand and the tool rest, so the trigger surely overlaps it,
    // while the lock is far away.
    auto& wall = Create("Wall", {5, 5, 5});
    wall.AddComponent<engine::BoxCollider>();
    Frames(3);
    EXPECT_FALSE(jim->isPulling());
    EXPECT_EQ(jim->transform().parent(), &hand->transform());
}

// The snap into the lock frame by frame, as it moved when it was pinned, to the lock's opening.
TEST_F(SlimJimScene, TheSnapIntoTheLockMovesAsPinned) {
    GiveTrigger();
    hand->transform().SetPosition(kLockAt + Vector3{0.3f, 0, 0});
    Frames(2);
    Search();
    Frames(40);
    hand->transform().SetPosition(kLockAt + Vector3{0.08f, 0, 0});
    for (int i = 0; i < 5 && !jim->isPulling(); ++i)
        Frames(1);
    ASSERT_TRUE(jim->isPulling());
    // Each row holds the tool's position and then the count of openings.
    testutil::FrameRows rows;
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        const Vector3 p = jim->transform().position();
        rows.push_back({p.x, p.y, p.z, static_cast<float>(unlocked)});
    }
    // Each frame removes from the gap the share of the 0.25 s that had passed before it. The first
    // frame removes nothing, then 1/15, then 2/15: 0.08 becomes 0.0747, then 0.0647. The last
    // share is 14/15, so a tiny rest stays and the tool does not land exactly on 1. The lock opens
    // in row 45, which is 0.75 s after contact.
    testutil::ExpectFrames(
        rows, {
                  {1.08000004f, 1.0f, 0.0f, 0.0f}, {1.07466674f, 1.0f, 0.0f, 0.0f}, {1.06471121f, 1.0f, 0.0f, 0.0f},
                  {1.05176902f, 1.0f, 0.0f, 0.0f}, {1.03796399f, 1.0f, 0.0f, 0.0f}, {1.02530932f, 1.0f, 0.0f, 0.0f},
                  {1.01518559f, 1.0f, 0.0f, 0.0f}, {1.00809896f, 1.0f, 0.0f, 0.0f}, {1.00377953f, 1.0f, 0.0f, 0.0f},
                  {1.00151181f, 1.0f, 0.0f, 0.0f}, {1.0005039f, 1.0f, 0.0f, 0.0f},  {1.00013435f, 1.0f, 0.0f, 0.0f},
                  {1.00002682f, 1.0f, 0.0f, 0.0f}, {1.00000358f, 1.0f, 0.0f, 0.0f}, {1.00000024f, 1.0f, 0.0f, 0.0f},
                  {1.00000024f, 1.0f, 0.0f, 0.0f}, {1.00000024f, 1.0f, 0.0f, 0.0f}, {1.00000024f, 1.0f, 0.0f, 0.0f},
                  {1.00000024f, 1.0f, 0.0f, 0.0f}, {1.00000024f, 1.0f, 0.0f, 0.0f}, {1.00000024f, 1.0f, 0.0f, 0.0f},
                  {1.00000024f, 1.0f, 0.0f, 0.0f}, {1.00000024f, 1.0f, 0.0f, 0.0f}, {1.00000024f, 1.0f, 0.0f, 0.0f},
                  {1.00000024f, 1.0f, 0.0f, 0.0f}, {1.00000024f, 1.0f, 0.0f, 0.0f}, {1.00000024f, 1.0f, 0.0f, 0.0f},
                  {1.00000024f, 1.0f, 0.0f, 0.0f}, {1.00000024f, 1.0f, 0.0f, 0.0f}, {1.00000024f, 1.0f, 0.0f, 0.0f},
                  {1.00000024f, 1.0f, 0.0f, 0.0f}, {1.00000024f, 1.0f, 0.0f, 0.0f}, {1.00000024f, 1.0f, 0.0f, 0.0f},
                  {1.00000024f, 1.0f, 0.0f, 0.0f}, {1.00000024f, 1.0f, 0.0f, 0.0f}, {1.00000024f, 1.0f, 0.0f, 0.0f},
                  {1.00000024f, 1.0f, 0.0f, 0.0f}, {1.00000024f, 1.0f, 0.0f, 0.0f}, {1.00000024f, 1.0f, 0.0f, 0.0f},
                  {1.00000024f, 1.0f, 0.0f, 0.0f}, {1.00000024f, 1.0f, 0.0f, 0.0f}, {1.00000024f, 1.0f, 0.0f, 0.0f},
                  {1.00000024f, 1.0f, 0.0f, 0.0f}, {1.00000024f, 1.0f, 0.0f, 0.0f}, {1.00000024f, 1.0f, 0.0f, 1.0f},
                  {1.00000024f, 1.0f, 0.0f, 1.0f}, {1.00000024f, 1.0f, 0.0f, 1.0f}, {1.00000024f, 1.0f, 0.0f, 1.0f},
                  {1.00000024f, 1.0f, 0.0f, 1.0f}, {1.00000024f, 1.0f, 0.0f, 1.0f},
              });
}
