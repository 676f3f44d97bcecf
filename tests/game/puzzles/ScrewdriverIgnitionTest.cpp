/*
 * Tests how the screwdriver jams itself into a key hole and is then turned by upward swipes. The
 * fixture builds the key hole with its poses, a screwdriver with a model, sound and effect, and a
 * haptics recorder, and counts effects spawned and ignition steps completed. Jam() starts a motion
 * that plays out over many frames and ends by setting readyForIgnition; swipes count only from
 * then on. Touches are scheduled by frame number before the engine is stepped through those
 * frames. One test checks the jam by its landmarks, and the last one compares each frame with
 * stored values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/FramePin.h"
#include "common/OneScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipBuilder.h"
#include "engine/base/Math.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameEvents.h"
#include "game/puzzles/KeyHole.h"
#include "game/puzzles/Screwdriver.h"

using engine::HapticKind;
using game::Screwdriver;

// The screwdriver's ignition mode: a key hole a metre off, its three poses in a row, and the
// screwdriver in a hand, already shown (as the player hands it over before jamming).
class ScrewdriverIgnitionTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kScreenHeight = 1000;

    engine::Engine engine{engine::Engine::Options{}};
    engine::ScriptedTouches touches;
    // Borrowed view of the recorder; engine.haptics owns it after SetUp, so it must not be deleted
    // here.
    engine::RecordingHapticsBackend* felt = nullptr;
    engine::Scene* scene = nullptr;
    game::KeyHole* keyHole = nullptr;
    engine::Transform* hand = nullptr;
    Screwdriver* driver = nullptr;
    engine::AudioSource* audio = nullptr;
    // Counts how often the jam effect is built from its template. Tests use the change from 0 to 1
    // as the sign that the ram has ended.
    int spawned = 0;
    int turned = 0;

    void SetUp() override {
        game::GameEvents::Init();
        auto backend = std::make_unique<engine::RecordingHapticsBackend>();
        // The raw pointer has to be taken before the move on the next line, which leaves backend
        // null.
        felt = backend.get();
        engine.haptics.SetBackend(std::move(backend));
        engine.input.SetScreenSize(600, kScreenHeight);
        engine.SetScript(&touches);
        scene = &testutil::LoadEmptyScene(engine, 1, "Game");

        engine::GameObject& hole = scene->CreateGameObject("KeyHole");
        hole.transform().SetPosition({1, 1, 1});
        keyHole = &hole.AddComponent<game::KeyHole>();
        // The poses lie on one line along z. With the hole at (1, 1, 1) their world positions are
        // (1, 1, 0.9), (1, 1, 0.96) and (1, 1, 1), so the glide from opening to insert covers 0.06
        // and the ram 0.04. The differing rolls of 0, 30 and 60 degrees let a test tell which pose
        // a rotation came from.
        keyHole->openingPos = &Pose(hole, "Opening", {0, 0, -0.1f}, {0, 0, 0});
        keyHole->insertPos = &Pose(hole, "Insert", {0, 0, -0.04f}, {0, 0, 30});
        keyHole->jamPos = &Pose(hole, "Jam", {0, 0, 0}, {0, 0, 60});

        hand = &scene->CreateGameObject("Hand").transform();
        engine::GameObject& tool = scene->CreateGameObject("Screwdriver", hand);
        tool.transform().SetLocalPosition({0, 0, 0.3f});
        driver = &tool.AddComponent<Screwdriver>();
        engine::GameObject& model = scene->CreateGameObject("Model", &tool.transform());
        // The model has its own tilt below the tool, so turning it in the ignition can be checked
        // apart from the tool's position and rotation.
        model.transform().SetLocalEulerAngles({-20, 0, 0});
        driver->model = &model.transform();
        driver->vfxPos = &tool.transform();
        // The template's build function does nothing but count, so no real effect is needed to see
        // that one was spawned.
        driver->jamVFX = &engine.templates.Add("Jam", [this](engine::GameObject&) { ++spawned; });
        audio = &tool.AddComponent<engine::AudioSource>();
        driver->screwDriverAS = audio;
        // Order matters, because tests find a clip by its index: the jam sound is clips[2]. Half a
        // second of silence is long enough for a clip to be still playing on the frame it starts.
        for (const char* clip : {"Creak", "Pop", "Jam"})
            driver->clips.push_back(engine::ClipBuilder().Silence(0.5f).Build(clip));

        game::GameEvents::Receive<game::GameEvents::IgnitionStepComplete>()
            ->Subscribe([this] { ++turned; })
            .Release();
        Step(1);
    }
    // The handler from SetUp captures this fixture, and GameEvents is reached through static
    // calls, so it is disposed here while the fixture's members still exist.
    void TearDown() override { game::GameEvents::Dispose(); }

    // Adds a child to the parent and returns its transform. Both vectors are local to the parent,
    // and scene must already be set.
    engine::Transform& Pose(engine::GameObject& parent, const char* name, engine::Vector3 at,
                            engine::Vector3 euler) {
        engine::GameObject& go = scene->CreateGameObject(name, &parent.transform());
        go.transform().SetLocalPosition(at);
        go.transform().SetLocalEulerAngles(euler);
        return go.transform();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.Step(kFrame);
    }
    // Rounds to whole frames, so a wait of half a second runs 30 steps.
    void Wait(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    // The touch script works with absolute frame numbers, so this is read just before scheduling.
    // NextFrame() + 2, for instance, is the third step from now.
    int NextFrame() const { return static_cast<int>(engine.time.frameCount()) + 1; }
    // Brings a test to the point where swipes count, without depending on the exact length of the
    // jam.
    void JamAndSettle() {
        driver->Jam();
        // The limit of 180 frames, three seconds at this frame time, turns a jam that never
        // finishes into a failed assertion and not an endless loop.
        for (int i = 0; i < 180 && !driver->readyForIgnition; ++i)
            Step(1);
        ASSERT_TRUE(driver->readyForIgnition);
    }
    // The opposite direction to a lid drag: adding to y moves the finger up the screen, and a
    // negative height moves it down.
    static engine::Vector2 Up(engine::Vector2 from, float viewportHeights) {
        return from + engine::Vector2(0, viewportHeights * kScreenHeight);
    }
};

// Follows a single jam from the call to the ready state. The first glide is checked at its end,
// and the rest is sampled frame by frame because the ram must be seen to speed up, not merely to
// arrive.
TEST_F(ScrewdriverIgnitionTest, JamLeavesTheHandPassesThePosesAndIsRammedHome) {
    driver->Jam();
    // SetUp never hands the key hole to the screwdriver, so a match here means that it found the
    // hole by itself.
    EXPECT_EQ(driver->keyHole.get(), keyHole);
    // Checked before any Step: the screwdriver has left the hand by the time Jam() returns, so
    // later hand movement cannot carry it along.
    EXPECT_EQ(driver->transform().parent(), nullptr);
    // In the pinned rows of the last test the screwdriver reaches the opening on the 15th step
    // after Jam().
    Wait(Screwdriver::kJamMoveTime);
    const engine::Transform& opening = *keyHole->openingPos;
    EXPECT_TRUE(engine::math::Equals(driver->transform().position(), opening.position()));
    EXPECT_TRUE(engine::math::Equals(driver->transform().rotation(), opening.rotation()));
    // After the pause, the same glide onto the insert pose; then the ram, a handful of frames
    // each covering more ground than the last, ending in the jam.
    bool reachedInsert = false;
    std::vector<float> ram;  // distance left to the jam pose, per frame of the ram
    // Ends on the frame that spawns the effect. The cap of 90 frames lets a jam that never lands
    // fail at the assertion below.
    for (int i = 0; i < 90 && spawned == 0; ++i) {
        Step(1);
        const engine::Vector3 at = driver->transform().position();
        // Sampling starts once the insert pose has been reached and left again, which keeps the
        // glides and the pause out of ram. By the pinned rows the distances are about 0.0373,
        // 0.032, 0.024, 0.0133, 0 and 0; the last is the frame that spawns the effect, with no
        // further movement.
        if (engine::math::Equals(at, keyHole->insertPos->position()))
            reachedInsert = true;
        else if (reachedInsert)
            ram.push_back(engine::math::Distance(at, keyHole->jamPos->position()));
    }
    EXPECT_TRUE(reachedInsert);
    ASSERT_EQ(spawned, 1);
    // The comparisons below read the first three samples, so the test must stop here if there are
    // fewer.
    ASSERT_GE(ram.size(), 3u);
    EXPECT_FLOAT_EQ(ram.back(), 0);
    EXPECT_GT(ram[0] - ram[1], 0.0f);
    // With the samples above, the second ram frame covers 0.0053 and the third 0.008. A ram at
    // constant speed would fail this check.
    EXPECT_GT(ram[1] - ram[2], ram[0] - ram[1]) << "accelerating";
    // The ram moves the position alone. The roll stays at the insert pose's 30 degrees and does
    // not go on to the jam pose's 60.
    EXPECT_TRUE(
        engine::math::Equals(driver->transform().rotation(), keyHole->insertPos->rotation()));
    // Haptic, sound and effect are checked on the same frame, since the loop stopped as soon as
    // the effect appeared.
    EXPECT_EQ(felt->played().back().kind, HapticKind::HeavyImpact);
    EXPECT_EQ(audio->clip(), driver->clips[2]);
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_FALSE(driver->readyForIgnition);
    // The flag was still false just above, so the settle is a real delay after the impact. One
    // extra frame is allowed for it to end.
    Wait(Screwdriver::kJamSettleTime + kFrame);
    EXPECT_TRUE(driver->readyForIgnition);
}

// Even when the whole travel arrives in one frame, sections are passed one per frame, so the turn
// completes on the third frame after touch-down.
TEST_F(ScrewdriverIgnitionTest, OneFullSwipeTurnsItOnTheThirdHeldFrame) {
    JamAndSettle();
    const engine::Vector2 from{300, 400};
    const int f = NextFrame();
    touches.Press(f, from);
    // The finger jumps the full distance in one frame and is not lifted, so the later frames bring
    // held time but no new travel.
    touches.MoveTo(f + 1, Up(from, Screwdriver::kFullTwist));
    Step(1);  // touch-down: no travel yet
    EXPECT_EQ(driver->jamSectionCount, 0);
    Step(1);  // the whole swipe at once: one section only
    EXPECT_FLOAT_EQ(driver->latestPercent, 1);
    EXPECT_EQ(driver->jamSectionCount, 1);
    // No new movement is needed for the second section, because the stored best progress is
    // already 1.
    Step(1);
    EXPECT_EQ(driver->jamSectionCount, 2);
    EXPECT_EQ(turned, 0);
    Step(1);
    EXPECT_EQ(turned, 1);
    // Completing the turn clears both the ready flag and the progress.
    EXPECT_FALSE(driver->readyForIgnition);
    EXPECT_EQ(driver->latestPercent, 0);
    // The finger is still down at the top of the swipe here, and this must not turn the ignition a
    // second time.
    Step(3);
    EXPECT_EQ(turned, 1);
}

// A touch belongs to the moment it began: a finger already down when the screwdriver becomes ready
// is ignored, however far it moves later.
TEST_F(ScrewdriverIgnitionTest, ATouchBeganBeforeItWasReadyDoesNotTurnIt) {
    const engine::Vector2 from{300, 400};
    touches.Press(NextFrame(), from);
    Step(1);
    JamAndSettle();
    touches.MoveTo(NextFrame(), Up(from, Screwdriver::kFullTwist));
    Step(5);
    EXPECT_EQ(driver->latestPercent, 0);
    EXPECT_EQ(driver->jamSectionCount, 0);
    // Lifting ends the ignored touch. The next press begins while the screwdriver is ready, so the
    // same swipe now counts.
    touches.Release(NextFrame());
    Step(2);

    touches.Drag(NextFrame(), from, Up(from, Screwdriver::kFullTwist), 1);
    // The drag takes one frame, but three sections at one per frame need a longer touch, so the
    // hold keeps a finger at the swipe's end for four more frames.
    touches.Hold(NextFrame() + 2, Up(from, Screwdriver::kFullTwist), 4);
    Step(8);
    EXPECT_EQ(turned, 1);
}

// Progress is a best value: it never goes below zero for a downward drag, and repeating a swipe of
// the same length does not add to it.
TEST_F(ScrewdriverIgnitionTest, DownwardDragsDoNothingAndShortSwipesKeepTheirBest) {
    JamAndSettle();
    const engine::Vector2 from{300, 400};
    touches.Drag(NextFrame(), from, Up(from, -Screwdriver::kFullTwist), 3);
    Step(6);
    EXPECT_EQ(driver->latestPercent, 0);
    // Three even frames take the progress to 1/6, 1/3 and 1/2. The last two values explain the
    // checks below.
    touches.Drag(NextFrame(), from, Up(from, Screwdriver::kFullTwist * 0.5f), 3);
    Step(6);
    EXPECT_NEAR(driver->latestPercent, 0.5f, 1e-3f);
    // Several frames pass after the drag starts, yet the count stays at 1, so half of the full
    // travel is enough for one section and not for the second.
    EXPECT_EQ(driver->jamSectionCount, 1);
    // Turned toward (-20, 0, -90) by the best progress before the last frame's: a third.
    const engine::Quaternion third =
        engine::math::Slerp(driver->initRot, engine::math::Euler(-20, 0, -90), 1.0f / 3);
    // The model was tilted to (-20, 0, 0) in SetUp, so the whole turn is 90 degrees and a third of
    // it is 30. Using the last frame's half instead would give 45, far outside the half-degree
    // tolerance.
    EXPECT_LT(engine::math::Angle(driver->model->localRotation(), third), 0.5f);
    // The same short swipe again adds nothing.
    touches.Drag(NextFrame(), from, Up(from, Screwdriver::kFullTwist * 0.5f), 3);
    Step(6);
    EXPECT_NEAR(driver->latestPercent, 0.5f, 1e-3f);
    EXPECT_EQ(driver->jamSectionCount, 1);
    EXPECT_EQ(turned, 0);
}

// The jam frame by frame, as it moved when it was pinned: onto the opening, a pause, onto the
// insert pose, the ram and the settle.
TEST_F(ScrewdriverIgnitionTest, TheJamMovesAsPinned) {
    driver->Jam();
    testutil::FrameRows rows;
    const auto note = [&] {
        const engine::Vector3 p = driver->transform().position();
        const engine::Quaternion q = driver->transform().rotation();
        // Each row holds the world position, the rotation quaternion, the effects spawned so far
        // and the ready flag. Writing the last two as numbers pins their timing along with the
        // motion.
        rows.push_back({p.x, p.y, p.z, q.x, q.y, q.z, q.w, static_cast<float>(spawned),
                        driver->readyForIgnition ? 1.0f : 0.0f});
    };
    // Jam() has already made its first move when it returns, so this row is past the start at (0,
    // 0, 0.3). The first Step leaves it in place, which is why the first two rows are equal.
    note();
    // Together with the row above this gives 81 rows. The ready flag is still 0 in the last of
    // them, so the settle goes on beyond the pinned range.
    for (int i = 0; i < 80; ++i) {
        Step(1);
        note();
    }
    // The values can be derived. A glide covers n/15 of the remaining distance on its nth move: x
    // goes from 0 to 1/15 = 0.0667, then gains 2/15 of the remaining 0.9333 to reach 0.1911, and
    // the 15th move lands on the pose. The ram adds n/15 of the full 0.04 gap instead, so z runs
    // 0.9627, 0.968, 0.976, 0.9867, 1.0 in five frames, as 1 + 2 + 3 + 4 + 5 = 15. The effect
    // count becomes 1 one frame later.
    testutil::ExpectFrames(rows,
                           {
                               {0.0666666701f, 0.0666666701f, 0.340000004f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {0.0666666701f, 0.0666666701f, 0.340000004f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {0.191111118f, 0.191111118f, 0.414666653f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {0.352888912f, 0.352888912f, 0.511733294f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {0.525451899f, 0.525451899f, 0.615271091f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {0.683634639f, 0.683634639f, 0.7101807f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {0.810180783f, 0.810180783f, 0.786108434f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {0.898763061f, 0.898763061f, 0.839257836f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {0.952756107f, 0.952756107f, 0.871653676f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {0.981102467f, 0.981102467f, 0.888661444f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {0.993700802f, 0.993700802f, 0.896220446f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {0.998320222f, 0.998320222f, 0.898992121f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {0.999664068f, 0.999664068f, 0.899798393f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {0.999955237f, 0.999955237f, 0.899973094f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {0.99999702f, 0.99999702f, 0.899998188f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.899999976f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.899999976f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.899999976f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.899999976f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.899999976f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.899999976f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.899999976f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.899999976f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.899999976f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.899999976f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.899999976f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.899999976f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.899999976f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.899999976f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.899999976f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.899999976f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.903999984f, 0.0f, 0.0f, 0.0172913056f, 0.999850512f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.911466658f, 0.0f, 0.0f, 0.0496660061f, 0.998765886f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.921173334f, 0.0f, 0.0f, 0.0918264985f, 0.995775104f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.931527078f, 0.0f, 0.0f, 0.136743173f, 0.990606606f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.941018045f, 0.0f, 0.0f, 0.177741736f, 0.984077215f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.948610842f, 0.0f, 0.0f, 0.210346967f, 0.977626801f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.953925788f, 0.0f, 0.0f, 0.233039409f, 0.972467363f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.95716536f, 0.0f, 0.0f, 0.246810272f, 0.969063818f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.958866119f, 0.0f, 0.0f, 0.254020244f, 0.967198968f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.959622025f, 0.0f, 0.0f, 0.257220179f, 0.96635288f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.959899187f, 0.0f, 0.0f, 0.258392751f, 0.966040015f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.959979832f, 0.0f, 0.0f, 0.258733809f, 0.965948761f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.959997296f, 0.0f, 0.0f, 0.258807689f, 0.965928853f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.9599998f, 0.0f, 0.0f, 0.258818328f, 0.965926111f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.959999979f, 0.0f, 0.0f, 0.258819073f, 0.965925932f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.959999979f, 0.0f, 0.0f, 0.258819073f, 0.965925932f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.962666631f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.967999995f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.976000011f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.986666679f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.258819044f, 0.965925813f, 1.0f, 0.0f},
                           });
}
