#include <gtest/gtest.h>

#include "common/OneScene.h"
#include "engine/platform/Engine.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameEvents.h"
#include "game/heist/WorkLamp.h"

using game::GameEvents;

namespace {

struct WorkLampFixture : ::testing::Test {
    engine::Engine engine{engine::Engine::Options{}};
    game::WorkLamp* lamp = nullptr;

    void SetUp() override {
        GameEvents::Init();
        engine::Scene& scene = testutil::LoadEmptyScene(engine, 1, "Game");
        engine::GameObject& go = scene.CreateGameObject("WorkLamp");
        go.SetActive(false);  // awake once its lamp is set, as a template builds it
        auto& light = go.AddComponent<engine::Light>();
        light.type = engine::LightType::Point;
        lamp = &go.AddComponent<game::WorkLamp>();
        lamp->lamp = &light;
        go.SetActive(true);
    }
    void TearDown() override { GameEvents::Dispose(); }
};

}  // namespace

// Dark on the walk, lit from the door to the result; a lost mission puts it out as a won one
// does.
TEST_F(WorkLampFixture, LitFromTheCarToTheResult) {
    EXPECT_FALSE(lamp->lit());
    GameEvents::Publish(GameEvents::ReachedWheel{});
    EXPECT_FALSE(lamp->lit()) << "the wheel is lit by the street";
    GameEvents::Publish(GameEvents::ReachedDoor{});
    EXPECT_TRUE(lamp->lit());
    GameEvents::Publish(GameEvents::ReachedBoxLid{});
    GameEvents::Publish(GameEvents::ReachedCableBox{});
    EXPECT_TRUE(lamp->lit());
    GameEvents::Publish(GameEvents::ReachedIgnition{});
    EXPECT_TRUE(lamp->lit());
    GameEvents::Publish(GameEvents::GameOver{false});
    EXPECT_FALSE(lamp->lit());
}
