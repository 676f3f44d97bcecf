/*
 * Plays the chip replacement with scripted touches and checks hatch, chips, hints, haptics and
 * events along the way. The fixture builds the socket, hatch, board and both chips by hand; its
 * helpers turn world positions into finger positions and run the frames. A replacement has a fixed
 * order: slide the hatch open, pull the old chip, wait for the new one to rise, drop it on the
 * socket, wait for it to seat, slide the hatch shut. Further tests interrupt that order with a
 * reset, run it under the highjack controller, follow the hint pictures and compare the motion
 * frame by frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "HotwireScene.h"
#include "common/FramePin.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Math.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/core/PrefKeys.h"
#include "game/hotwire/ChipReplacement.h"

using namespace game;
using engine::Vector2;
using engine::Vector3;

namespace {

// Half the hatch's width. Scaled by 4 the hatch is 0.048 across in the world, so when shut it
// covers the socket's 0.04.
constexpr float kHatchHalf = 0.006f;  // in track space
// A world distance along the track is four times the local one: a hatch at local x 0.007 shows as
// 0.028 in the pinned rows.
constexpr float kTrackScale = 4;

// A chip socket facing a camera at the origin, half a metre away, in front of a board that the
// drag rays land on; its hatch slides along world x. The hotwire scene's answer A is the socket.
class ChipReplacementTest : public HotwireScene {
protected:
    engine::ScriptedTouches touches;
    engine::Camera* camera = nullptr;
    ChipReplacement* chip = nullptr;
    engine::GameObject* hatch = nullptr;
    engine::GameObject* socket = nullptr;
    engine::Rigidbody* oldBody = nullptr;
    // Steps in the order they were published. A full replacement leaves {1, 2, 3, 4}; a completed
    // reset adds a 0.
    std::vector<int> hints;
    int changed = 0;
    engine::GameObject* changedBy = nullptr;

    // The base class goes first, because `scene`, `answers` and the events used below come from
    // it.
    void SetUp() override {
        HotwireScene::SetUp();
        engine.haptics.SetBackend(std::make_unique<engine::RecordingHapticsBackend>());
        engine.input.SetScreenSize(600, 1000);
        engine.SetScript(&touches);
        engine::GameObject& cam = scene->CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<engine::Camera>();
        camera->nearClipPlane = 0.01f;

        engine::GameObject& board = scene->CreateGameObject("Board");
        // The board's front face is at z = 0.51, just behind the socket at 0.5, so a drag ray that
        // misses the socket still lands close to the socket's depth.
        board.transform().SetPosition({0, 0, 0.52f});
        board.AddComponent<engine::BoxCollider>().size = {2, 2, 0.02f};

        engine::GameObject& root = *answers[0];
        root.transform().SetPosition({0, 0, 0.5f});
        chip = &root.AddComponent<ChipReplacement>();
        socket = &Child(root, "Socket", {0, 0, 0});
        socket->SetTag("Interactable");
        chip->chipPosCol = &Box(*socket, {0.04f, 0.04f, 0.01f});
        // World z is 0.494. This is also where the new chip has to end up once it is seated.
        engine::GameObject& old = Child(root, "OldChip", {0, 0, -0.006f});
        oldBody = &old.AddComponent<engine::Rigidbody>();
        oldBody->isKinematic = true;
        oldBody->useGravity = false;
        chip->oldChip = &old.transform();
        // Starts at world z 0.53, behind the board's front face, and rises to the entry point at
        // 0.48, in front of it. Its collider stays off until it is up, so it can't be taken early.
        engine::GameObject& fresh = Child(root, "NewChip", {0.15f, 0, 0.03f});
        fresh.SetTag("Interactable");
        chip->newChipCol = &Box(fresh, {0.04f, 0.04f, 0.01f});
        chip->newChipCol->SetEnabled(false);
        chip->newChip = &fresh.transform();
        chip->chipEntryPos = &Child(root, "Entry", {0.15f, 0, -0.02f}).transform();
        engine::GameObject& hint = Child(root, "Hint", {0, 0, 0});
        hint.SetActive(false);
        chip->hintObj = &hint;

        engine::GameObject& track = Child(root, "Track", {0, 0, -0.02f});
        track.transform().SetLocalScale(Vector3(kTrackScale));
        hatch = &Child(track, "Hatch", {0, 0, 0});
        hatch->SetTag("Interactable");
        chip->hatchCol = &Box(*hatch, {2 * kHatchHalf, 2 * kHatchHalf, 0.002f});
        auto& body = hatch->AddComponent<engine::Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        // The centre is at 0.0134 and the near face at 0.0129. The hatch's leading edge starts at
        // 0.006, so the two meet after 0.0069 of travel.
        engine::GameObject& open = Child(track, "Open", {0.0082f + kHatchHalf - 0.0008f, 0, 0});
        chip->openCol = &Box(open, {0.001f, 2 * kHatchHalf, 0.002f});
        chip->openCol->isTrigger = true;
        // Covers -0.0063 to -0.0053, while the shut hatch's trailing edge is at -0.006. The two
        // overlap at rest, so this trigger has to start disabled; once on, it is met when the
        // hatch is within 0.0007 of shut.
        engine::GameObject& close = Child(track, "Close", {-kHatchHalf + 0.0002f, 0, 0});
        chip->closeCol = &Box(close, {0.001f, 2 * kHatchHalf, 0.002f});
        chip->closeCol->isTrigger = true;
        chip->closeCol->SetEnabled(false);
        // Eighty silent samples; the same clip fills all three slots, as no test here tells the
        // sounds apart.
        const auto clip =
            std::make_shared<engine::AudioClip>("Tick", 8000, 1, std::vector<float>(80, 0.0f));
        chip->chipAS = &root.AddComponent<engine::AudioSource>();
        chip->clips = {clip, clip, clip};

        using E = GameEvents;
        // Subscribed before the first frame, so a hint sent at start would be recorded too. The
        // tests expect {1} after the first slide, which means that start must send none.
        E::Receive<E::ChipOBStepIncrease>()
            ->Subscribe([this](const E::ChipOBStepIncrease& m) { hints.push_back(m.step); })
            .Release();
        E::Receive<E::ChangedChip>()
            ->Subscribe([this](const E::ChangedChip& m) {
                ++changed;
                changedBy = m.answerGO.get();
            })
            .Release();
        Step(1);  // Start: start positions, subscriptions
    }
    void TearDown() override {
        // The script is a member of this class and is destroyed before anything the base class
        // holds, so the engine lets go of the pointer here, while both still exist.
        engine.SetScript(nullptr);
        HotwireScene::TearDown();
    }

    // The cast is to a reference, so it throws if the backend is ever another type instead of
    // giving null.
    engine::RecordingHapticsBackend& felt() {
        return dynamic_cast<engine::RecordingHapticsBackend&>(engine.haptics.backend());
    }
    int Felt(engine::HapticKind kind) { return felt().Count(kind); }
    // Touches are keyed by frame number; one scheduled for this frame is seen by the next Step(1).
    int NextFrame() const { return static_cast<int>(engine.time.frameCount()) + 1; }
    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // Where the finger goes so that the raised ray meets `world`.
    Vector2 RaisedFingerFor(Vector3 world) const { return ScreenOf(world) - Vector2(0, 125); }
    float HatchX() const { return hatch->transform().localPosition().x; }

    // The finger comes down at `at`; the player's tap goes to what its ray meets.
    void Press(Vector2 at) {
        // The touch frame runs before the tap is published, so the finger is already down when the
        // chip handles the event. Transforms are synced next, because objects may have moved since
        // the last physics step and the ray has to meet their colliders where they are now.
        touches.Press(NextFrame(), at);
        Step(1);
        engine.physics.SyncTransforms();
        // Triggers are ignored, so the open and close ends of the track can't take the tap. The
        // nearest solid collider decides: the shut hatch at z = 0.48 hides the socket behind it.
        const auto hit =
            engine.physics.Raycast(camera->ScreenPointToRay(at), 20,
                                   engine::LayerMask::Everything(), engine::QueryTriggers::Ignore);
        if (hit && hit->collider->CompareTag("Interactable"))
            GameEvents::Publish(GameEvents::InteractablePressed{&hit->collider->gameObject()});
    }
    // Spreads the move evenly over the frames, starting from where the finger is. A 400 pixel
    // slide over 20 frames goes 20 pixels a frame, or 0.0005 of hatch travel, so the hatch reaches
    // the thin end triggers gradually instead of jumping over them.
    void MoveBy(Vector2 delta, int frames) {
        Vector2 at = engine.input.mousePosition();
        for (int i = 0; i < frames; ++i) {
            at += delta / static_cast<float>(frames);
            touches.MoveTo(NextFrame(), at);
            Step(1);
        }
    }
    void MoveTo(Vector2 at) {
        touches.MoveTo(NextFrame(), at);
        Step(1);
    }
    // The first frame delivers the release and the second runs what it started. That is why the
    // first pinned row after a release is already one step into the motion.
    void Release() {
        touches.Release(NextFrame());
        Step(2);
    }
    // Positive pixels open the hatch and negative ones shut it. At 0.000025 per pixel, 400 pixels
    // ask for 0.01, more than the 0.0069 needed to meet the open trigger. The press aims at the
    // hatch's present position, so it works from either end.
    void SlideHatch(float pixels) {
        Press(ScreenOf(hatch->transform().position()));
        MoveBy({pixels, 0}, 20);
        Step(2);  // the contact shows at the next physics step
        Release();
    }
    void PullOldChip() {
        // Needs an open hatch: its collider is off by then, so the ray goes on to the socket.
        // Letting go at once is enough to start the new chip's rise.
        Press(ScreenOf(socket->transform().position()));
        Release();
    }
    // Needs the rise to be over, since the press has to meet the new chip's collider. The finger
    // rests at the target for two frames before it lifts.
    void CarryNewChipTo(Vector2 fingerAt) {
        Press(ScreenOf(chip->newChip->position()));
        MoveTo(fingerAt);
        MoveTo(fingerAt);
        Release();
    }
    // Stops with the hatch still open and the new chip in place. The caller finishes the job with
    // SlideHatch(-400), which is what reports the change. The extra 0.1 seconds after each wait is
    // six frames of margin.
    void ReplaceUpToSeated() {
        SlideHatch(400);
        PullOldChip();
        Wait(ChipReplacement::kPresentTime + 0.1f);
        CarryNewChipTo(RaisedFingerFor(socket->transform().position()));
        Wait(ChipReplacement::kSeatTime + 0.1f);
    }

private:
    engine::GameObject& Child(engine::GameObject& parent, const char* name, Vector3 at) {
        engine::GameObject& go = scene->CreateGameObject(name, &parent.transform());
        go.transform().SetLocalPosition(at);
        return go;
    }
    static engine::BoxCollider& Box(engine::GameObject& go, Vector3 size) {
        auto& col = go.AddComponent<engine::BoxCollider>();
        col.size = size;
        return col;
    }
};

}  // namespace

TEST_F(ChipReplacementTest, SlidePullDropAndSlideBackReplacesTheChip) {
    // Kept now because the old chip is about to fall away; the new chip is compared with this
    // position at the end.
    const Vector3 oldStart = chip->oldChip->position();
    // Straight up the screen moves nothing, nor does a push past the closed end.
    Press(ScreenOf(hatch->transform().position()));
    EXPECT_EQ(chip->activeObj.get(), &hatch->transform());
    EXPECT_EQ(Felt(engine::HapticKind::LightImpact), 1);
    MoveBy({0, 200}, 10);
    EXPECT_EQ(HatchX(), 0);
    MoveBy({-150, 0}, 10);
    EXPECT_EQ(HatchX(), 0);
    // Sideways it follows the finger at 0.000025 per pixel.
    MoveBy({250, -200}, 10);
    // The finger is 100 pixels right of where it pressed: -150, then +250. The hatch follows that
    // total, 100 * 0.000025 = 0.0025, and not the 250 moved since it was stopped at the closed
    // end.
    EXPECT_NEAR(HatchX(), 100 * ChipReplacement::kTouchScale, 1e-5f);
    MoveBy({600, 0}, 20);
    Step(2);
    // The open trigger may stop the hatch a little before its full travel, so a range is checked
    // here; the exact limit has its own test below.
    EXPECT_GT(HatchX(), 0.8f * ChipReplacement::kHatchTravel);
    EXPECT_LE(HatchX(), ChipReplacement::kHatchTravel);
    // The open end: the hatch stops taking the finger.
    EXPECT_FALSE(chip->hatchCol->enabled());
    EXPECT_FALSE(chip->openCol->enabled());
    EXPECT_EQ(chip->activeObj.get(), nullptr);
    EXPECT_EQ(hints, std::vector<int>({1}));
    EXPECT_EQ(Felt(engine::HapticKind::MediumImpact), 1);
    Release();

    // The old chip comes away with the finger and drops; the new one rises into view.
    Press(ScreenOf(socket->transform().position()));
    EXPECT_TRUE(chip->chipRemoved);
    EXPECT_EQ(Felt(engine::HapticKind::MediumImpact), 2);
    MoveTo(RaisedFingerFor({0.05f, 0, 0.5f}));
    // The ray through (0.05, 0, 0.5) carries on to the board's front at z = 0.51, where x is
    // 0.051; the tolerance of 0.01 allows for that.
    EXPECT_NEAR(chip->oldChip->position().x, 0.05f, 0.01f);
    Release();
    // While held the old chip was kinematic; on release physics takes it over so that it falls.
    EXPECT_FALSE(oldBody->isKinematic);
    // The rise has begun but the chip can't be taken yet; its collider comes on at the entry
    // point.
    EXPECT_FALSE(chip->newChipCol->enabled());
    Wait(ChipReplacement::kPresentTime + 0.05f);
    EXPECT_TRUE(chip->newChipCol->enabled());
    EXPECT_LT(engine::math::Magnitude(chip->newChip->position() - chip->chipEntryPos->position()),
              1e-4f);
    EXPECT_EQ(hints, std::vector<int>({1, 2}));
    // The socket gives up its chip once.
    Press(ScreenOf(socket->transform().position()));
    Release();
    EXPECT_EQ(Felt(engine::HapticKind::MediumImpact), 2);

    // Dropped beside the socket it stays carried; the next touch takes it on.
    CarryNewChipTo(RaisedFingerFor({0.2f, 0.1f, 0.5f}));
    EXPECT_EQ(chip->activeObj.get(), chip->newChip.get());
    EXPECT_FALSE(chip->newChipCol->enabled());
    EXPECT_TRUE(chip->hintObj->activeSelf());
    // Scripts the touch directly instead of calling Press, so no tap event is published. The chip
    // is still the active object and a bare touch has to be enough to carry it on.
    touches.Press(NextFrame(), RaisedFingerFor({0.2f, 0.1f, 0.5f}));
    Step(1);
    MoveTo(RaisedFingerFor(socket->transform().position()));
    Release();
    EXPECT_EQ(chip->activeObj.get(), nullptr);
    EXPECT_FALSE(chip->hintObj->activeSelf());
    Wait(ChipReplacement::kSeatTime + 0.05f);
    EXPECT_LT(engine::math::Magnitude(chip->newChip->position() - oldStart), 1e-4f);
    // Seating turns the hatch and the closed trigger on together, so that the hatch can be slid
    // back and its arrival noticed.
    EXPECT_TRUE(chip->hatchCol->enabled());
    EXPECT_TRUE(chip->closeCol->enabled());
    EXPECT_EQ(hints, std::vector<int>({1, 2, 3}));
    EXPECT_EQ(Felt(engine::HapticKind::MediumImpact), 3);
    // A seated chip doesn't count yet; ChangedChip comes when the hatch is shut.
    EXPECT_EQ(changed, 0);

    // The hatch stands at the open end, so this drags it left until it meets the closed trigger.
    SlideHatch(-400);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(changedBy, &chip->gameObject());
    EXPECT_FALSE(chip->hatchCol->enabled());
    EXPECT_EQ(hints, std::vector<int>({1, 2, 3, 4}));
    EXPECT_EQ(Felt(engine::HapticKind::MediumImpact), 4);
}

TEST_F(ChipReplacementTest, TheHatchNeverPassesItsOpenEnd) {
    // With the trigger off nothing takes the hatch from the finger, so the clamp alone has to stop
    // it. 900 pixels ask for 0.0225; bringing the finger back by 900 makes the total zero and the
    // hatch returns to exactly 0.
    chip->openCol->SetEnabled(false);
    Press(ScreenOf(hatch->transform().position()));
    MoveBy({900, 0}, 30);
    EXPECT_FLOAT_EQ(HatchX(), ChipReplacement::kHatchTravel);
    MoveBy({-900, 0}, 30);
    EXPECT_FLOAT_EQ(HatchX(), 0);
}

struct ResetCase {
    const char* when;
    // Stages build on one another: the test plays every phase up to this one before it resets.
    int stage;  // 0 hatch open, 1 new chip rising, 2 new chip carried, 3 seated
};

// TEST_P needs a fixture that also supplies the parameter; this one adds that to the chip scene
// and nothing else.
class ChipReplacementReset : public ChipReplacementTest,
                             public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ChipReplacementReset, AResetPutsHatchAndBothChipsBackWithinHalfASecond) {
    const Vector3 hatchStart = hatch->transform().position();
    const Vector3 oldStart = chip->oldChip->position();
    const Vector3 newStart = chip->newChip->position();
    SlideHatch(400);
    if (GetParam().stage >= 1) {
        PullOldChip();
        // Twelve frames, well inside the 30 that the rise takes in the pinned rows, so the reset
        // catches the chip on its way.
        Wait(0.2f);
    }
    if (GetParam().stage >= 2) {
        Wait(ChipReplacement::kPresentTime);
        Press(ScreenOf(chip->newChip->position()));
        // Held away from the socket with the finger still down. At stage 2 the reset arrives in
        // the middle of this drag.
        MoveTo(RaisedFingerFor({0.1f, 0.1f, 0.5f}));
    }
    if (GetParam().stage >= 3) {
        MoveTo(RaisedFingerFor(socket->transform().position()));
        Release();
        Wait(ChipReplacement::kSeatTime + 0.1f);
    }
    // Drops the hints of the phases played so far, so that the check below sees just the one the
    // reset sends.
    hints.clear();
    GameEvents::Publish(GameEvents::Reset{});
    // These hold as soon as Publish returns, before any frame has run. The closed trigger matters
    // at stage 3, where seating had turned it on and the hatch is about to slide back to that end.
    EXPECT_TRUE(chip->isResetting);
    EXPECT_EQ(chip->activeObj.get(), nullptr);
    EXPECT_FALSE(chip->closeCol->enabled());
    // Taps are ignored while it slides back.
    Release();
    Press(ScreenOf(hatch->transform().position()));
    EXPECT_EQ(chip->activeObj.get(), nullptr);
    Release();
    Wait(ChipReplacement::kResetTime + 0.05f);
    EXPECT_FALSE(chip->isResetting);
    EXPECT_TRUE(chip->hasReset);
    // Compared with the positions noted before anything was touched, so the result must be the
    // same from every stage.
    EXPECT_LT(engine::math::Magnitude(hatch->transform().position() - hatchStart), 1e-5f);
    EXPECT_LT(engine::math::Magnitude(chip->oldChip->position() - oldStart), 1e-5f);
    // At stages 1 to 3 the old chip was left to physics; it has to be kinematic again or it would
    // fall out of the restored socket.
    EXPECT_TRUE(oldBody->isKinematic);
    EXPECT_LT(engine::math::Magnitude(chip->newChip->position() - newStart), 1e-5f);
    EXPECT_FALSE(chip->newChipCol->enabled());
    EXPECT_TRUE(chip->hatchCol->enabled());
    EXPECT_TRUE(chip->openCol->enabled());
    EXPECT_FALSE(chip->chipRemoved);
    EXPECT_EQ(hints, std::vector<int>({0}));
    // Nothing that was under way finishes over the restored socket.
    Wait(1);
    // A rise still running from before the reset would have ended within that second, lifting the
    // chip and turning its collider on.
    EXPECT_FALSE(chip->newChipCol->enabled());
    EXPECT_LT(engine::math::Magnitude(chip->newChip->position() - newStart), 1e-5f);
    // A reset before the hatch is touched again is ignored.
    GameEvents::Publish(GameEvents::Reset{});
    // The previous reset set hasReset, and no touch on the hatch has followed it.
    EXPECT_FALSE(chip->isResetting);

    // And the whole replacement works again.
    ReplaceUpToSeated();
    SlideHatch(-400);
    EXPECT_EQ(changed, 1);
}

// No name generator is given, so the four cases are numbered 0 to 3 in the test names, in this
// order.
INSTANTIATE_TEST_SUITE_P(Chip, ChipReplacementReset,
                         ::testing::Values(ResetCase{"open", 0}, ResetCase{"rising", 1},
                                           ResetCase{"carried", 2}, ResetCase{"seated", 3}));

TEST_F(ChipReplacementTest, AChipOutOfOrderCostsASecondAndComesOutAgain) {
    using T = HighjackStepType;
    // The second argument is an index into `answers`: the button is answers[1] and the chip socket
    // answers[0]. The button is due first, so starting with the chip is the wrong order.
    box->steps = {Solution(T::PressButton, 1), Solution(T::ReplaceChip, 0)};
    car->alarmTime = 60;
    controller->Init(car, box);
    controller->StartHighJack();
    ReplaceUpToSeated();
    SlideHatch(-400);
    // The finished chip waits in the queue as a single step until the button press follows it.
    ASSERT_EQ(controller->queuedSteps.size(), 1u);
    GameEvents::Publish(GameEvents::HackButtonPressed{0, answers[1]});
    Wait(1.6f);
    EXPECT_EQ(Count("Reset"), 1);
    EXPECT_TRUE(controller->queuedSteps.empty());
    // The Reset reaches the chip as well, and its hatch needs kResetTime to slide home before it
    // can be used again.
    Wait(ChipReplacement::kResetTime + 0.1f);
    EXPECT_FALSE(chip->chipRemoved);
    EXPECT_TRUE(chip->hatchCol->enabled());

    // The same two steps in the right order now finish the box, which also shows that the reset
    // left the chip usable.
    GameEvents::Publish(GameEvents::HackButtonPressed{0, answers[1]});
    ReplaceUpToSeated();
    SlideHatch(-400);
    Wait(2.5f);
    EXPECT_EQ(Count("BoxPhaseFinished"), 1);
}

TEST_F(ChipReplacementTest, TheHintPicturesFollowThePhasesOfTheFirstChipsOnly) {
    auto& overlay = scene->CreateGameObject("ChipHint");
    auto& hint = overlay.AddComponent<ChipOBController>();
    std::vector<engine::GameObject*> pictures;
    // Goes over the addresses of the four slots, so each gets its own hidden picture and
    // pictures[i] is the one expected for step i.
    for (auto* slot : {&hint.step1, &hint.step2, &hint.step3, &hint.step4}) {
        engine::GameObject& p = scene->CreateGameObject("Picture", &overlay.transform());
        p.SetActive(false);
        *slot = &p;
        pictures.push_back(&p);
    }
    Step(1);
    // Gives the index of the visible picture, -1 when none is visible and -2 when several are, so
    // one comparison also proves that the other pictures are hidden.
    const auto shown = [&] {
        int which = -1, count = 0;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            if (pictures[i]->activeSelf()) {
                which = static_cast<int>(i);
                ++count;
            }
        }
        return count > 1 ? -2 : which;
    };
    // Sent by hand, since the chip sends no 0 by itself at the start; the later steps come from
    // playing the replacement.
    GameEvents::Publish(GameEvents::ChipOBStepIncrease{0});
    EXPECT_EQ(shown(), 0);
    SlideHatch(400);
    EXPECT_EQ(shown(), 1);
    PullOldChip();
    Wait(ChipReplacement::kPresentTime + 0.1f);
    EXPECT_EQ(shown(), 2);
    CarryNewChipTo(RaisedFingerFor(socket->transform().position()));
    Wait(ChipReplacement::kSeatTime + 0.1f);
    EXPECT_EQ(shown(), 3);
    // Counted when the chip is seated, before the hatch is shut.
    EXPECT_EQ(ReadPref(engine.prefs(), PrefKeys::ChipsReplaced), 1);
    SlideHatch(-400);
    // Shutting the hatch sends step 4, which has no picture and hides the last one.
    EXPECT_EQ(shown(), -1);

    // The third chip seated finishes the walkthrough for good.
    WritePref(engine.prefs(), PrefKeys::ChipsReplaced, 2);
    // With two chips on record, publishing step 3 does the work of seating a third. The finished
    // flag is then written and the count stays at 2.
    GameEvents::Publish(GameEvents::ChipOBStepIncrease{3});
    EXPECT_EQ(ReadPref(engine.prefs(), PrefKeys::ChipReplacementOB), 1);
    EXPECT_EQ(ReadPref(engine.prefs(), PrefKeys::ChipsReplaced), 2);
}

// Uses the base scene without the chip fixture, so the component has none of its colliders or
// chips set and has to get through start and a Reset like that.
TEST_F(HotwireScene, AFinishedChipWalkthroughSendsNoHintsAndShowsNoPicture) {
    // Written before the components are created, so they find it however early they read it.
    WritePref(engine.prefs(), PrefKeys::ChipReplacementOB, 1);
    auto& socket = scene->CreateGameObject("Socket");
    auto& chip = socket.AddComponent<ChipReplacement>();
    auto& hint = scene->CreateGameObject("ChipHint").AddComponent<ChipOBController>();
    auto& picture = scene->CreateGameObject("Picture");
    picture.SetActive(false);
    hint.step1 = &picture;
    int sent = 0;
    GameEvents::Receive<GameEvents::ChipOBStepIncrease>()->Subscribe([&] { ++sent; }).Release();
    Step(1);
    EXPECT_FALSE(chip.doOb);
    GameEvents::Publish(GameEvents::Reset{});
    Wait(ChipReplacement::kResetTime + 0.1f);
    // Checked before the test publishes a step of its own, which this counter would also pick up.
    EXPECT_EQ(sent, 0);
    GameEvents::Publish(GameEvents::ChipOBStepIncrease{0});
    EXPECT_FALSE(picture.activeSelf());
}

// The new chip's rise, its seating and the hatch's slide back on a reset, frame by frame, as
// they moved when they were pinned: each step a frame after its start with that frame's time,
// clamped onto the end, and one more frame at the end.
TEST_F(ChipReplacementTest, TheRiseTheSeatingAndTheResetMoveAsPinned) {
    testutil::FrameRows rows;
    const auto note = [&] {
        const Vector3 c = chip->newChip->position();
        const Vector3 h = hatch->transform().position();
        // Columns: new chip x, y, z; hatch x, y, z; new chip's collider on; number of hints so
        // far; resetting.
        rows.push_back({c.x, c.y, c.z, h.x, h.y, h.z, chip->newChipCol->enabled() ? 1.0f : 0.0f,
                        static_cast<float>(hints.size()), chip->isResetting ? 1.0f : 0.0f});
    };
    // Opens the hatch to world x 0.028 and starts the rise. The release inside PullOldChip has
    // already run one step of it, so the first row reads 0.5283 and not the start of 0.53.
    SlideHatch(400);
    PullOldChip();
    note();
    // The rise covers 0.05 in 30 steps of about 0.00167. One was taken before the first row, so
    // the chip arrives at 0.48 in row 30, with its collider on and the second hint sent; the last
    // five rows show it at rest.
    for (int i = 0; i < 34; ++i) {
        Step(1);
        note();
    }
    // The seating starts 0.05 above the socket and drops by about 0.00417 a frame, so it lands in
    // the twelfth row. The third hint follows one row later.
    CarryNewChipTo(RaisedFingerFor(socket->transform().position()));
    note();
    for (int i = 0; i < 15; ++i) {
        Step(1);
        note();
    }
    // The row noted at once and the one after the first frame both show the hatch still at 0.028.
    // It then moves 0.028 / 30 a frame. The new chip stays seated meanwhile and jumps back to
    // (0.15, 0, 0.53) in the row where the hatch reaches 0, when the fourth hint comes and the
    // resetting flag clears.
    GameEvents::Publish(GameEvents::Reset{});
    note();
    for (int i = 0; i < 34; ++i) {
        Step(1);
        note();
    }
    // 86 rows: 35 for the rise, 16 for the seating and 35 for the reset. A change to the number of
    // frames a helper runs shifts these rows even if the chip's own motion is the same.
    testutil::ExpectFrames(
        rows, {
                  {0.150000006f, 0.0f, 0.528333306f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.526666641f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.524999976f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.523333311f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.521666646f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.519999981f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.518333316f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.516666651f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.514999986f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.513333321f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.511666656f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.50999999f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.508333325f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.50666666f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.504999995f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.50333333f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.501666665f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.49999997f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.498333305f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.49666664f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.494999975f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.49333331f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.491666645f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.48999998f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.488333315f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.48666665f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.484999955f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.48333329f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.481666625f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 1.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.479999989f, 0.027999999f, 0.0f, 0.479999989f, 1.0f, 2.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.479999989f, 0.027999999f, 0.0f, 0.479999989f, 1.0f, 2.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.479999989f, 0.027999999f, 0.0f, 0.479999989f, 1.0f, 2.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.479999989f, 0.027999999f, 0.0f, 0.479999989f, 1.0f, 2.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.479999989f, 0.027999999f, 0.0f, 0.479999989f, 1.0f, 2.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.479999989f, 0.027999999f, 0.0f, 0.479999989f, 1.0f, 2.0f, 0.0f},
                  {0.0f, 0.0458333343f, 0.494916677f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 2.0f, 0.0f},
                  {0.0f, 0.0416666679f, 0.49483335f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 2.0f, 0.0f},
                  {0.0f, 0.0374999978f, 0.494749993f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 2.0f, 0.0f},
                  {0.0f, 0.0333333313f, 0.494666666f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 2.0f, 0.0f},
                  {0.0f, 0.0291666668f, 0.494583338f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 2.0f, 0.0f},
                  {0.0f, 0.0250000004f, 0.494499981f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 2.0f, 0.0f},
                  {0.0f, 0.020833334f, 0.494416654f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 2.0f, 0.0f},
                  {0.0f, 0.0166666657f, 0.494333327f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 2.0f, 0.0f},
                  {0.0f, 0.0124999993f, 0.49425f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 2.0f, 0.0f},
                  {0.0f, 0.00833333284f, 0.494166642f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 2.0f, 0.0f},
                  {0.0f, 0.00416666642f, 0.494083315f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 2.0f, 0.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 2.0f, 0.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 3.0f, 0.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 3.0f, 0.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 3.0f, 0.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 3.0f, 0.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.027999999f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.0270666648f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.0261333324f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.0251999982f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.0242666658f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.0233333334f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.0223999992f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.021466665f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.0205333326f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.0196000002f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.018666666f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.0177333318f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.0167999994f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.015866667f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.0149333328f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.0139999995f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.0130666653f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.012133332f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.0111999977f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.0102666635f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.00933332928f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.00839999504f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.00746666081f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.00653332658f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.00559999235f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.00466665812f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.00373332389f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.00279998966f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.00186665729f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.0f, 0.0f, 0.493999988f, 0.000933323056f, 0.0f, 0.479999989f, 0.0f, 3.0f, 1.0f},
                  {0.150000006f, 0.0f, 0.529999971f, 0.0f, 0.0f, 0.479999989f, 0.0f, 4.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.529999971f, 0.0f, 0.0f, 0.479999989f, 0.0f, 4.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.529999971f, 0.0f, 0.0f, 0.479999989f, 0.0f, 4.0f, 0.0f},
                  {0.150000006f, 0.0f, 0.529999971f, 0.0f, 0.0f, 0.479999989f, 0.0f, 4.0f, 0.0f},
              });
}
