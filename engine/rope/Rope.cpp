/*
 * Simulates a rope as a chain of particles whose velocity is implied by the difference between
 * current and previous positions. Layout sizes both arrays and sets the link length, so it has to
 * run before Simulate, which does nothing with fewer than two particles. Each step integrates,
 * pins the ends to their anchors, relaxes the links and finally limits each particle's distance
 * from the pinned ends.
 */
#include "engine/rope/Rope.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Engine.h"
#include "engine/rope/RopeSystem.h"
#include "engine/scene/Transform.h"

namespace engine {

void Rope::Awake() {
    Layout();
}

void Rope::OnEnable() {
    engine().ropes.Add(*this);
}

void Rope::OnDisable() {
    engine().ropes.Remove(*this);
}

Vector3 Rope::StartPoint() const {
    if (const Transform* anchor = startAnchor.get())
        return anchor->position();
    return transform().position();
}

bool Rope::EndPoint(Vector3& out) const {
    if (const Transform* anchor = endAnchor.get()) {
        out = anchor->position();
        return true;
    }
    return false;
}

void Rope::Layout() {
    const int segments = std::max(segmentCount, 1);
    const Vector3 start = StartPoint();
    Vector3 end;
    const bool pinnedEnd = EndPoint(end);
    const float span = pinnedEnd ? glm::length(end - start) : 0;
    // The floor of 0.01 keeps the link length above zero when no length is set and the anchors
    // coincide or the end is free.
    const float total = length > 0 ? length : std::max(span, 0.01f);
    if (!pinnedEnd)
        end = start + Vector3{0, -total, 0};
    segmentLength_ = total / static_cast<float>(segments);
    // Links need one more particle than their number: 12 segments make 13 particles.
    positions_.resize(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        positions_[static_cast<std::size_t>(i)] = start + (end - start) * t;
    }
    // Equal arrays mean zero velocity, so a new layout discards earlier motion.
    previous_ = positions_;
}

void Rope::Simulate(float dt) {
    const std::size_t n = positions_.size();
    if (n < 2)
        return;
    const Vector3 accel = gravity * (dt * dt);
    // Particle 0 is left out because it is placed on its anchor below.
    for (std::size_t i = 1; i < n; ++i) {
        const Vector3 current = positions_[i];
        positions_[i] += (current - previous_[i]) * damping + accel;
        previous_[i] = current;
    }
    const Vector3 start = StartPoint();
    // Writing both arrays keeps the anchor's movement from turning into velocity.
    positions_[0] = previous_[0] = start;
    Vector3 end;
    const bool pinnedEnd = EndPoint(end);
    const float k = std::clamp(stiffness, 0.0f, 1.0f);
    // Sweeps alternate in direction so a correction travels both ways along the chain; a
    // one-way sweep leaves a hanging rope visibly stretched.
    auto solve = [&](std::size_t i) {
        Vector3& a = positions_[i];
        Vector3& b = positions_[i + 1];
        const Vector3 delta = b - a;
        const float dist = std::sqrt(glm::dot(delta, delta));
        // Coincident particles give no direction to correct along and would divide by almost zero.
        if (dist < 1e-6f)
            return;
        // For a link of 0.5 stretched to 0.6 at full stiffness, the fix is 0.1 long, and two free
        // particles move 0.05 each. A link that is too short gives a negative factor and is pushed
        // apart.
        const Vector3 fix = delta * ((dist - segmentLength_) / dist * k);
        const bool aPinned = i == 0;
        const bool bPinned = pinnedEnd && i + 2 == n;
        if (aPinned && bPinned)
            return;
        if (aPinned)
            b -= fix;
        else if (bPinned)
            a += fix;
        else {
            a += fix * 0.5f;
            b -= fix * 0.5f;
        }
    };
    if (pinnedEnd)
        positions_[n - 1] = end;
    for (int pass = 0; pass < iterations; ++pass) {
        if (pass % 2 == 0)
            for (std::size_t i = 0; i + 1 < n; ++i)
                solve(i);
        else
            for (std::size_t i = n - 1; i-- > 0;)
                solve(i);
    }
    // Tethers: no particle may be farther from a pinned end than the rope between them allows.
    // They take out the stretch that a few sweeps leave in a long hanging chain.
    auto tether = [&](Vector3 anchor, std::size_t i, std::size_t links) {
        const Vector3 delta = positions_[i] - anchor;
        const float reach = segmentLength_ * static_cast<float>(links);
        const float dist2 = glm::dot(delta, delta);
        if (dist2 > reach * reach)
            positions_[i] = anchor + delta * (reach / std::sqrt(dist2));
    };
    for (std::size_t i = 1; i < n; ++i)
        tether(start, i, i);
    if (pinnedEnd) {
        // Particle i is n - 1 - i links from the end: with 13 particles, particle 10 may be at
        // most two link lengths away.
        for (std::size_t i = 1; i + 1 < n; ++i)
            tether(end, i, n - 1 - i);
        positions_[n - 1] = previous_[n - 1] = end;
    }
}

}  // namespace engine
