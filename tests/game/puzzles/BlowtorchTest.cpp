/*
 * Tests cutting a wheel clamp with a blowtorch, from the first contact to the clamp's removal. The
 * fixture builds a clamp, a second box and a torch, moves the flame by setting its position and
 * steps the engine in fixed slices, so contact time is a number of steps. Contact runs down the
 * torch's timer and gives regular pulses of sound, sparks and haptics; at zero the torch announces
 * the cut and the clamp plays out its break on a schedule of its own. Event times are recorded in
 * seconds so that this schedule can be checked against the moment of the cut.
 */
#include "game/puzzles/Blowtorch.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "DoorPuzzleScene.h"
#include "common/FramePin.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/core/GameEvents.h"
#include "game/puzzles/WheelBoot.h"

using engine::HapticKind;
using engine::Vector3;
using game::Blowtorch;
using game::GameEvents;
using game::WheelBoot;

namespace {

// One fixed step per frame, so contact time is counted in whole frames.
constexpr float kStep = 0.02f;
// The torch's timer starts at 4 s, and 4 / 0.02 gives 200 steps.
constexpr int kTorchSteps = 200;  // 4 s of contact

const Vector3 kClampAt{0, 0, 1};
const Vector3 kOtherAt{5, 0, 0};
// High above both colliders, so the flame touches nothing here.
const Vector3 kNowhere{0, 9, 0};

// A clamp with its burn spot, marker and break animation, a box beside it, and a torch held in
// the air: tests put the flame where they want it.
class BlowtorchScene : public DoorPuzzleScene {
protected:
    WheelBoot* boot = nullptr;
    engine::ParticleSystem* burnSpot = nullptr;
    Blowtorch* torch = nullptr;
    engine::AudioSource* cut = nullptr;
    engine::AudioSource* idle = nullptr;
    engine::AudioClipPtr cutClip;
    engine::AudioClipPtr snapClip;
    std::vector<engine::GameObject*> breakEffects;
    int bootBroken = 0;
    // These stay empty until the event comes, so a test can tell "not yet" from a time of zero.
    std::optional<float> finishedAt;  // FinishBlowtorchOB, seconds
    std::optional<float> fixedAt;     // WheelFixed
    std::optional<float> brokenAt;

    void SetUp() override {
        DoorPuzzleScene::SetUp();
        GameEvents::Init();
        GameEvents::Receive<GameEvents::FinishBlowtorchOB>()
            ->Subscribe([this] { finishedAt = engine.time.time(); })
            .Release();
        GameEvents::Receive<GameEvents::WheelFixed>()
            ->Subscribe([this] { fixedAt = engine.time.time(); })
            .Release();

        auto& clamp = Create("Clamp", kClampAt);
        boot = &clamp.AddComponent<WheelBoot>();
        auto& col = clamp.AddComponent<engine::BoxCollider>();
        // A trigger reports contact without pushing back, so the flame can sit right at the
        // clamp's centre.
        col.isTrigger = true;
        col.size = {0.2f, 0.4f, 0.4f};
        boot->col = &col;
        auto controller = std::make_shared<engine::AnimatorController>("Clamp");
        controller->AddState({.name = "Closed", .length = 1, .loop = true});
        controller->AddState({.name = WheelBoot::kBreakState, .length = 1});
        boot->animator = &clamp.AddComponent<engine::Animator>(controller);
        burnSpot = &Create("BurnSpot", kClampAt, &clamp).AddComponent<engine::ParticleSystem>();
        burnSpot->playOnAwake = false;
        boot->burnSpotVFX = burnSpot;
        boot->markerObj = &Create("Marker", kClampAt, &clamp);
        // The template's builder runs for each copy made, so this list shows how many break
        // effects were spawned and where.
        boot->breakVFX = &engine.templates.Add(
            "BreakVFX", [this](engine::GameObject& go) { breakEffects.push_back(&go); });
        boot->BootBroken = [this] {
            ++bootBroken;
            brokenAt = engine.time.time();
        };

        // Five units away from the clamp and just 0.2 wide, so the flame can never touch both at
        // once.
        Create("Other", kOtherAt).AddComponent<engine::BoxCollider>().size = {0.2f, 0.4f, 0.4f};

        auto& tool = Create("Blowtorch", kNowhere);
        torch = &tool.AddComponent<Blowtorch>();
        auto& body = tool.AddComponent<engine::Rigidbody>();
        // Kinematic and free of gravity, so the torch stays exactly where a test puts it and does
        // not fall between steps.
        body.isKinematic = true;
        body.useGravity = false;
        auto& flame = tool.AddComponent<engine::SphereCollider>();
        flame.isTrigger = true;
        flame.radius = 0.02f;
        auto& sparks = Create("Sparks", kNowhere, &tool).AddComponent<engine::ParticleSystem>();
        sparks.playOnAwake = false;
        torch->sparkVFX = &sparks;
        cutClip = engine::ClipBuilder().Tone(engine::Waveform::Noise, 2, 0, 0.5f).Build("Cut");
        snapClip = engine::ClipBuilder().Tone(engine::Waveform::Noise, 1, 0, 2).Build("Snap");
        cut = &tool.AddComponent<engine::AudioSource>();
        // Looping at first, so that a test can see the loop switched off when the snap takes over
        // this source.
        cut->loop = true;
        torch->blowtorchAS = cut;
        idle = &tool.AddComponent<engine::AudioSource>();
        idle->loop = true;
        idle->SetVolume(0.8f);
        // The idle flame shares the cutting clip, so tests tell the two sounds apart by their
        // source and not by their clip.
        idle->SetClip(cutClip);
        torch->blowtorchASIdle = idle;
        // The order counts: the first clip plays while cutting, the second at the moment the clamp
        // is cut.
        torch->clips = {cutClip, snapClip};
        // Built hidden, as in the hand: switching it on is its start.
        tool.SetActive(false);
        Steps(1);
        tool.SetActive(true);
        Steps(1);
    }
    void TearDown() override { GameEvents::Dispose(); }

    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(kStep);
    }
    // This just moves the torch; contacts begin or end in the steps run afterwards.
    void FlameAt(Vector3 at) { torch->transform().SetPosition(at); }
    // The flame on the clamp for `steps` contact steps: the step it arrives brings no contact
    // yet, only the touch, so it is one step more.
    void Torch(int steps) {
        FlameAt(kClampAt);
        Steps(steps + 1);
    }
    // The number of light buzzes so far. Each cutting pulse gives one, so it also serves as a
    // count of pulses.
    std::size_t LightPulses() { return FramesOf(HapticKind::LightImpact).size(); }
};

}  // namespace

