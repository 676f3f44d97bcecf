#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "engine/platform/Engine.h"
#include "engine/platform/gl/GlRenderer.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/core/GameEvents.h"
#include "game/core/LevelGroupConfig.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelReferences.h"
#include "game/meta/StartScreenController.h"

// The game in an offscreen window with the GL renderer, booted from the start-up scene to the
// street with the first mission's car placed. Skips the test when no GL context opens.
class OffscreenStreet : public ::testing::Test {
protected:
    content::GameContent data;
    engine::Engine engine{engine::Engine::Options{}};
    std::unique_ptr<engine::SdlPlatform> window;
    engine::GlRenderer* renderer = nullptr;
    game::GameManager* gm = nullptr;

    // The offscreen window and its renderer at 60 frames a second; skips the test where the
    // machine has no GL context.
    void OpenWindow(int width, int height) {
        engine::SdlPlatform::Options o = engine::SdlPlatform::Options::Offscreen(width, height);
        o.fixedDelta = 1.0f / 60;
        try {
            window = std::make_unique<engine::SdlPlatform>(engine, o);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no GL context under SDL's offscreen driver: " << e.what();
        }
        auto owned = std::make_unique<engine::GlRenderer>(window->gl());
        renderer = owned.get();
        window->SetRenderer(std::move(owned));
    }

    void Boot(int width, int height) {
        content::Install(engine, data, content::DefaultDataDir());
        OpenWindow(width, height);
        if (IsSkipped())
            return;

        // As a process starts: a first load of the game scene (another test may have loaded one).
        game::GameManager::showHome = true;
        BeforeStart();
        engine.scenes.LoadSceneImmediate(content::kStartupScene);
        for (int i = 0; i < 600 && !(gm && gm->lvlRefs); ++i) {
            Frame();
            gm = engine.scenes.FindObjectOfType<game::GameManager>();
        }
        ASSERT_TRUE(gm && gm->lvlRefs);
        // The tests stage their own mission: the first run's start screen must not go on to
        // open the brief, which would select (and replace) the car placed here.
        if (gm->startScreenController)
            gm->startScreenController->gameObject().SetActive(false);
        const game::LevelCars mission = gm->cars->GetMission(gm->currentLvl);
        game::GameEvents::Publish(game::GameEvents::CarSelected{
            mission.car1.car, mission, mission.car1.carColorIndex, mission.car1.carReward});
    }
    void TearDown() override { game::GameEvents::Dispose(); }
    // Between installing the content and starting: where a test writes the save it starts from.
    virtual void BeforeStart() {}

    void Frame() {
        window->PumpEvents(engine);
        engine.Step(window->FrameDelta());
        window->Present(engine);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
};
