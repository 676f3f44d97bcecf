/*
 * Puts the night into a scene in two independent steps, one writing sky, ambient light and fog
 * into the render settings, the other adding a directional light, both with values from the
 * palette. A separate list names the mesh looks to make ahead, and it has to agree with the fog
 * the first step turns on.
 */
#include "content/scenes/NightLighting.h"

#include "content/Palette.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace content {

void ApplyNightLighting(engine::RenderSettings& settings) {
    settings.skyColor = palette::kSky;
    settings.skybox = nullptr;
    settings.ambientLight = palette::kAmbient;
    settings.fog = true;
    settings.fogColor = palette::kFog;
    settings.fogMode = engine::FogMode::ExponentialSquared;
    settings.fogDensity = palette::kFogDensity;
}

std::vector<engine::MeshLook> NightLooks() {
    // In the fog ApplyNightLighting sets.
    using engine::RenderMode;
    // All six entries carry the fog flag to match ApplyNightLighting; if fog were switched off
    // there, this list would have to change with it.
    return {
        {.pointLights = 0, .fog = true},
        {.pointLights = 0, .specular = true, .fog = true},
        {.pointLights = 2, .specular = true, .fog = true},
        {.pointLights = 4, .specular = true, .fog = true},
        {.pointLights = 4, .specular = true, .vertexLit = true, .fog = true},
        {.pointLights = 0, .mode = RenderMode::Additive, .fog = true},
    };
}

engine::GameObject& AddMoonlight(engine::Scene& scene) {
    engine::GameObject& moon = scene.CreateGameObject("Moonlight");
    // A directional light shines by its rotation alone, so the object needs no position.
    moon.transform().SetLocalEulerAngles(palette::kMoonlightEuler);
    auto& light = moon.AddComponent<engine::Light>();
    light.type = engine::LightType::Directional;
    light.color = palette::kMoonlight;
    light.intensity = palette::kMoonlightIntensity;
    return moon;
}

}  // namespace content
