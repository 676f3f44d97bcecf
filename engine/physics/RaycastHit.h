#pragma once

#include "engine/base/Types.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query reports trigger colliders.
enum class QueryTriggers { Ignore, Collide };

// One result of a ray or sphere cast. The collider pointer is good until that collider is
// destroyed: use the hit in the frame it was made and keep a Handle if it must last longer.
struct RaycastHit {
    Collider* collider = nullptr;
    // Where the ray, or the cast sphere, touches the collider's surface.
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    // Along the ray from its origin; 0 for a cast that starts inside or touching.
    float distance = 0;

    Transform& transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace engine
