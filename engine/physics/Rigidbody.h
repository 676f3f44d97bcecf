#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;
class PhysicsWorld;

// How AddForce's vector is taken: a force or acceleration acts over the next fixed step, an
// impulse or velocity change at once; the first of each pair is divided by the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Makes its object, with the colliders on it and its children, move as one body. A dynamic body
// falls under gravity at fixed steps and rests on solid colliders; a kinematic body is moved by
// code only, pushes dynamic bodies and still makes trigger contacts. Contacts push a dynamic
// body out along the shortest way, stop its speed into the surface and brake it by friction;
// they do not spin it. A body that stays slow for half a second sleeps until something wakes it
// (a velocity or force, a move by code, a nearby solid collider that moves or goes away).
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass = 1;
    // Fractions of the speed lost per second (roughly): 0 keeps it.
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    // World space; the angular velocity in radians per second about its world axis.
    Vector3 velocity{0, 0, 0};
    Vector3 angularVelocity{0, 0, 0};

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    bool IsSleeping() const { return sleeping_; }
    void WakeUp();
    void Sleep();

    // The nearest enabled body on `go` or up its parents.
    static Rigidbody* AttachedTo(const GameObject& go);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class ColliderTable;
    friend class BodySolver;

    PhysicsWorld* world_ = nullptr;  // set while registered
    Vector3 pendingAcceleration_{0, 0, 0};
    Vector3 pendingVelocityChange_{0, 0, 0};
    Vector3 shift_{0, 0, 0};  // pushes out of contacts not yet written to the transform
    bool sleeping_ = false;
    float slowTime_ = 0;      // seconds spent slow enough to sleep
    std::vector<int> slots_;  // the world's slots of the colliders moving with this body
};

}  // namespace engine
