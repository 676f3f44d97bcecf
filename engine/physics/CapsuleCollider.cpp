/*
 * Packs the capsule's local fields as they are; scale and short heights are not handled here.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

ShapeParams CapsuleCollider::Describe() const {
    ShapeParams p;
    p.type = ShapeType::Capsule;
    p.center = center;
    p.radius = radius;
    p.height = height;
    p.direction = direction;
    return p;
}

}  // namespace engine
