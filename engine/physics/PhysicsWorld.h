#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/Ray.h"
#include "engine/base/Types.h"
#include "engine/physics/BodySolver.h"
#include "engine/physics/ColliderTable.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerContacts.h"
#include "engine/platform/FrameSystem.h"

namespace engine {

class Collider;
class Rigidbody;
class Time;

// Colliders, rigid bodies, queries and trigger contacts; the engine's `physics`. Each fixed
// step reads the colliders' poses, moves the dynamic bodies and reports trigger contacts (see
// TriggerContacts for the rules). Queries answer from the poses of the last reading (see
// Collider); results come in a fixed order: by distance, then by the order in which the
// colliders were enabled. A disabled collider or one on an inactive object is never found.
// There is no layer-against-layer table: every layer touches every other.
class PhysicsWorld : public FrameSystem {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(const Time& time);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    Vector3 gravity{0, -9.81f, 0};

    // The nearest collider along the ray within maxDistance. A ray that starts inside a
    // collider hits it at distance 0, at the origin, with the normal facing back along the ray.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                      LayerMask mask = LayerMask::DefaultRaycastLayers(),
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider along the ray, nearest first, into `hits` (cleared first); the count.
    int RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance = kInfinity,
                   LayerMask mask = LayerMask::DefaultRaycastLayers(),
                   QueryTriggers triggers = QueryTriggers::Ignore);
    // A sphere of `radius` swept along the ray. Colliders it overlaps where it starts are hit at
    // distance 0 as a ray starting inside is.
    std::optional<RaycastHit> SphereCast(const Ray& ray, float radius,
                                         float maxDistance = kInfinity,
                                         LayerMask mask = LayerMask::DefaultRaycastLayers(),
                                         QueryTriggers triggers = QueryTriggers::Ignore);
    int SphereCastAll(const Ray& ray, float radius, std::vector<RaycastHit>& hits,
                      float maxDistance = kInfinity,
                      LayerMask mask = LayerMask::DefaultRaycastLayers(),
                      QueryTriggers triggers = QueryTriggers::Ignore);
    // The colliders touching the sphere, at most results.size() of them, the earliest enabled
    // first, written to the front of `results`; the count written.
    int OverlapSphere(Vector3 center, float radius, std::span<Collider*> results,
                      LayerMask mask = LayerMask::Everything(),
                      QueryTriggers triggers = QueryTriggers::Ignore);

    // Reads every collider's pose now, for a query right after moving colliders by code.
    void SyncTransforms();
    // One step of `dt` seconds; the frame loop calls it through FixedStep.
    void Step(float dt);

    int colliderCount() const { return table_.count(); }
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int contactCount() const { return contacts_.count(); }
    bool IsTouching(const Collider& a, const Collider& b) const { return contacts_.Touching(a, b); }

    void FixedStep() override;
    // A frame without a fixed step reads the poses here, so Update's queries see the last frame.
    void BeforeUpdate() override;

private:
    friend class Collider;
    friend class Rigidbody;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    bool Accepts(const ColliderTable::Entry& e, LayerMask mask, QueryTriggers triggers) const;
    void Sweep(const Ray& ray, float radius, float maxDistance, LayerMask mask,
               QueryTriggers triggers, std::vector<RaycastHit>& hits);
    std::optional<RaycastHit> Nearest(const Ray& ray, float radius, float maxDistance,
                                      LayerMask mask, QueryTriggers triggers);

    const Time* time_;
    ColliderTable table_;
    TriggerContacts contacts_;
    BodySolver solver_;
    std::vector<Rigidbody*> bodies_;  // in the order they were enabled
    std::uint64_t nextSerial_ = 1;
    bool reattach_ = false;  // a body came or went: colliders may belong to another now
    int stepsThisFrame_ = 0;
};

}  // namespace engine
