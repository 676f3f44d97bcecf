#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/Types.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/WorldShape.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// Base of the shapes that queries hit and trigger volumes are made of. The collider takes part
// while it is enabled and its object active; its layer and tag are its object's. Its shape is
// given in the object's local space and follows the object's position, rotation and scale.
//
// Enabling, disabling, the layer and the trigger flag count for queries at once. The pose and
// the shape fields are read at each fixed step (and before Update in a frame without one), so
// a query between two readings sees the collider where it stood at the last one; a newly
// enabled collider is read at its first query. PhysicsWorld::SyncTransforms reads them all now.
class Collider : public Component {
public:
    ~Collider() override;

    // A trigger is not solid: bodies pass through it, queries skip it unless asked, and it
    // reports OnTriggerEnter/Stay/Exit for what overlaps it (see PhysicsWorld for the rules).
    bool isTrigger = false;
    Vector3 center{0, 0, 0};

    // The nearest enabled rigid body on this object or up its parents; null for a static
    // collider.
    Rigidbody* attachedRigidbody() const;
    // A world-space box around the shape as it stands now.
    Bounds bounds() const;
    bool CompareTag(std::string_view tag) const;

    // The shape in local space.
    virtual ShapeParams Describe() const = 0;

    // Derived classes that override these must call them.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider() = default;

private:
    friend class PhysicsWorld;
    friend class ColliderTable;
    friend class TriggerContacts;

    PhysicsWorld* world_ = nullptr;  // set while registered
    int slot_ = -1;
    std::uint64_t serial_ = 0;  // registration order: the order of results and contacts
    Rigidbody* body_ = nullptr;
};

}  // namespace engine
