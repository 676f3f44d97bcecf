#pragma once

#include <memory>

#include "engine/base/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Light;
class Material;
}  // namespace engine

namespace game {

// A lighting preset for the part of the world its object shows: sky, ambient light, fog and the
// sun's colour, applied each time the object is switched on.
class LightingChanger : public engine::Component {
public:
    // Authored.
    std::shared_ptr<engine::Material> skyboxMaterial;  // optional: the sky stays as it is
    engine::Color environmentSourceColor{0.4f, 0.4f, 0.45f, 1};
    bool useFog = false;
    engine::Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogEndDistance = 300;
    engine::Handle<engine::Light> directionalLight;
    engine::Color directionalLightColor{1, 1, 1, 1};

    void OnEnable() override;
};

}  // namespace game
