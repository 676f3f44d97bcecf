#pragma once

#include <vector>

#include "engine/base/Types.h"

namespace engine {

class ColliderTable;
class Rigidbody;

// Moves the dynamic bodies through one fixed step: forces and gravity, drag, then contacts
// with solid colliders resolved by pushing out along the shortest way (static and kinematic
// colliders do not give way; two dynamic bodies share the push by mass), then sleep.
class BodySolver {
public:
    // A dynamic body slower than these for kSleepDelay seconds goes to sleep.
    static constexpr float kSleepSpeed = 0.05f;        // units per second
    static constexpr float kSleepAngularSpeed = 0.1f;  // radians per second
    static constexpr float kSleepDelay = 0.5f;
    static constexpr float kFriction = 0.4f;  // speed along the surface lost per speed into it
    static constexpr int kIterations = 4;

    void Step(ColliderTable& table, const std::vector<Rigidbody*>& bodies, Vector3 gravity,
              float dt);

private:
    void Integrate(ColliderTable& table, Rigidbody& body, Vector3 gravity, float dt);
    bool Resolve(ColliderTable& table, Rigidbody& body);
    void Push(ColliderTable& table, Rigidbody& body, Vector3 delta);
    void Commit(ColliderTable& table, Rigidbody& body);
    static bool Disturbed(const ColliderTable& table, const Rigidbody& body);

    std::vector<int> candidates_;
    std::vector<Rigidbody*> pushed_;
};

}  // namespace engine
