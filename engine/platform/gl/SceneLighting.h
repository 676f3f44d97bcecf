#pragma once

#include <array>

#include "engine/base/Types.h"

namespace engine {

class Camera;
class RenderWorld;

// The light one camera's view is drawn with: the first directional light, the ambient and sky
// colours, fog, and the point lights nearest the camera whose reach is in view.
struct SceneLighting {
    static constexpr int kMaxPointLights = 4;

    Vector3 direction{0, -1, 0};  // the way the sunlight travels
    Vector3 color{0, 0, 0};       // colour times intensity
    Vector3 ambient{0, 0, 0};
    Vector3 sky{0, 0, 0};
    int pointCount = 0;
    std::array<Vector4, kMaxPointLights> pointPositions{};  // position, 1 / range squared
    std::array<Vector3, kMaxPointLights> pointColors{};
    std::array<float, kMaxPointLights> pointRanges{};
    Vector4 fog{0, 0, 0,
                0};  // mode (0 off, 1 linear, 2 exponential, 3 squared), density, start, end
    Vector3 fogColor{0, 0, 0};

    // At most `pointLights` point lights (and never more than kMaxPointLights).
    static SceneLighting Gather(const RenderWorld& world, const Camera& camera, int pointLights);
    // Bit i set when point light i reaches into the box.
    int PointMask(Vector3 min, Vector3 max) const;
};

}  // namespace engine
