#pragma once

#include "engine/base/Types.h"

namespace engine {

// A half-line in world space; `direction` is normalised by whoever makes the ray.
struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
