/*
 * Works out the share of a surface left visible by fog at a given distance, using the curve that
 * the fog mode selects.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Math.h"

namespace engine {

float RenderSettings::FogVisibility(float distance) const {
    if (!fog)
        return 1;
    const float d = std::max(distance, 0.0f);
    switch (fogMode) {
        case FogMode::Linear:
            // An empty or reversed range would divide by zero or invert the ramp, so it becomes a
            // hard step.
            if (fogEndDistance <= fogStartDistance)
                return d < fogStartDistance ? 1.0f : 0.0f;
            return math::Clamp01((fogEndDistance - d) / (fogEndDistance - fogStartDistance));
        case FogMode::Exponential:
            return std::exp(-fogDensity * d);
        case FogMode::ExponentialSquared: {
            const float x = fogDensity * d;
            return std::exp(-x * x);
        }
    }
    return 1;
}

}  // namespace engine
