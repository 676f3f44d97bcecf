#pragma once

#include <memory>

#include "engine/base/Types.h"
#include "engine/render/Material.h"

namespace engine {

enum class FogMode {
    Linear,              // clear up to fogStartDistance, full at fogEndDistance
    Exponential,         // visibility e^(-density × d)
    ExponentialSquared,  // visibility e^(-(density × d)²)
};

// The lighting environment of what is on screen: ambient light, sky and fog. Lighting presets
// of the scenes write it; the renderer reads it every frame.
struct RenderSettings {
    Color ambientLight{0.4f, 0.4f, 0.45f, 1};
    // What a camera clearing to its sky shows when there is no sky material.
    Color skyColor{0.55f, 0.7f, 0.9f, 1};
    std::shared_ptr<Material> skybox;  // optional
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;

    // How much of a surface `distance` away along the view shows through the fog: 1 clear,
    // 0 all fog colour. Always 1 with fog off.
    float FogVisibility(float distance) const;
};

}  // namespace engine
