#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center`; it scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ShapeParams Describe() const override;
};

}  // namespace engine
