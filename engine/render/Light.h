#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Component.h"

namespace engine {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

// A light source. A directional light shines along its transform's forward; a point light
// shines from its position and fades out at `range`.
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;  // point lights only
    LightShadows shadows = LightShadows::None;

    // The direction the light travels (a directional light's rays).
    Vector3 direction() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
