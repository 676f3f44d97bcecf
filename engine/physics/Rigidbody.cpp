/*
 * Registers a body with the physics world while it is enabled and gathers the forces applied to
 * it. AddForce only adds to pending sums and leaves the velocity as it is. A non-null world_ tells
 * the teardown calls that there is still a registration to undo.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (world_)
        world_->Remove(*this);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic)
        return;
    // The floor keeps a zero mass from dividing by zero and a negative one from turning the force
    // around.
    const float m = mass > 1e-7f ? mass : 1e-7f;
    switch (mode) {
        case ForceMode::Force:
            pendingAcceleration_ += force / m;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            pendingVelocityChange_ += force / m;
            break;
        case ForceMode::VelocityChange:
            pendingVelocityChange_ += force;
            break;
    }
    WakeUp();
}

void Rigidbody::WakeUp() {
    sleeping_ = false;
    slowTime_ = 0;
}

void Rigidbody::Sleep() {
    sleeping_ = true;
    velocity = Vector3(0, 0, 0);
    angularVelocity = Vector3(0, 0, 0);
}

Rigidbody* Rigidbody::AttachedTo(const GameObject& go) {
    for (const GameObject* o = &go; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            // A body without a world is passed over, so the search can go on to a parent's body.
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->world_)
                return body;
        }
    }
    return nullptr;
}

void Rigidbody::OnEnable() {
    engine().physics.Add(*this);
}

void Rigidbody::OnDisable() {
    if (world_)
        world_->Remove(*this);
}

void Rigidbody::OnDestroy() {
    if (world_)
        world_->Remove(*this);
}

}  // namespace engine
