#include <gtest/gtest.h>

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/flow/GameLoader.h"
#include "game/flow/SceneField.h"
#include "game/flow/SplashScreen.h"

using namespace game;

namespace {

constexpr float kDt = 0.02f;

struct SplashScreenTest : ::testing::Test {
    engine::Engine engine{engine::Engine::Options{}};
    bool gameBuilt = false;

    void SetUp() override {
        engine.scenes.registry().Add(1, "Game", [this](engine::Scene&) { gameBuilt = true; });
    }
    bool GameActive() const {
        return engine.scenes.GetActiveScene() && engine.scenes.GetActiveScene()->name() == "Game";
    }
    int FramesUntilGame(int max) {
        for (int i = 1; i <= max; ++i) {
            engine.Step(kDt);
            if (GameActive())
                return i;
        }
        return -1;
    }
};

}  // namespace

TEST_F(SplashScreenTest, HoldsTheLoadedGameUntilConsentThenWaitsAndSwitches) {
    SplashScreen* splash = nullptr;
    engine::Slider* bar = nullptr;
    engine.scenes.registry().Add(0, "Startup", [&](engine::Scene& s) {
        engine::GameObject& go = s.CreateGameObject("splash");
        splash = &go.AddComponent<SplashScreen>();  // no dialog: consent never closes by itself
        engine::GameObject& barObject = s.CreateGameObject("bar");
        bar = &barObject.AddComponent<engine::Slider>();
        s.manager().DontDestroyOnLoad(barObject);  // read after the start-up scene is gone
        splash->progressSlider = bar;
    });
    engine.scenes.LoadSceneImmediate(0);
    EXPECT_EQ(FramesUntilGame(300), -1);
    EXPECT_TRUE(gameBuilt);  // loaded in the background, held at 0.9
    EXPECT_FLOAT_EQ(splash->sceneLoad->progress(), 0.9f);
    EXPECT_GT(bar->value(), 0);  // followed the load, but is not full before the switch
    EXPECT_LT(bar->value(), 1);

    splash->activateScene = true;
    // A frame to see the flag, waitTime (2 s), 0.2 s, then the switch-over at the next load
    // stage; each wait may take one frame more as the frame times add up.
    const int frames = FramesUntilGame(300);
    EXPECT_GE(frames, static_cast<int>(2.2f / kDt));
    EXPECT_LE(frames, static_cast<int>(2.2f / kDt) + 5);
    EXPECT_FLOAT_EQ(bar->value(), 1);
}

TEST_F(SplashScreenTest, GameLoaderSwitchesAfterItsWaitAndSaysSo) {
    int loaded = 0;
    engine.scenes.registry().Add(0, "Startup", [&](engine::Scene& s) {
        auto& loader = s.CreateGameObject("loader").AddComponent<GameLoader>();
        loader.waitTime = 1;
        loader.onLoaded = [&] { ++loaded; };
    });
    engine.scenes.LoadSceneImmediate(0);
    const int frames = FramesUntilGame(200);
    EXPECT_EQ(loaded, 1);
    EXPECT_GE(frames, static_cast<int>(1 / kDt));
    EXPECT_LE(frames, static_cast<int>(1 / kDt) + 3);
}

TEST(SceneField, EqualByNameHashedByNameAndReadsAsItsName) {
    const SceneField a{"Game"}, b{"Game"}, c{"Street"};
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a == c);
    EXPECT_EQ(std::hash<SceneField>()(a), std::hash<std::string>()("Game"));
    const std::string& name = a;
    EXPECT_EQ(name, "Game");
}
