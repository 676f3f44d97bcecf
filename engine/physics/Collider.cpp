/*
 * Ties a collider's registration in the physics world to its life: enabling adds it, while
 * disabling, destroying or destructing removes it if world_ is still set. The body and the box are
 * worked out afresh at each call, not taken from the table.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

Collider::~Collider() {
    // Lifecycle calls normally unregister first; this covers objects torn down without them.
    if (world_)
        world_->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return Rigidbody::AttachedTo(gameObject());
}

Bounds Collider::bounds() const {
    std::uintptr_t chain;
    return WorldShape::Make(Describe(), Affine::Of(transform(), chain)).Aabb();
}

bool Collider::CompareTag(std::string_view tag) const {
    return gameObject().CompareTag(tag);
}

void Collider::OnEnable() {
    engine().physics.Add(*this);
}

void Collider::OnDisable() {
    // Remove clears world_, so a later OnDestroy or destructor finds nothing left to do.
    if (world_)
        world_->Remove(*this);
}

void Collider::OnDestroy() {
    if (world_)
        world_->Remove(*this);
}

}  // namespace engine
