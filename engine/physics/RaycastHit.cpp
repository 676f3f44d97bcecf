/*
 * Both lookups go through the collider pointer at call time, so it must not be null.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"

namespace engine {

Transform& RaycastHit::transform() const {
    return collider->transform();
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider->attachedRigidbody();
}

}  // namespace engine
