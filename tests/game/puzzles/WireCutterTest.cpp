/*
 * Lays a wire cutter across cables and checks the whole course of a cut: the tool leaves the hand
 * and holds still, the cable parts, the tool goes back under the hand and glides into place, and a
 * second after the cut it is free again. Contact alone starts a cut; no test calls the cutter to
 * begin one. The fixture adds the hand and the cutter to the cable scene and notes the time of
 * each cut message. Further contacts made while the cutter is busy wait in a queue, which the
 * later tests fill with two cables or with the same cable twice.
 */
#include "game/puzzles/WireCutter.h"

#include <memory>

#include "common/FramePin.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Math.h"
#include "game/hotwire/CablesScene.h"

using game::WireCutter;

namespace {

// Idle lasts a second, so a cut parts the cable 0.4 s after it starts.
constexpr float kIdleLength = 1;
// Follows from the length of the Idle state, so changing kIdleLength moves the moment of the cut
// and each expectation built on it.
constexpr float kCutAfter = kIdleLength - WireCutter::kCutLead;

engine::AnimatorControllerPtr CutterController() {
    auto c = std::make_shared<engine::AnimatorController>("Cutter");
    c->AddTrigger("Cut");
    // Loops, so the cutter rests here until the trigger is set.
    c->AddState({.name = "Idle", .length = kIdleLength, .loop = true});
    c->AddState({.name = "Cut", .length = 0.8f});
    c->AddTransition("Idle", "Cut", {.conditions = {engine::AnimatorCondition::Trigger("Cut")}});
    // Needs no trigger: the state is left when it has played through, which makes the next queued
    // cut possible from Idle.
    c->AddTransition("Cut", "Idle", {.hasExitTime = true, .exitTime = 1});
    return c;
}

}  // namespace

// The cable loom with a cutter in a hand, parked well away from the cables.
class WireCutterTest : public CablesScene {
protected:
    engine::Transform* hand = nullptr;
    WireCutter* cutter = nullptr;
    engine::BoxCollider* blades = nullptr;
    std::vector<float> cutAt;  // seconds of scaled time

    void SetUp() override {
        CablesScene::SetUp();
        // The puzzle is set up before the cutter exists, so the cables are ready before the blades
        // can touch one.
        puzzle->Init();
        hand = &scene->CreateGameObject("Hand").transform();
        // Two units up, out of reach of the cables, so no cut starts before a test moves the hand.
        hand->SetPosition({0, 2, 1});
        engine::GameObject& tool = scene->CreateGameObject("WireCutter", hand);
        // The tool's resting place in the hand. The tests expect it back at this exact offset, and
        // MoveHandTo allows for it: a hand at z 1.05 puts the tool at z 1.
        tool.transform().SetLocalPosition({0, 0, -0.05f});
        cutter = &tool.AddComponent<WireCutter>();
        cutter->animator = &tool.AddComponent<engine::Animator>(CutterController());
        auto& body = tool.AddComponent<engine::Rigidbody>();
        // The hand and the cutter's own glide move the tool; physics is there only to report which
        // cables the blades touch.
        body.isKinematic = true;
        body.useGravity = false;
        blades = &tool.AddComponent<engine::BoxCollider>();
        blades->isTrigger = true;
        // 0.05 wide, so the blades reach 0.025 to either side and lie over one cable at a time.
        // The test for two cables widens them.
        blades->size = {0.05f, 0.05f, 0.2f};
        // The handler captures the fixture and stores the scaled time of each cut, which lets the
        // tests measure the delay before a cut and the gap between two.
        game::GameEvents::Receive<game::GameEvents::CutCable>()
            ->Subscribe([this] { cutAt.push_back(engine.time.time()); })
            .Release();
        // One frame with the tool parked, so the move a test makes afterwards is a fresh contact.
        Step(1);
    }
    // Lays the blades across the cable(s) at x.
    void MoveHandTo(float x) { hand->SetPosition({x, 0, 1.05f}); }
};

