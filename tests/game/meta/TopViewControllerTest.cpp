#include "game/meta/TopViewController.h"

#include <gtest/gtest.h>

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"

using namespace game;

namespace {

struct TopView : ::testing::Test {
    engine::Engine engine{engine::Engine::Options{}};
    engine::GameObject* bar = nullptr;
    engine::Text* label = nullptr;
    TopViewController* controller = nullptr;

    void SetUp() override {
        GameEvents::Init();
        engine.scenes.registry().Add(0, "Test", [](engine::Scene&) {});
        engine::Scene& scene = engine.scenes.LoadSceneImmediate(0);
        bar = &scene.CreateGameObject("TopBar");
        label = &scene.CreateGameObject("Cash", &bar->transform()).AddComponent<engine::Text>();
        bar->SetActive(false);
        controller = &scene.CreateGameObject("TopView").AddComponent<TopViewController>();
        controller->view = bar;
        controller->cashTxt = label;
    }
    void TearDown() override { GameEvents::Dispose(); }
};

}  // namespace

TEST_F(TopView, TheBarShowsAndHidesOnRequestAndInitWritesTheBalance) {
    controller->Init("-250");
    EXPECT_EQ(label->text, "-250");
    EXPECT_FALSE(bar->activeSelf());
    GameEvents::Publish(GameEvents::ShowTopView{});
    EXPECT_TRUE(bar->activeSelf());
    GameEvents::Publish(GameEvents::HideTopView{});
    EXPECT_FALSE(bar->activeSelf());
}
