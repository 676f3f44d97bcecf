/*
 * Opens the game-over panel and presses replay, checking that this closes the event bus and builds
 * the scene a second time.
 */
#include "game/meta/GameOverController.h"

#include <gtest/gtest.h>

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameEvents.h"
#include "game/meta/GameOverView.h"

using namespace game;

namespace {

constexpr float kDt = 1.0f / 60.0f;

}  // namespace

TEST(GameOverController, InitShowsThePanelAndRetryEndsTheBusAndReloadsTheGameScene) {
    engine::Engine engine{engine::Engine::Options{}};
    int builds = 0;
    GameOverView* view = nullptr;
    // Captures by reference because it runs again on the retry; view then points into the new
    // scene, whose panel is hidden again.
    engine.scenes.registry().Add(1, "Game", [&](engine::Scene& s) {
        ++builds;
        // Replay disposes the bus, so each build has to open a new one.
        GameEvents::Init();
        engine::GameObject& root = s.CreateGameObject("GameOver");
        view = &root.AddComponent<GameOverView>();
        view->bg = &s.CreateGameObject("Bg", &root.transform());
        view->bg->AddComponent<engine::CanvasGroup>();
        view->replayBtn =
            &s.CreateGameObject("Replay", &view->bg->transform()).AddComponent<engine::Button>();
        view->bg->SetActive(false);
        s.CreateGameObject("Controller").AddComponent<GameOverController>().view = view;
    });
    engine.scenes.LoadSceneImmediate(1);
    engine.Step(kDt);
    engine.scenes.GetActiveScene()->FindObjectOfType<GameOverController>()->Init();
    ASSERT_TRUE(view->bg->activeSelf());
    EXPECT_EQ(view->bg->GetComponent<engine::CanvasGroup>()->alpha, 1);

    int resets = 0;
    GameEvents::Receive<GameEvents::Reset>()->Subscribe([&] { ++resets; }).Release();
    view->replayBtn->Click();
    EXPECT_FALSE(GameEvents::IsInitialized());
    // The reload waits for the next frame, so the second build is counted only after this step.
    engine.Step(kDt);
    EXPECT_EQ(builds, 2);
    GameEvents::Publish(GameEvents::Reset{});
    // The subscriber belonged to the disposed bus, so a Reset on the new one must not reach it.
    EXPECT_EQ(resets, 0);
    EXPECT_FALSE(view->bg->activeSelf());
    GameEvents::Dispose();
}
