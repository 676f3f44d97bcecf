/*
 * Keeps the registered colliders and bodies, runs the fixed step and answers cast and overlap
 * queries from one shared collider table. A step reads the transforms, moves the bodies, then
 * updates contacts and delivers them, in that order. Queries index newly added colliders first but
 * leave the others as last read. Casts go through one of two paths, one that keeps the nearest hit
 * and one that collects them all; both break ties by registration serial, so results do not depend
 * on the tree's layout.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// A unit direction, or false for a ray that points nowhere.
bool Direction(const Ray& ray, Vector3& dir) {
    const float len = glm::length(ray.direction);
    // Negated so that a NaN length fails as well.
    if (!(len > 1e-12f) || !std::isfinite(len))
        return false;
    // With a unit direction, distances come out in world units: (0, 0, 5) casts just like (0, 0,
    // 1).
    dir = ray.direction / len;
    return true;
}

RaycastHit ToHit(Collider* collider, const shapes::CastHit& h) {
    return {collider, h.point, h.normal, h.distance};
}

}  // namespace

PhysicsWorld::PhysicsWorld(const Time& time) : time_(&time) {}

PhysicsWorld::~PhysicsWorld() {
    // The scenes go first (the engine declares them last), so this is normally empty.
    for (int slot = 0; slot < table_.slotCount(); ++slot) {
        if (Collider* c = table_.at(slot).collider) {
            // A collider that outlives the world would otherwise call Remove on it from its
            // destructor.
            c->world_ = nullptr;
            c->body_ = nullptr;
        }
    }
    for (Rigidbody* body : bodies_)
        body->world_ = nullptr;
}

void PhysicsWorld::Add(Collider& collider) {
    // A second registration would take another slot and lose track of the first.
    if (collider.world_)
        return;
    collider.world_ = this;
    // Each registration takes a new serial, so a collider that is disabled and enabled again moves
    // behind the others in tie order.
    collider.serial_ = nextSerial_++;
    collider.slot_ =
        table_.Add(collider, Rigidbody::AttachedTo(collider.gameObject()), collider.serial_);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.world_ != this)
        return;
    // Read before the table's Remove, which clears body_; the contacts still need to know which
    // body the collider belonged to.
    Rigidbody* body = collider.body_;
    table_.Remove(collider.slot_);
    collider.world_ = nullptr;
    collider.slot_ = -1;
    collider.body_ = nullptr;
    contacts_.OnRemoved(collider, body);
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.world_)
        return;
    body.world_ = this;
    body.WakeUp();
    bodies_.push_back(&body);
    // Colliders on or below the body join it at the next SyncTransforms. A flag lets any number of
    // added bodies share one pass over the table.
    reattach_ = true;
}

// SetBody erases the slot from body.slots_ itself, so the loop takes from the back until the list
// is empty.
void PhysicsWorld::Remove(Rigidbody& body) {
    if (body.world_ != this)
        return;
    // Its colliders turn static at once (no pointer to it may outlive it) and look for a body
    // further up at the next reading.
    while (!body.slots_.empty())
        table_.SetBody(body.slots_.back(), nullptr);
    std::erase(bodies_, &body);
    body.world_ = nullptr;
    reattach_ = true;
}

void PhysicsWorld::SyncTransforms() {
    table_.SyncAll();
    // Walks all slots, so it runs just after a body was added or removed; re-parented colliders
    // are already caught by SyncAll.
    if (reattach_) {
        reattach_ = false;
        table_.ReattachAll();
    }
}

void PhysicsWorld::Step(float dt) {
    SyncTransforms();
    solver_.Step(table_, bodies_, gravity, dt);
    contacts_.Update(table_);
    contacts_.Deliver();
}

void PhysicsWorld::FixedStep() {
    // Calling Step directly does not raise the counter, so BeforeUpdate would still read the
    // transforms in that frame.
    Step(time_->fixedDeltaTime());
    ++stepsThisFrame_;
}

void PhysicsWorld::BeforeUpdate() {
    // Any fixed step since the last call has already read the transforms, so a second reading is
    // skipped.
    if (stepsThisFrame_ == 0)
        SyncTransforms();
    stepsThisFrame_ = 0;
}

bool PhysicsWorld::Accepts(const ColliderTable::Entry& e, LayerMask mask,
                           QueryTriggers triggers) const {
    // The flag is read from the collider, not from the entry's copy, which may lag until the next
    // reading.
    if (e.collider->isTrigger && triggers == QueryTriggers::Ignore)
        return false;
    return mask.Contains(e.collider->gameObject().layer());
}

std::optional<RaycastHit> PhysicsWorld::Nearest(const Ray& ray, float radius, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) {
    table_.FlushPending();
    Vector3 dir;
    // The negated test turns away NaN along with negative distances; zero is allowed.
    if (!Direction(ray, dir) || !(maxDistance >= 0))
        return std::nullopt;
    std::optional<RaycastHit> best;
    std::uint64_t bestSerial = 0;
    // The lambda returns the reach for the rest of the search. With a reach of 10, a hit at 6
    // returns 6, so colliders further off can be passed over; a miss leaves the reach alone.
    table_.tree().Raycast(ray.origin, dir, maxDistance, radius, [&](int slot, float limit) {
        const ColliderTable::Entry& e = table_.at(slot);
        shapes::CastHit h;
        if (!Accepts(e, mask, triggers) ||
            !shapes::Cast(e.shape, ray.origin, dir, radius, limit, h))
            return limit;
        // Equal distances go to the collider enabled first, whatever order the tree gives.
        if (!best || h.distance < best->distance ||
            (h.distance == best->distance && e.serial < bestSerial)) {
            best = ToHit(e.collider, h);
            bestSerial = e.serial;
        }
        return h.distance;
    });
    return best;
}

void PhysicsWorld::Sweep(const Ray& ray, float radius, float maxDistance, LayerMask mask,
                         QueryTriggers triggers, std::vector<RaycastHit>& hits) {
    // Cleared before the checks, so a ray without direction gives an empty list and not the last
    // call's hits.
    hits.clear();
    table_.FlushPending();
    Vector3 dir;
    if (!Direction(ray, dir) || !(maxDistance >= 0))
        return;
    table_.tree().Raycast(ray.origin, dir, maxDistance, radius, [&](int slot, float limit) {
        const ColliderTable::Entry& e = table_.at(slot);
        shapes::CastHit h;
        if (Accepts(e, mask, triggers) && shapes::Cast(e.shape, ray.origin, dir, radius, limit, h))
            hits.push_back(ToHit(e.collider, h));
        // The reach stays at its full length, since a near hit must not hide the ones behind it.
        return limit;
    });
    // The tree visits colliders in no useful order; serials differ between colliders, so the
    // sorted order is fully determined.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance)
            return a.distance < b.distance;
        return a.collider->serial_ < b.collider->serial_;
    });
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask,
                                                QueryTriggers triggers) {
    // Radius zero turns the sphere cast into a plain ray.
    return Nearest(ray, 0, maxDistance, mask, triggers);
}

int PhysicsWorld::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance,
                             LayerMask mask, QueryTriggers triggers) {
    Sweep(ray, 0, maxDistance, mask, triggers, hits);
    return static_cast<int>(hits.size());
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Ray& ray, float radius, float maxDistance,
                                                   LayerMask mask, QueryTriggers triggers) {
    // A negative radius is treated as zero, which makes this a raycast.
    return Nearest(ray, std::max(0.0f, radius), maxDistance, mask, triggers);
}

int PhysicsWorld::SphereCastAll(const Ray& ray, float radius, std::vector<RaycastHit>& hits,
                                float maxDistance, LayerMask mask, QueryTriggers triggers) {
    Sweep(ray, std::max(0.0f, radius), maxDistance, mask, triggers, hits);
    return static_cast<int>(hits.size());
}

// Returns how many entries of results were written, at most its size, and not how many colliders
// overlap. Entries past that count keep their old contents.
int PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::span<Collider*> results,
                                LayerMask mask, QueryTriggers triggers) {
    table_.FlushPending();
    const WorldShape probe = WorldShape::Sphere(center, std::max(0.0f, radius));
    const Bounds box = probe.Aabb();
    const int cap = static_cast<int>(results.size());
    int count = 0;
    table_.tree().Query(box, [&](int slot) {
        const ColliderTable::Entry& e = table_.at(slot);
        // The cap test comes first because an empty span would make the full-list check below read
        // index -1. The box test drops candidates that only met a tree box's margin.
        if (cap == 0 || !Accepts(e, mask, triggers) || !box.Intersects(e.bounds) ||
            !shapes::Overlap(probe, e.shape))
            return;
        // Keep the `cap` earliest enabled, in order: an insertion into the sorted front.
        if (count == cap && e.serial > results[static_cast<std::size_t>(cap - 1)]->serial_)
            return;
        // When the span is full, the last entry is given up. With room for two and serials 4 and 7
        // held, serial 5 starts at index 1, finds 4 before it and replaces 7; serial 3 would shift
        // 4 back and drop 7.
        int i = count < cap ? count++ : cap - 1;
        while (i > 0 && results[static_cast<std::size_t>(i - 1)]->serial_ > e.serial) {
            results[static_cast<std::size_t>(i)] = results[static_cast<std::size_t>(i - 1)];
            --i;
        }
        results[static_cast<std::size_t>(i)] = e.collider;
    });
    return count;
}

}  // namespace engine