// Contact steps of each touch, the flame off the clamp between them.
class BlowtorchCut : public BlowtorchScene,
                     public ::testing::WithParamInterface<std::vector<int>> {};

// Runs once with a single hold of 200 steps and once with 70, 30 and 100. Both must cut at the
// same total, so leaving the clamp neither resets the timer nor runs it down.
TEST_P(BlowtorchCut, FourSecondsOfContactInAllCutTheClamp) {
    ASSERT_FLOAT_EQ(torch->timer, 4);
    const std::vector<int>& holds = GetParam();
    for (std::size_t i = 0; i < holds.size(); ++i) {
        // The last step of contact is held back to see that it is the one that cuts.
        Torch(holds[i] - (i + 1 == holds.size() ? 1 : 0));
        FlameAt(kNowhere);
        Steps(10);
    }
    // 199 contact steps have passed: 199 in one hold, or 70 + 30 + 99 in three. The ten steps in
    // the air after each hold added nothing.
    EXPECT_FALSE(torch->torchingDone);
    EXPECT_FALSE(finishedAt);
    // One step to arrive and one of contact, the two hundredth, which finishes the cut.
    Torch(1);
    EXPECT_TRUE(torch->torchingDone);
    EXPECT_TRUE(finishedAt);
}

INSTANTIATE_TEST_SUITE_P(Touches, BlowtorchCut,
                         ::testing::Values(std::vector<int>{kTorchSteps},
                                           std::vector<int>{70, 30, kTorchSteps - 100}));

TEST_F(BlowtorchScene, CuttingSparksEveryThreeStepsGrowsTheBurnSpotAndBuzzesLight) {
    const Vector3 scale0 = burnSpot->transform().localScale();
    Torch(2);
    // Two contacts make 0.04 s, still short of the first pulse, so there is no sound and no buzz
    // yet.
    EXPECT_FALSE(cut->isPlaying());
    EXPECT_EQ(LightPulses(), 0u);
    Steps(1);
    // 0.06 s of contact: the first pulse.
    EXPECT_TRUE(cut->isPlaying());
    EXPECT_EQ(cut->clip(), cutClip);
    EXPECT_TRUE(torch->sparkVFX->isPlaying());
    EXPECT_TRUE(burnSpot->isPlaying());
    EXPECT_EQ(LightPulses(), 1u);
    EXPECT_NEAR(burnSpot->transform().localScale().x, scale0.x * 1.02f, 1e-5f);
    Steps(30);
    // 33 contact steps at three to a pulse make 11 pulses.
    EXPECT_EQ(LightPulses(), 11u);
    // Eleven growths of 2 percent come to about 1.24 when compounded, well over the bound of 1.2.
    EXPECT_GT(burnSpot->transform().localScale().x, scale0.x * 1.2f);
    // 33 steps of 0.02 s take 0.66 s off the timer and leave 3.34.
    EXPECT_NEAR(torch->timer, 4 - 33 * kStep, 1e-4f);
}

