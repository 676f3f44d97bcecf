/*
 * Packs the box's local fields, unscaled, into the parameters WorldShape::Make reads.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

ShapeParams BoxCollider::Describe() const {
    ShapeParams p;
    p.type = ShapeType::Box;
    p.center = center;
    p.size = size;
    return p;
}

}  // namespace engine
