/*
 * Advances each dynamic body by one time step, one body after another, so a later body meets the
 * earlier ones where they were left. Velocity and pose are integrated first, then overlaps are
 * pushed out in a few passes. While contacts are solved, pushes move only the shapes in the table
 * and add up in shift_; Commit then writes the sum to the transform and re-reads the colliders.
 * The table's disturbed regions decide which sleeping bodies wake, so they are kept until the
 * whole list has been walked.
 */
#include "engine/physics/BodySolver.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/ColliderTable.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Keeps the mass divisions in Resolve finite when a body's mass is zero or negative.
constexpr float kMinMass = 1e-7f;
// Each contact step takes this share of the spin away: contacts push but do not turn bodies,
// so a spinning body simply settles.
constexpr float kContactSpinKeep = 0.8f;

bool IsZero(Vector3 v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

float MassOf(const Rigidbody& body) {
    return std::max(body.mass, kMinMass);
}

// Takes away the speed into the surface and brakes the sliding speed by friction.
void StopAgainst(Vector3& velocity, Vector3 normal) {
    // With normal (0, 1, 0) and velocity (3, -5, 0), into is -5 and the fall is removed. The brake
    // is 0.4 * 5 = 2, so the slide drops from 3 to 1; a slide of 1.5 would stop dead.
    const float into = glm::dot(velocity, normal);
    if (into >= 0)
        return;
    velocity -= normal * into;
    const Vector3 along = velocity - normal * glm::dot(velocity, normal);
    const float speed = glm::length(along);
    const float brake = BodySolver::kFriction * -into;
    // The brake is above zero here, so a zero slide takes the first branch and is not divided by.
    velocity -= speed <= brake ? along : along * (brake / speed);
}

}  // namespace

void BodySolver::Step(ColliderTable& table, const std::vector<Rigidbody*>& bodies, Vector3 gravity,
                      float dt) {
    for (Rigidbody* body : bodies) {
        if (body->isKinematic) {
            body->sleeping_ = false;
            // Dropped rather than kept, or the stored pushes would all act at once if the body
            // later turned dynamic.
            body->pendingAcceleration_ = body->pendingVelocityChange_ = Vector3(0, 0, 0);
            continue;
        }
        if (body->sleeping_) {
            // Gravity is not tested, so it does not wake a body by itself; a velocity written from
            // outside does.
            if (IsZero(body->velocity) && IsZero(body->angularVelocity) &&
                IsZero(body->pendingVelocityChange_) && IsZero(body->pendingAcceleration_) &&
                !Disturbed(table, *body))
                continue;
            body->WakeUp();
        }
        Integrate(table, *body, gravity, dt);
        const bool touching = Resolve(table, *body);
        // Resolve has already committed this body, so its own entry has a zero shift and returns
        // at once. The others get their transforms written here.
        for (Rigidbody* other : pushed_)
            Commit(table, *other);
        pushed_.clear();
        if (touching)
            body->angularVelocity *= kContactSpinKeep;
        const bool slow = glm::dot(body->velocity, body->velocity) < kSleepSpeed * kSleepSpeed &&
                          glm::dot(body->angularVelocity, body->angularVelocity) <
                              kSleepAngularSpeed * kSleepAngularSpeed;
        // One fast step starts the count again; with dt at 0.02 a body needs about 25 slow steps
        // in a row.
        body->slowTime_ = slow ? body->slowTime_ + dt : 0;
        if (body->slowTime_ >= kSleepDelay)
            body->Sleep();
    }
    table.ClearDisturbed();
}

void BodySolver::Integrate(ColliderTable& table, Rigidbody& body, Vector3 gravity, float dt) {
    // A velocity change counts in full, while accelerations are scaled by the step length.
    Vector3 v = body.velocity + body.pendingVelocityChange_ +
                (body.pendingAcceleration_ + (body.useGravity ? gravity : Vector3(0, 0, 0))) * dt;
    body.pendingAcceleration_ = body.pendingVelocityChange_ = Vector3(0, 0, 0);
    // Dividing keeps the factor above zero however strong the drag: drag 100 at dt 0.02 gives 1/3,
    // where 1 - drag * dt would give -1 and reverse the motion.
    v *= 1.0f / (1.0f + std::max(0.0f, body.drag) * dt);
    Vector3 w = body.angularVelocity * (1.0f / (1.0f + std::max(0.0f, body.angularDrag) * dt));
    body.velocity = v;
    body.angularVelocity = w;

    Transform& t = body.transform();
    const Vector3 position = t.position() + v * dt;
    Quaternion rotation = t.rotation();
    if (!IsZero(w)) {
        const Quaternion spin(0, w.x, w.y, w.z);
        // A first-order step, which lengthens the quaternion slightly; without normalizing, the
        // error would grow with each step.
        rotation = glm::normalize(rotation + spin * rotation * (0.5f * dt));
    }
    t.SetPositionAndRotation(position, rotation);
    // Resolve tests the table's shapes, so they must follow the new pose first.
    for (int slot : body.slots_)
        table.Refresh(slot);
}