TEST_F(WireCutterTest, ACutStaysPutPartsTheCableThenGlidesBackIntoTheHand) {
    MoveHandTo(-0.2f);
    // Two frames for the contact to be reported and the cut to start. `started` below is read
    // after them, which is why the delay is compared with a tolerance of two frames.
    Step(2);
    ASSERT_TRUE(cutter->isCutting);
    const float started = engine.time.time();
    // Taken out of the hand, the tool stays over the cable while the finger moves on.
    EXPECT_EQ(cutter->transform().parent(), nullptr);
    const engine::Vector3 where = cutter->transform().position();

    hand->SetPosition({-0.2f, 0.6f, 1.05f});  // the finger moves on, clear of the loom
    // Stops 0.05 s short of the cut, and the next wait ends 0.05 s past it, so the cable has to
    // part between the two checks.
    Wait(kCutAfter - 0.05f);
    EXPECT_FALSE(cables[0]->IsSplit);
    EXPECT_TRUE(engine::math::Equals(cutter->transform().position(), where));
    Wait(0.1f);
    ASSERT_TRUE(cables[0]->IsSplit);
    EXPECT_NEAR(cutAt.at(0) - started, kCutAfter, 2 * kFrame);
    // The tool belongs to the hand again as soon as the cable parts. From then on it only has to
    // close the gap to its resting offset, even if the hand goes on moving.
    EXPECT_EQ(cutter->transform().parent(), hand);

    Wait(WireCutter::kReturnTime + 0.05f);
    // Back in place about 0.6 s after the cut, while the cutter is still busy. The half second
    // that follows takes it past the full second, and then it is free.
    EXPECT_TRUE(engine::math::Equals(cutter->transform().localPosition(), {0, 0, -0.05f}));
    EXPECT_TRUE(cutter->isCutting) << "busy for a second after the cut";
    Wait(0.5f);
    EXPECT_FALSE(cutter->isCutting);
}

