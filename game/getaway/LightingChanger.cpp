/*
 * Copies the preset into the shared render settings on enable and restores nothing later, so the
 * object enabled last wins; with fog off, the previous fog colour, distance and density stay
 * stored.
 */
#include "game/getaway/LightingChanger.h"

#include "engine/platform/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"

namespace game {

void LightingChanger::OnEnable() {
    engine::RenderSettings& settings = engine().render.settings;
    if (skyboxMaterial)
        settings.skybox = skyboxMaterial;
    settings.ambientLight = environmentSourceColor;
    settings.fog = useFog;
    if (useFog) {
        settings.fogColor = fogColor;
        settings.fogEndDistance = fogEndDistance;
        settings.fogDensity = fogDensity;
    }
    if (directionalLight)
        directionalLight->color = directionalLightColor;
}

}  // namespace game