TEST_F(BlowtorchScene, AnyOtherColliderStopsTheCutButEmptyAirLeavesItGoing) {
    // Six contacts end right on the second pulse, so no part of a pulse is left over to bring the
    // next one early.
    Torch(6);
    ASSERT_TRUE(cut->isPlaying());
    // Into the air: nothing stops.
    FlameAt(kNowhere);
    Steps(5);
    EXPECT_TRUE(cut->isPlaying());
    EXPECT_TRUE(torch->sparkVFX->isEmitting());
    // Read after the time in the air, so the check below covers just the contact with the box.
    const float timer = torch->timer;

    FlameAt(kOtherAt);
    // The first step brings the touch and the second a step of contact with the box.
    Steps(2);
    EXPECT_FALSE(cut->isPlaying());
    EXPECT_FALSE(torch->sparkVFX->isEmitting());
    // With this flag cleared, the next pulse on the clamp starts the sound again.
    EXPECT_FALSE(torch->hasPlayedSFX);
    EXPECT_FLOAT_EQ(torch->timer, timer);

    // Back on the clamp the next pulse starts the cutting sound from its beginning.
    Torch(2);
    // Two contacts after the return are again too few for a pulse; the third one brings it.
    EXPECT_FALSE(cut->isPlaying());
    Steps(1);
    EXPECT_TRUE(cut->isPlaying());
    // A playing position under 0.04 s shows a fresh start; a resumed sound would be further in.
    EXPECT_LT(cut->time(), 2 * kStep);
    EXPECT_TRUE(torch->sparkVFX->isPlaying());
}

TEST_F(BlowtorchScene, TheBreakFollowsTheCutOnTimeAndLaterContactsChangeNothing) {
    Torch(kTorchSteps);
    ASSERT_TRUE(finishedAt);
    const float cutAt = *finishedAt;
    EXPECT_FALSE(torch->sparkVFX->isEmitting());
    // The snap replaces the cut, heard once.
    EXPECT_EQ(cut->clip(), snapClip);
    EXPECT_TRUE(cut->isPlaying());
    // The snap plays from the source that was looping the cut, so the loop must be off or it would
    // repeat.
    EXPECT_FALSE(cut->loop);
    EXPECT_TRUE(boot->animator->GetCurrentAnimatorStateInfo(0).IsName(WheelBoot::kBreakState));
    EXPECT_FALSE(burnSpot->gameObject().activeSelf());
    ASSERT_EQ(breakEffects.size(), 1u);
    EXPECT_EQ(breakEffects[0]->transform().position(), kClampAt);
    // The break has begun, but the callback waits: it comes half a second after the cut.
    EXPECT_EQ(bootBroken, 0);
    const float timer = torch->timer;
    const std::size_t pulses = LightPulses();

    // The flame stays on, then touches the box: neither counts any more.
    Steps(20);
    FlameAt(kOtherAt);
    Steps(20);
    EXPECT_FLOAT_EQ(torch->timer, timer);
    EXPECT_EQ(LightPulses(), pulses);
    // Before the cut this box would have stopped the source, as the test above shows. Once the
    // torch is done, its contacts are ignored.
    EXPECT_TRUE(cut->isPlaying());  // the snap, not stopped by the box

    ASSERT_TRUE(brokenAt);
    // 0.5 s is 25 steps, so the clamp broke during the second batch of 20, while the flame was
    // already on the box.
    EXPECT_NEAR(*brokenAt - cutAt, 0.5f, 1e-4f);
    EXPECT_EQ(bootBroken, 1);
    EXPECT_FALSE(boot->markerObj->activeSelf());
    EXPECT_FALSE(boot->col->enabled());
    // One heavy buzz for the whole break, besides the light ones given while cutting.
    EXPECT_EQ(FramesOf(HapticKind::HeavyImpact).size(), 1u);

    Steps(60);
    ASSERT_TRUE(fixedAt);
    // That is one second after the clamp broke. The 60 steps bring the time since the cut to 2 s,
    // so the event is well past.
    EXPECT_NEAR(*fixedAt - cutAt, 1.5f, 1e-4f);
    // The clamp goes 3 s after it broke.
    while (engine.time.time() < *brokenAt + 3 - kStep / 2) {
        // Checked before every step, so the clamp must still be there right up to the end of the 3
        // s. The half step taken off the limit keeps rounding in the clock from adding a turn to
        // the loop.
        ASSERT_TRUE(boot->gameObject().activeSelf());
        Steps(1);
    }
    // One more step gives the clamp the frame in which it is switched off.
    Steps(1);
    EXPECT_FALSE(boot->gameObject().activeSelf());
}