TEST_F(WireCutterTest, OverACutCableItDoesNothing) {
    // Cut directly, not by the tool. This is the one message that cutsPublished counts below; a
    // second would mean that the cutter had worked on a cable already parted.
    cables[0]->Cut();
    MoveHandTo(-0.2f);
    // Longer than a complete cut with its recovery, so one that started by mistake would have
    // parted the cable and be seen.
    Wait(1.5f);
    EXPECT_FALSE(cutter->isCutting);
    EXPECT_EQ(cutter->transform().parent(), hand);
    EXPECT_EQ(cutsPublished, 1);
    EXPECT_TRUE(cutter->animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(WireCutterTest, OverTwoUncutCablesItCutsThemOneAfterTheOther) {
    // Centred on -0.1, the blades now reach from -0.25 to 0.05. That takes in the first two cables
    // but stops well short of the one at 0.2, which must stay whole.
    blades->size = {0.3f, 0.05f, 0.2f};  // wide enough to lie across two cables
    MoveHandTo(-0.1f);
    Wait(kCutAfter + 0.05f);
    EXPECT_EQ(cutsPublished, 1);
    EXPECT_FALSE(cables[1]->IsSplit) << "queued behind the first";
    // The second cut starts only when the first has recovered, and then needs its own time to
    // close: 1 s and 0.4 s, so the two cables part 1.4 s apart.
    Wait(WireCutter::kRecoverTime + kCutAfter);
    EXPECT_EQ(cutsPublished, 2);
    EXPECT_TRUE(cables[0]->IsSplit);
    EXPECT_TRUE(cables[1]->IsSplit);
    EXPECT_FALSE(cables[2]->IsSplit);
    ASSERT_EQ(cutAt.size(), 2u);
    EXPECT_NEAR(cutAt[1] - cutAt[0], WireCutter::kRecoverTime + kCutAfter, 3 * kFrame);
}

TEST_F(WireCutterTest, TwoCutsQueuedForOneCableCutItOnce) {
    MoveHandTo(0.2f);
    Step(2);
    ASSERT_TRUE(cutter->isCutting);
    // The blades leave the cable and come back before it parts: a second cut is queued.
    auto* cableCollider = cables[2]->GetComponent<engine::BoxCollider>();
    // Switching the cable's collider off and on gives the blades a new contact without moving the
    // hand. All of it happens within 4 frames, well before the cable parts at 0.4 s.
    cableCollider->SetEnabled(false);
    Step(2);
    cableCollider->SetEnabled(true);
    Step(2);
    // About 1.5 s on, the first cut is over and recovered, so being busy now can only come from
    // the queued one.
    Wait(WireCutter::kRecoverTime + kCutAfter + 0.1f);
    EXPECT_TRUE(cutter->isCutting) << "the second cut runs";
    // Long enough for the second cut to close and recover as well. It finds the cable already
    // parted, so it sends no message and gives no second impact, but the tool still returns to the
    // hand and becomes free.
    Wait(WireCutter::kRecoverTime + kCutAfter);
    EXPECT_EQ(cutsPublished, 1);
    EXPECT_EQ(felt->Count(engine::HapticKind::MediumImpact), 1);
    EXPECT_FALSE(cutter->isCutting);
    EXPECT_EQ(cutter->transform().parent(), hand);
}

TEST_F(WireCutterTest, PutAwayInTheMiddleOfACutItIsBackInTheHandAndFree) {
    MoveHandTo(0.2f);
    Step(2);
    ASSERT_TRUE(cutter->isCutting);
    // No frame is stepped between this and the checks, so switching the tool off has to end the
    // cut and return it to the hand at once, not on a later update.
    cutter->gameObject().SetActive(false);
    EXPECT_FALSE(cutter->isCutting);
    EXPECT_EQ(cutter->transform().parent(), hand);
}

// A cut frame by frame, as it moved when it was pinned: still while the blades close, then
// back into the hand, each frame closing the share of the gap the time before it gives, and
// free a second after the cut.
TEST_F(WireCutterTest, TheCutAndTheGlideBackMoveAsPinned) {
    MoveHandTo(-0.2f);
    Step(2);
    ASSERT_TRUE(cutter->isCutting);
    // Lifts the hand by 0.6 while the tool stays behind; this is the gap the glide has to close.
    hand->SetPosition({-0.2f, 0.6f, 1.05f});
    testutil::FrameRows rows;
    // The delay before the cut plus the recovery, in frames, and a few more so that the table ends
    // with rows in which the cutter is free.
    const int frames = static_cast<int>((kCutAfter + WireCutter::kRecoverTime) / kFrame) + 4;
    for (int i = 0; i < frames; ++i) {
        Step(1);
        const engine::Vector3 p = cutter->transform().localPosition();
        // The position is local, so its meaning changes with the parent: world coordinates while
        // the tool is loose, the offset from the hand once it is back. The three flags after it
        // are busy, in the hand and cable parted.
        rows.push_back({p.x, p.y, p.z, cutter->isCutting ? 1.0f : 0.0f,
                        cutter->transform().parent() == hand ? 1.0f : 0.0f,
                        cables[0]->IsSplit ? 1.0f : 0.0f});
    }
    // The jump from y 0 to -0.6 is the change of parent, not a movement. The glide then lasts 30
    // frames, each taking away the share of 0.5 s that had passed before it: nothing at first,
    // then 1/30, 2/30, 3/30, so 0.6 becomes 0.58, 0.5413 and 0.4872. The share reaches the whole
    // at the end, so y lands exactly on 0. The busy flag drops long after that, in the last four
    // rows.
    testutil::ExpectFrames(rows, {
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {-0.200000003f, 0.0f, 0.99999994f, 1.0f, 0.0f, 0.0f},
                                     {0.0f, -0.600000024f, -0.0500000119f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -0.600000024f, -0.0500000119f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -0.580000043f, -0.0500000119f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -0.541333377f, -0.0500000119f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -0.487200022f, -0.0500000119f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -0.422240019f, -0.0500000119f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -0.351866663f, -0.0500000119f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -0.281493336f, -0.0500000082f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -0.215811551f, -0.0500000082f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -0.158261806f, -0.0500000045f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -0.110783264f, -0.0500000045f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -0.0738555044f, -0.0500000045f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -0.0467751548f, -0.0500000045f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -0.0280650929f, -0.0500000045f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -0.0159035511f, -0.0500000045f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -0.00848189369f, -0.0500000045f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -0.00424094684f, -0.0500000045f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -0.00197910843f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -0.000857613515f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -0.000343045336f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -0.000125783248f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -4.19277349e-05f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -1.25783135e-05f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -3.35421464e-06f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -7.82649295e-07f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -1.56529666e-07f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -2.60882302e-08f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -3.47842288e-09f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -3.47841089e-10f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -2.31892838e-11f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, -7.7296676e-13f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 0.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 0.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 0.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, -0.0500000007f, 0.0f, 1.0f, 1.0f},
                                 });
}
