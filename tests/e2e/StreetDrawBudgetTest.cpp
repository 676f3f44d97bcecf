#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "engine/platform/Engine.h"
#include "engine/platform/gl/GlRenderer.h"
#include "engine/platform/gl/ScreenshotWriter.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelGroupConfig.h"
#include "game/flow/LevelReferences.h"

namespace fs = std::filesystem;

// The game's street at the portrait window size, the mission car placed and the HUD up: the
// frame keeps to the draw-call budget that holds the frame time on software GL, raises no GL
// error and sets its labels in the font. JOYRIDE_SHOT=FILE.png keeps the frame for a look.
TEST(StreetDrawBudget, TheStreetDrawsInAtMost150CallsWithoutGlErrors) {
    content::GameContent data;
    engine::Engine engine{engine::Engine::Options{}};
    content::Install(engine, data, content::DefaultDataDir());
    engine::SdlPlatform::Options o;  // 540 × 960
    o.offscreen = true;
    o.vsync = false;
    o.maxFrameRate = 0;
    o.fixedDelta = 1.0f / 60;
    o.audio = false;
    o.haptics = false;
    std::unique_ptr<engine::SdlPlatform> window;
    try {
        window = std::make_unique<engine::SdlPlatform>(engine, o);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no GL context under SDL's offscreen driver: " << e.what();
    }
    auto owned = std::make_unique<engine::GlRenderer>(window->gl());
    const engine::GlRenderer& renderer = *owned;
    window->SetRenderer(std::move(owned));
    auto frame = [&] {
        window->PumpEvents(engine);
        engine.Step(window->FrameDelta());
        window->Present(engine);
    };

    engine.scenes.LoadSceneImmediate(content::kStartupScene);
    game::GameManager* gm = nullptr;
    for (int i = 0; i < 600 && !(gm && gm->lvlRefs); ++i) {
        frame();
        gm = engine.scenes.FindObjectOfType<game::GameManager>();
    }
    ASSERT_TRUE(gm && gm->lvlRefs);
    const game::LevelCars mission = gm->cars->GetMission(gm->currentLvl);
    game::GameEvents::Publish(game::GameEvents::CarSelected{
        mission.car1.car, mission, mission.car1.carColorIndex, mission.car1.carReward});
    for (int i = 0; i < 30; ++i)
        frame();
    if (const char* keep = std::getenv("JOYRIDE_SHOT")) {
        window->RequestScreenshot(keep);
        frame();
    }

    const engine::RenderStats& stats = renderer.stats();
    EXPECT_GE(stats.cameras, 1);
    EXPECT_GT(stats.meshInstances, 50) << "the street is drawn";
    EXPECT_LE(stats.drawCalls, 150);
    EXPECT_EQ(stats.glError, static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(renderer.fontError(), "");
    std::printf("street: %d draw calls, %d batches, %d instances, %d culled, %d UI quads\n",
                stats.drawCalls, stats.meshBatches, stats.meshInstances, stats.culled,
                stats.uiQuads);
    game::GameEvents::Dispose();
}
