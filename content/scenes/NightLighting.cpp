/*
 * Writes the palette's night values into the render settings in place, and puts a directional moon
 * into a scene; applying the settings twice changes nothing more.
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

// Only angles are set, since a directional light shines alike from any position. Each call adds
// another moon, so scenes loaded together need just one.
engine::GameObject& AddMoonlight(engine::Scene& scene) {
    engine::GameObject& moon = scene.CreateGameObject("Moonlight");
    moon.transform().SetLocalEulerAngles(palette::kMoonlightEuler);
    auto& light = moon.AddComponent<engine::Light>();
    light.type = engine::LightType::Directional;
    light.color = palette::kMoonlight;
    light.intensity = palette::kMoonlightIntensity;
    return moon;
}

}  // namespace content
