/*
 * Checks that a camera shake moves the camera around its rest position for the given time and then
 * puts it back exactly. A helper component starts the shake from its own Update, and the fixture
 * steps one fixed frame at a time, so frames can be counted. The rest position has to survive a
 * second shake, deactivation and a later move of the camera.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "common/FramePin.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/core/CameraShaker.h"

using namespace game;

namespace {

constexpr float kDt = 1.0f / 60;

// Shakes from inside a frame, as the game's callers do (from Update, handlers or sequences).
struct ShakeCaller : engine::Component {
    CameraShaker* shaker = nullptr;
    float duration = -1.0f;  // < 0: the standard shake
    float amount = 0.0f;
    bool armed = false;

    void Update() override {
        // Fires once for each arming; left armed, it would start the shake anew every frame and
        // the shake would never end.
        if (!armed)
            return;
        armed = false;
        if (duration < 0.0f)
            shaker->Shake();
        else
            shaker->Shake(duration, amount);
    }
};

struct CameraShakerTest : ::testing::Test {
    engine::Engine engine{engine::Engine::Options{}};
    engine::GameObject* camera = nullptr;
    CameraShaker* shaker = nullptr;
    ShakeCaller* caller = nullptr;
    const engine::Vector3 rest{1, 2, 3};

    void SetUp() override {
        engine.scenes.registry().Add(1, "Game", [this](engine::Scene& s) {
            camera = &s.CreateGameObject("Main Camera");
            // Placed before the shaker is added, so the camera is at its rest position from the
            // start.
            camera->transform().SetLocalPosition(rest);
            shaker = &camera->AddComponent<CameraShaker>();
            // Used by a shake with no arguments: 0.1 s, with the camera at most 0.2 away from
            // rest.
            shaker->shakeDuration = 0.1f;
            shaker->shakeVal = 0.2f;
            caller = &s.CreateGameObject("Caller").AddComponent<ShakeCaller>();
            caller->shaker = shaker;
        });
        engine.scenes.LoadSceneImmediate(1);
        // One quiet frame passes first, so shakes begin in a scene that is already running.
        engine.Step(kDt);
    }
    // Steps one frame in whose Update the shake starts.
    void ShakeInFrame(float duration = -1.0f, float amount = 0.0f) {
        caller->duration = duration;
        caller->amount = amount;
        caller->armed = true;
        // When this returns, the camera already shows the first displaced point of the shake.
        engine.Step(kDt);
    }
    engine::Vector3 Position() const { return camera->transform().localPosition(); }
    float Offset(engine::Vector3 from) const { return glm::length(Position() - from); }
};

}  // namespace

TEST_F(CameraShakerTest, DurationZeroDisplacesForExactlyOneFrame) {
    ShakeInFrame(0.0f, 0.5f);
    EXPECT_NE(Position(), rest);
    // The small slack is for float rounding in the added offset and the measured length.
    EXPECT_LE(Offset(rest), 0.5f + 1e-5f);
    // The time passed is now 1/60 s, more than the duration of 0, so the shake ends in this frame.
    engine.Step(kDt);
    EXPECT_EQ(Position(), rest);
    EXPECT_FALSE(shaker->isShaking());
}

TEST_F(CameraShakerTest, StandardShakeMovesWithinItsRadiusEveryFrameThenRests) {
    ShakeInFrame();
    int displacedFrames = 0;
    engine::Vector3 previous = Position();
    // The cap keeps a shake that never ends from hanging the test; the count below then fails
    // instead.
    while (shaker->isShaking() && displacedFrames < 100) {
        EXPECT_LE(Offset(rest), shaker->shakeVal + 1e-5f);
        ++displacedFrames;
        engine.Step(kDt);
        // The step may have ended the shake, and then the camera is at rest rather than at a new
        // point.
        if (shaker->isShaking()) {
            EXPECT_NE(Position(), previous);  // a new point every frame
        }
        previous = Position();
    }
    // Elapsed 0, 1/60, ... up to 0.1 s: six or seven frames, depending on float rounding.
    EXPECT_GE(displacedFrames, 6);
    EXPECT_LE(displacedFrames, 7);
    // Compared exactly: the stored position is put back, not reached by undoing offsets, which
    // could leave rounding behind.
    EXPECT_EQ(Position(), rest);
}

TEST_F(CameraShakerTest, SecondShakeEndsAtTheRestPositionOfTheFirst) {
    ShakeInFrame(0.5f, 0.3f);
    engine.Step(kDt);
    // The second shake has to start while the camera is displaced, or the test would show nothing.
    ASSERT_NE(Position(), rest);
    ShakeInFrame(0.05f, 0.3f);
    // Taking the current position as the start of the second shake would leave the camera off its
    // place for good.
    EXPECT_EQ(shaker->originalPos, rest);
    // Ten frames are about 0.17 s: past the second shake's 0.05 s but well short of the first
    // one's 0.5 s, so rest here also shows that the first no longer runs.
    for (int i = 0; i < 10; ++i)
        engine.Step(kDt);
    EXPECT_EQ(Position(), rest);
}

TEST_F(CameraShakerTest, DeactivatingMidShakeLeavesTheCameraAtRest) {
    ShakeInFrame(1.0f, 0.3f);
    // No frame is stepped before the check, so the camera has to be put back as part of the
    // deactivation itself.
    camera->SetActive(false);
    EXPECT_EQ(Position(), rest);
    EXPECT_FALSE(shaker->isShaking());

    // The next shake starts from where the camera is now.
    camera->SetActive(true);
    camera->transform().SetLocalPosition({4, 5, 6});
    ShakeInFrame(0.0f, 0.1f);
    // The rest position is taken anew when no shake is under way; keeping the old one would pull
    // the camera back to {1, 2, 3}.
    EXPECT_EQ(shaker->originalPos, engine::Vector3(4, 5, 6));
}

// A shake frame by frame, as it moved when it was pinned: displaced in every frame while the
// time before it is at most the duration, then at rest.
TEST_F(CameraShakerTest, AShakeMovesAsPinned) {
    ShakeInFrame(0.1f, 0.2f);
    testutil::FrameRows rows;
    const auto note = [&] {
        const engine::Vector3 p = Position();
        // The last column is 1 while the shake runs, so the rows also pin the frame in which it
        // ends.
        rows.push_back({p.x, p.y, p.z, shaker->isShaking() ? 1.0f : 0.0f});
    };
    // The first row belongs to the frame that started the shake, at time 0; nine more steps make
    // ten rows.
    note();
    for (int i = 0; i < 9; ++i) {
        engine.Step(kDt);
        note();
    }
    // Seven displaced rows, for times 0 to 6/60 s, then three at rest. The first offset is about
    // {0.148, 0.041, 0.068}, a length of 0.17 within the 0.2 allowed. A change in how points are
    // picked, or in how many are picked before these, changes the rows.
    testutil::ExpectFrames(rows, {
                                     {1.14810193f, 2.04067755f, 3.06791878f, 1.0f},
                                     {1.10606325f, 1.94466341f, 2.9513588f, 1.0f},
                                     {1.10367632f, 2.05650043f, 3.04690647f, 1.0f},
                                     {1.0331862f, 2.11654806f, 2.88464665f, 1.0f},
                                     {0.998393714f, 2.11486816f, 3.16171169f, 1.0f},
                                     {1.12762594f, 2.05153513f, 3.07993484f, 1.0f},
                                     {1.04226756f, 2.05822158f, 3.18332076f, 1.0f},
                                     {1.0f, 2.0f, 3.0f, 0.0f},
                                     {1.0f, 2.0f, 3.0f, 0.0f},
                                     {1.0f, 2.0f, 3.0f, 0.0f},
                                 });
}
