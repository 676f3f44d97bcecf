/*
 * Checks what a DeviceManager sets on the engine when its scene loads: quality level, render size,
 * frame rate and whether the screen sleeps. Each test builds a Device with a platform, screen and
 * memory, may replace `author` to change the component's fields, then calls Load and reads the
 * results back from the engine and its log.
 */
#include "game/util/DeviceManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/base/LogCapture.h"
#include "engine/platform/Engine.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace game;
using engine::RuntimePlatform;

namespace {

// A start-up scene holding one DeviceManager, built with `author` applied to it, on a device
// of the given platform, screen and memory.
struct Device {
    engine::Engine engine{engine::Engine::Options{}};
    // Declared after the engine because it captures that engine's log, and so is destroyed before
    // it.
    engine::LogCapture log{engine.log};
    // Called while the scene is built, so a test can replace it at any time before Load, and again
    // between two loads.
    std::function<void(DeviceManager&)> author = [](DeviceManager&) {};

    Device(RuntimePlatform platform, int width, int height, int memoryMB) {
        engine.application.platform = platform;
        engine.application.systemMemorySize = memoryMB;
        engine.input.SetScreenSize(width, height);
        // This only registers the builder; the DeviceManager is created in Load, and each further
        // Load runs the builder again.
        engine.scenes.registry().Add(0, "Startup", [this](engine::Scene& s) {
            author(s.CreateGameObject("DeviceManager").AddComponent<DeviceManager>());
        });
    }
    void Load() { engine.scenes.LoadSceneImmediate(0); }
    int level() const { return engine.render.quality.qualityLevel(); }
    engine::Resolution drawn() const { return engine.render.renderSize(); }
};

}  // namespace

TEST(DeviceManager, AndroidAppliesItsRowAndSaysSo) {
    Device d(RuntimePlatform::Android, 1080, 1920, 2000);
    d.Load();
    EXPECT_EQ(d.level(), 4);
    // The row for this phone draws at half size: 1080 / 2 = 540 and 1920 / 2 = 960.
    EXPECT_EQ(d.drawn(), (engine::Resolution{540, 960}));
    for (const char* line :
         {"Setting Quality Level 4", "Current Resolution is 540 x 960",
          "Current Height is 960 Current Width is 540", "Current System Memory: 2000"}) {
        EXPECT_TRUE(d.log.Contains(engine::Log::Level::Debug, line)) << line;
    }
}

TEST(DeviceManager, FullResolutionIsTheScreenItself) {
    Device d(RuntimePlatform::Android, 720, 1280, 1500);
    d.Load();
    EXPECT_EQ(d.level(), 2);
    EXPECT_TRUE(d.log.Contains("Current Resolution is 720 x 1280"));
    EXPECT_TRUE(d.engine.render.quality.fullScreen());
}

TEST(DeviceManager, IosTakesTheDefaultRecord) {
    Device d(RuntimePlatform::IPhone, 1170, 2532, 4000);
    // The record asks for level 3 at half resolution, so 1170 x 2532 is drawn at 585 x 1266.
    d.author = [](DeviceManager& m) { m.defaultIos = {DeviceGeneration::Unknown, 3, true}; };
    d.Load();
    EXPECT_EQ(d.level(), 3);
    EXPECT_EQ(d.drawn(), (engine::Resolution{585, 1266}));
}

TEST(DeviceManager, DesktopPicksNothingAndRunsAtSixty) {
    Device d(RuntimePlatform::Desktop, 540, 960, 16000);
    // A level set beforehand shows that the load leaves it alone, while qualityChosen is still
    // set.
    d.engine.render.quality.SetQualityLevel(2);
    // Zero means 60 on desktop, unlike the 30 it gives on Android in the next test.
    d.author = [](DeviceManager& m) { m.targetFPS = 0; };
    d.Load();
    EXPECT_EQ(d.level(), 2);
    EXPECT_EQ(d.drawn(), (engine::Resolution{540, 960}));
    EXPECT_EQ(d.engine.application.targetFrameRate, 60);
    EXPECT_TRUE(d.engine.application.qualityChosen);
    EXPECT_FALSE(d.log.Contains("Setting Quality Level"));
}

TEST(DeviceManager, FrameRateTargetOfZeroMeansThirty) {
    struct Case {
        int authored, target;
    };
    // A new Device for each case gives each its own engine, so no case sees what an earlier one
    // set.
    for (Case c : std::vector<Case>{{0, 30}, {30, 30}, {45, 45}}) {
        Device d(RuntimePlatform::Android, 720, 1280, 1500);
        d.author = [c](DeviceManager& m) { m.targetFPS = c.authored; };
        d.Load();
        EXPECT_EQ(d.engine.application.targetFrameRate, c.target) << c.authored;
    }
}

TEST(DeviceManager, ScreenStaysAwakeUnlessAuthoredOtherwise) {
    for (bool neverSleep : {true, false}) {
        Device d(RuntimePlatform::Android, 720, 1280, 1500);
        d.author = [neverSleep](DeviceManager& m) { m.screenNeverSleep = neverSleep; };
        d.Load();
        EXPECT_EQ(d.engine.application.screenNeverSleeps, neverSleep);
    }
}

TEST(DeviceManager, SelectionRunsOncePerProcessButTheFrameRateEveryTime) {
    Device d(RuntimePlatform::Android, 1080, 1920, 2000);
    d.Load();
    ASSERT_EQ(d.level(), 4);
    // A second load on what now reads as a small phone keeps the first pick.
    d.engine.input.SetScreenSize(720, 1280);
    // Level 1 differs from the first pick of 4, so restoring that pick would show as well as
    // making a new one.
    d.engine.render.quality.SetQualityLevel(1);
    d.author = [](DeviceManager& m) { m.targetFPS = 45; };
    // The first load logged its own "Setting Quality Level" line, which would otherwise make the
    // check below fail.
    d.log.Clear();
    d.Load();
    EXPECT_EQ(d.level(), 1);
    EXPECT_FALSE(d.log.Contains("Setting Quality Level"));
    EXPECT_EQ(d.engine.application.targetFrameRate, 45);
}
