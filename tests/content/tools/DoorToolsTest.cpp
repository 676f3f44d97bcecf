/*
 * Tries the door-opening tools on a lock and a window placed in an empty scene. SetUp turns both
 * parts' success callbacks into one counter and creates the hand that a tool is built under. Each
 * test then moves the hand, steps frames and reads the counter, the haptics and the tool's
 * position.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/OneScene.h"
#include "content/models/DoorPuzzleParts.h"
#include "content/tools/DoorTools.h"
#include "engine/base/Math.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/puzzles/Hammer.h"
#include "game/puzzles/SlimJim.h"

using engine::Vector3;

namespace {

// A door standing across X, as on a car's driver side: its window above its lock.
const Vector3 kWindowAt{-0.9f, 1.1f, 0.2f};
const Vector3 kLockAt{-0.9f, 0.8f, -0.3f};

class DoorTools : public ::testing::Test {
protected:
    // A fixed step turns frame counts into time: 90 frames are 1.5 seconds.
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::Engine engine{engine::Engine::Options{}};
    engine::Scene* scene = nullptr;
    engine::ScriptedTouches touches;
    engine::GameObject* hand = nullptr;
    content::DoorPuzzleParts parts;
    // Raised by the lock and the window alike; each test uses one tool, so 1 means that tool
    // succeeded exactly once.
    int opened = 0;

    void SetUp() override {
        scene = &testutil::LoadEmptyScene(engine, 1, "Game");
        engine.SetScript(&touches);
        auto& window = scene->CreateGameObject("DoorWindow");
        window.transform().SetPosition(kWindowAt);
        auto& lock = scene->CreateGameObject("DoorLock");
        lock.transform().SetPosition(kLockAt);
        parts = content::AddDoorPuzzleParts(window, lock);
        parts.lock->Unlocked = [this] { ++opened; };
        parts.window->WindowBroken = [this] { ++opened; };
        hand = &scene->CreateGameObject("ToolsHolder");
        hand->transform().SetPosition({0, 1, -2});
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(kFrame);
    }
    int Felt(engine::HapticKind kind) {
        // The cast is unchecked and relies on an engine with default options using the recording
        // backend.
        return static_cast<engine::RecordingHapticsBackend&>(engine.haptics.backend()).Count(kind);
    }
};

}  // namespace

TEST_F(DoorTools, SlimJimBuiltForTheHandBeepsNearTheLockAndOpensItOnTouch) {
    game::SlimJim& jim = content::BuildSlimJim(hand->transform());
    EXPECT_FALSE(jim.gameObject().activeSelf());  // the tools holder shows it
    EXPECT_EQ(jim.type, game::ToolType::SlimJim);
    jim.gameObject().SetActive(true);
    jim.doorLockPos = &parts.lock->transform();
    Frames(1);
    // The touch is scripted from the frame after the current one, so it starts within the Frames
    // call below.
    touches.Hold(static_cast<int>(engine.time.frameCount()) + 1, {200, 300}, 300);
    hand->transform().SetPosition(kLockAt + Vector3{0, 0.3f, 0});
    Frames(90);
    EXPECT_GE(Felt(engine::HapticKind::LightImpact), 3);
    EXPECT_EQ(opened, 0);

    // The tip on the door's skin, just off the lock's centre.
    hand->transform().SetPosition(kLockAt + Vector3{-0.07f, 0.04f, 0});
    Frames(60);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(parts.lock->GetComponent<engine::Collider>()->enabled());
    // The hand stays about 0.08 from the lock's centre (0.07 across, 0.04 up), yet the tool must
    // end within 0.02 of it.
    EXPECT_LT(engine::math::Distance(jim.transform().position(), kLockAt), 0.02f);
}

TEST_F(DoorTools, HammerSwingMeetsTheGlassWhenTheWindowBreaks) {
    game::Hammer& hammer = content::BuildHammer(hand->transform());
    EXPECT_EQ(hammer.type, game::ToolType::Hammer);
    hammer.gameObject().SetActive(true);
    Frames(1);
    EXPECT_FALSE(parts.window->col->enabled());  // the car arms it
    // This scene has no car, so the test enables the collider itself.
    parts.window->col->SetEnabled(true);

    hand->transform().SetPosition(kWindowAt + Vector3{-0.05f, 0, 0});
    // Taken after the hand has moved but before a frame runs, so the distances below measure the
    // swing and not the move.
    const Vector3 rest = hammer.hammerHitPos->position();
    float farthest = 0;
    int frames = 0;
    // Stops on the frame the glass breaks; the cap of 60 frames, one second, turns a hammer that
    // misses into a failed assertion instead of an endless loop.
    while (opened == 0 && frames < 60) {
        Frames(1);
        ++frames;
        farthest =
            std::max(farthest, engine::math::Distance(hammer.hammerHitPos->position(), rest));
    }
    ASSERT_EQ(opened, 1);
    // 36 frames make exactly 0.6 seconds, and the tolerance allows about three frames either way.
    EXPECT_NEAR(frames * kFrame, 0.6f, 0.05f);
    EXPECT_GT(farthest, 0.1f);  // it swung back first
    // The loop ended on the breaking frame, so this is where the hammer was at impact: back near
    // its starting point.
    EXPECT_LT(engine::math::Distance(hammer.hammerHitPos->position(), rest), 0.05f);
    EXPECT_TRUE(parts.window->isBroken());
    EXPECT_TRUE(parts.window->windowShatterVFX->isPlaying());
}
