#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center` along local axis `direction` (0 x, 1 y, 2 z): `height` from the
// top of one cap to the other, a sphere when height is below twice the radius. The height
// scales with the object's scale on that axis, the radius with the larger of the other two.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    ShapeParams Describe() const override;
};

}  // namespace engine
