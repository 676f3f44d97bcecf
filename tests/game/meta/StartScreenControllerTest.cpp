/*
 * Checks that the start screen controller's Init hides its view and publishes the show and hide
 * messages for the top bar at once, then reports the closing after a short delay measured in
 * engine frames.
 */
#include "game/meta/StartScreenController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/MessageRecorder.h"
#include "common/OneScene.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameEvents.h"
#include "game/meta/StartScreenView.h"

using namespace game;

namespace {

constexpr float kDt = 1.0f / 60.0f;

}  // namespace

TEST(StartScreenController, LoadsTheTopBarHidesAndClosesAfterATenthOfASecond) {
    engine::Engine engine{engine::Engine::Options{}};
    GameEvents::Init();
    // Recording starts before Init is called, since two of the three messages are published inside
    // that call.
    testutil::MessageRecorder published;
    published.Record<GameEvents::ShowTopView>("ShowTopView");
    published.Record<GameEvents::HideTopView>("HideTopView");
    published.Record<GameEvents::StartScreenClosed>("StartScreenClosed");
    engine::Scene& s = testutil::LoadEmptyScene(engine, 0, "Test");
    auto& view = s.CreateGameObject("StartScreen").AddComponent<StartScreenView>();
    auto& controller = s.CreateGameObject("Controller").AddComponent<StartScreenController>();
    controller.view = &view;
    engine.Step(kDt);

    controller.Init();
    EXPECT_FALSE(view.gameObject().activeSelf());
    EXPECT_EQ(published.names, (std::vector<std::string>{"ShowTopView", "HideTopView"}));
    // Five frames are about 0.083 s, still short of the tenth of a second, so no third message may
    // have arrived.
    for (int i = 0; i < 5; ++i)
        engine.Step(kDt);
    EXPECT_EQ(published.names.size(), 2u);
    // Seven frames make about 0.117 s. Going one frame past the nominal sixth leaves room for
    // rounding in the summed frame times.
    engine.Step(kDt);
    engine.Step(kDt);
    EXPECT_EQ(published.names.back(), "StartScreenClosed");
    GameEvents::Dispose();
}
