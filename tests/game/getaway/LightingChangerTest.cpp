/*
 * Checks that a lighting preset is written into the engine's render settings and onto the sun at
 * the moment its object becomes active. The fixture builds the preset on an inactive object, so a
 * test can still change fields before SetActive(true) applies them. No frame is stepped, so the
 * checks hold only if the work happens inside SetActive.
 */
#include "game/getaway/LightingChanger.h"

#include <gtest/gtest.h>

#include "common/OneScene.h"
#include "engine/platform/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace game;

namespace {

const engine::Color kDusk{0.3f, 0.2f, 0.4f, 1};
const engine::Color kHaze{0.5f, 0.4f, 0.6f, 1};
const engine::Color kSun{1, 0.8f, 0.6f, 1};

struct LightingChangerTest : ::testing::Test {
    engine::Engine engine{engine::Engine::Options{}};
    engine::Scene* scene = nullptr;
    engine::Light* sun = nullptr;
    engine::GameObject* holder = nullptr;
    LightingChanger* preset = nullptr;

    void SetUp() override {
        scene = &testutil::LoadEmptyScene(engine, 1, "Game");
        sun = &scene->CreateGameObject("Sun").AddComponent<engine::Light>();
        holder = &scene->CreateGameObject("Getaway");
        // The object must be inactive before the component is added, or activation would have
        // passed before the fields below were filled in.
        holder->SetActive(false);
        preset = &holder->AddComponent<LightingChanger>();
        preset->environmentSourceColor = kDusk;
        preset->fogColor = kHaze;
        preset->fogDensity = 0.05f;
        preset->fogEndDistance = 120;
        preset->directionalLight = sun;
        preset->directionalLightColor = kSun;
    }
};

}  // namespace

TEST_F(LightingChangerTest, SwitchingTheObjectOnAppliesThePresetEachTime) {
    auto sky = std::make_shared<engine::Material>("NightSky", kHaze);
    preset->skyboxMaterial = sky;
    preset->useFog = true;
    engine::RenderSettings& settings = engine.render.settings;
    // Guards the later equality check: had the ambient light started out as kDusk, that check
    // would prove nothing.
    EXPECT_NE(settings.ambientLight, kDusk);

    holder->SetActive(true);
    EXPECT_EQ(settings.skybox, sky);
    EXPECT_EQ(settings.ambientLight, kDusk);
    EXPECT_TRUE(settings.fog);
    EXPECT_EQ(settings.fogColor, kHaze);
    EXPECT_FLOAT_EQ(settings.fogDensity, 0.05f);
    EXPECT_FLOAT_EQ(settings.fogEndDistance, 120);
    EXPECT_EQ(sun->color, kSun);

    // Spoils one applied value, so the second activation has to write it again rather than rely on
    // the first.
    settings.ambientLight = {0, 0, 0, 1};
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_EQ(settings.ambientLight, kDusk);
}

TEST_F(LightingChangerTest, WithoutFogOrSkyTheFogGoesAndTheSkyStays) {
    auto previous = std::make_shared<engine::Material>("Day", kSun);
    engine::RenderSettings& settings = engine.render.settings;
    settings.skybox = previous;
    // Fog starts on because the expected result is off.
    settings.fog = true;
    holder->SetActive(true);
    EXPECT_FALSE(settings.fog);
    EXPECT_EQ(settings.skybox, previous);
}
