#pragma once

#include <algorithm>

#include "engine/base/Types.h"

namespace engine {

// An axis-aligned box in world space, kept as its two corners.
struct Bounds {
    Vector3 min{0, 0, 0};
    Vector3 max{0, 0, 0};

    static Bounds FromCenterExtents(Vector3 center, Vector3 extents) {
        return {center - extents, center + extents};
    }

    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    Vector3 extents() const { return (max - min) * 0.5f; }

    bool Contains(Vector3 p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
               p.z <= max.z;
    }
    bool Contains(const Bounds& b) const {
        return b.min.x >= min.x && b.min.y >= min.y && b.min.z >= min.z && b.max.x <= max.x &&
               b.max.y <= max.y && b.max.z <= max.z;
    }
    // Touching boxes intersect. Bitwise ands: no branches in the broad phase's inner loop.
    bool Intersects(const Bounds& b) const {
        return (b.min.x <= max.x) & (b.max.x >= min.x) & (b.min.y <= max.y) & (b.max.y >= min.y) &
               (b.min.z <= max.z) & (b.max.z >= min.z);
    }
    Bounds Expanded(float amount) const {
        const Vector3 d(amount, amount, amount);
        return {min - d, max + d};
    }
    void Encapsulate(const Bounds& b) {
        min = glm::min(min, b.min);
        max = glm::max(max, b.max);
    }
    static Bounds Union(const Bounds& a, const Bounds& b) {
        return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
    }
    // The broad phase's cost measure.
    float SurfaceArea() const {
        const Vector3 d = max - min;
        return 2.0f * (d.x * d.y + d.y * d.z + d.z * d.x);
    }
};

}  // namespace engine