// Returns true for any solid contact found, even one too shallow to push. Passes repeat because
// leaving one collider can drive the body into another, and end early once a pass pushes nothing.
bool BodySolver::Resolve(ColliderTable& table, Rigidbody& body) {
    bool touching = false;
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        bool pushed = false;
        for (std::size_t s = 0; s < body.slots_.size(); ++s) {
            const int slot = body.slots_[s];
            if (table.at(slot).trigger)
                continue;
            // Pushes below can move leaves in the tree, so the query is finished and its slots
            // copied before any push.
            candidates_.clear();
            table.tree().Query(table.at(slot).bounds, [&](int y) { candidates_.push_back(y); });
            std::sort(candidates_.begin(), candidates_.end());  // a steady order of pushes
            for (int y : candidates_) {
                const ColliderTable::Entry& self = table.at(slot);
                const ColliderTable::Entry& obstacle = table.at(y);
                // Tree boxes of moving colliders carry a margin, and earlier pushes in this loop
                // may have parted the pair, so the exact boxes are compared again.
                if (!obstacle.collider || obstacle.trigger || obstacle.body == &body ||
                    !self.bounds.Intersects(obstacle.bounds))
                    continue;
                Vector3 n;
                float depth;
                if (!shapes::Penetration(self.shape, obstacle.shape, n, depth))
                    continue;
                touching = true;
                Rigidbody* other = obstacle.body;
                if (!other || other->isKinematic) {
                    if (depth > 0) {
                        Push(table, body, n * depth);
                        pushed = true;
                    }
                    StopAgainst(body.velocity, n);
                    continue;
                }
                const float m = MassOf(body);
                const float om = MassOf(*other);
                if (depth > 0) {
                    // The lighter body moves further: masses 1 and 3 at depth 0.4 give shifts of
                    // 0.3 and 0.1.
                    Push(table, body, n * (depth * om / (m + om)));
                    Push(table, *other, -n * (depth * m / (m + om)));
                    pushed = true;
                }
                const float closing = glm::dot(body.velocity - other->velocity, n);
                if (closing < 0) {
                    // Cancels the closing speed exactly and keeps total momentum. Masses 1 and 3
                    // closing at 4 give an impulse of 3, changing the speeds by 3 and 1.
                    const float impulse = -closing / (1.0f / m + 1.0f / om);
                    body.velocity += n * (impulse / m);
                    other->velocity -= n * (impulse / om);
                }
                other->WakeUp();
            }
        }
        if (!pushed)
            break;
    }
    Commit(table, body);
    return touching;
}

void BodySolver::Push(ColliderTable& table, Rigidbody& body, Vector3 delta) {
    // A non-zero shift means the body is already listed, which saves the search. A zero one may
    // still be listed if its pushes cancelled out, hence the find.
    if (IsZero(body.shift_) && std::find(pushed_.begin(), pushed_.end(), &body) == pushed_.end())
        pushed_.push_back(&body);
    body.shift_ += delta;
    for (int slot : body.slots_)
        table.Translate(slot, delta);
}

void BodySolver::Commit(ColliderTable& table, Rigidbody& body) {
    if (IsZero(body.shift_))
        return;
    Transform& t = body.transform();
    t.SetPosition(t.position() + body.shift_);
    body.shift_ = Vector3(0, 0, 0);
    // Replaces the shapes shifted by hand with ones composed from the written transform, so
    // rounding does not build up.
    for (int slot : body.slots_)
        table.Refresh(slot);
}

// Boxes that merely touch a region count; a body without colliders is not disturbed by any region.
bool BodySolver::Disturbed(const ColliderTable& table, const Rigidbody& body) {
    for (const Bounds& region : table.disturbed()) {
        for (int slot : body.slots_) {
            if (region.Intersects(table.at(slot).bounds))
                return true;
        }
    }
    return false;
}

}  // namespace engine
