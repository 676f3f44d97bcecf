/*
 * Copies the sphere's current centre and radius, unscaled, into shape parameters.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

ShapeParams SphereCollider::Describe() const {
    ShapeParams p;
    p.type = ShapeType::Sphere;
    p.center = center;
    p.radius = radius;
    return p;
}

}  // namespace engine
