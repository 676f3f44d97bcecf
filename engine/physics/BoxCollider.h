#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box around `center`, `size` long on each local axis; it scales with each axis.
class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};

    ShapeParams Describe() const override;
};

}  // namespace engine