TEST_F(BlowtorchScene, TheIdleFlameStartsAfterPointEightSecondsAndFadesOutOverOneOnceCut) {
    // Switched on two steps ago.
    Steps(36);
    // 36 steps make 0.72 s and six more 0.84 s. With the step SetUp ran after switching the torch
    // on, these are 0.74 and 0.86 s, on either side of 0.8.
    EXPECT_FALSE(idle->isPlaying());
    Steps(6);
    EXPECT_TRUE(idle->isPlaying());
    EXPECT_FLOAT_EQ(idle->volume(), 0.8f);

    Torch(kTorchSteps);
    Steps(20);
    EXPECT_GT(idle->volume(), 0);
    EXPECT_LT(idle->volume(), 0.8f);
    // These bring the fade to 50 steps after the cut, the first at which the volume is truly zero.
    // One step earlier it is about 1.2e-27, which a float comparison with 0 would still reject.
    Steps(30);
    EXPECT_FLOAT_EQ(idle->volume(), 0);
}

// The idle flame's fade once cut, step by step, as it moved when it was pinned: each step
// closes the share of the way to silence that the time so far gives.
TEST_F(BlowtorchScene, TheIdleFadeMovesAsPinned) {
    // Enough steps for the idle flame to be playing at its full volume of 0.8 before the cut
    // starts the fade.
    Steps(42);
    Torch(kTorchSteps);
    testutil::FrameRows rows;
    // The fade reaches zero at the fiftieth row; the rest show that it stays there and does not
    // swing below or come back.
    for (int i = 0; i < 56; ++i) {
        Steps(1);
        rows.push_back({idle->volume()});
    }
    // Each row is the one before times 1 - t, with t growing by 0.02 a step. The first is 0.8 *
    // 0.98 * 0.96 = 0.75264, as the cut's own step already took its share, and the next is that
    // times 0.94, or 0.70748. In row 49 t falls just short of 1 through rounding, which leaves a
    // tiny rest before the zeros. A change in step length or in the order of updates would shift
    // the whole table.
    testutil::ExpectFrames(rows, {
                                     {0.752640009f},
                                     {0.707481623f},
                                     {0.650883079f},
                                     {0.585794806f},
                                     {0.515499413f},
                                     {0.443329513f},
                                     {0.372396797f},
                                     {0.305365384f},
                                     {0.244292319f},
                                     {0.190548018f},
                                     {0.144816503f},
                                     {0.107164219f},
                                     {0.0771582425f},
                                     {0.0540107712f},
                                     {0.0367273241f},
                                     {0.0242400337f},
                                     {0.0155136213f},
                                     {0.00961844437f},
                                     {0.00577106606f},
                                     {0.00334721804f},
                                     {0.00187444186f},
                                     {0.00101219839f},
                                     {0.000526343123f},
                                     {0.000263171532f},
                                     {0.000126322324f},
                                     {5.81082641e-05f},
                                     {2.5567635e-05f},
                                     {1.07384076e-05f},
                                     {4.2953634e-06f},
                                     {1.63223831e-06f},
                                     {5.87605882e-07f},
                                     {1.99786058e-07f},
                                     {6.39315658e-08f},
                                     {1.91794776e-08f},
                                     {5.37025624e-09f},
                                     {1.39626755e-09f},
                                     {3.351045e-10f},
                                     {7.37230554e-11f},
                                     {1.47446291e-11f},
                                     {2.65403671e-12f},
                                     {4.24646646e-13f},
                                     {5.9450654e-14f},
                                     {7.13409773e-15f},
                                     {7.13412229e-16f},
                                     {5.70732388e-17f},
                                     {3.42441524e-18f},
                                     {1.36978008e-19f},
                                     {2.73960926e-21f},
                                     {1.21169035e-27f},
                                     {0.0f},
                                     {0.0f},
                                     {0.0f},
                                     {0.0f},
                                     {0.0f},
                                     {0.0f},
                                     {0.0f},
                                 });
}
