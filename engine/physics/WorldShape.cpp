/*
 * Turns a collider's local shape and its object's pose into a world-space shape. Affine::Of
 * composes the pose up the parent chain, WorldShape::Make applies it to the shape's parameters,
 * and Aabb bounds the result. Skewed, mirrored or collapsed poses still give unit axes and sizes
 * that are not negative.
 */
#include "engine/physics/WorldShape.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Scaling the rotation's columns equals rotation times scale: a point is scaled first, then
// turned, then moved.
Affine LocalAffine(const Transform& t) {
    Affine a;
    a.linear = glm::mat3_cast(t.localRotation());
    const Vector3 s = t.localScale();
    a.linear[0] *= s.x;
    a.linear[1] *= s.y;
    a.linear[2] *= s.z;
    a.translation = t.localPosition();
    return a;
}

// A unit vector along `v`, or `fallback` for a collapsed axis (a zero scale).
Vector3 UnitOr(Vector3 v, float length, Vector3 fallback) {
    return length > 1e-12f ? v / length : fallback;
}

Vector3 AnyPerpendicular(Vector3 unit) {
    // Keeps the helper axis well away from `unit`, so the cross product is never near zero: with x
    // at 0.9 or more, y is at most about 0.44.
    const Vector3 other = std::abs(unit.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    return glm::normalize(glm::cross(unit, other));
}

}  // namespace

Affine Affine::Of(const Transform& transform, std::uintptr_t& chain) {
    Affine world = LocalAffine(transform);
    std::uintptr_t key = reinterpret_cast<std::uintptr_t>(&transform);
    for (const GameObject* p = transform.gameObject().parent(); p; p = p->parent()) {
        const Affine parent = LocalAffine(p->transform());
        // A child at x 1 under a parent at x 5 scaled by 2 lands at 2 * 1 + 5 = 7.
        world.translation = parent.linear * world.translation + parent.translation;
        world.linear = parent.linear * world.linear;
        // Multiplying before adding makes the key depend on the order of the ancestors too.
        key = key * 0x9E3779B97F4A7C15ull + reinterpret_cast<std::uintptr_t>(p);
    }
    chain = key;
    return world;
}

WorldShape WorldShape::Make(const ShapeParams& params, const Affine& pose) {
    WorldShape s;
    s.type = params.type;
    s.center = pose.linear * params.center + pose.translation;
    const float len[3] = {glm::length(pose.linear[0]), glm::length(pose.linear[1]),
                          glm::length(pose.linear[2])};
    switch (params.type) {
        case ShapeType::Box: {
            // Gram-Schmidt: a skewed parent chain leaves the columns slightly off square.
            Vector3 x = UnitOr(pose.linear[0], len[0], Vector3(1, 0, 0));
            Vector3 y = pose.linear[1] - x * glm::dot(x, pose.linear[1]);
            const float ly = glm::length(y);
            // Also covers a second column parallel to the first, where the subtraction leaves
            // nothing.
            y = ly > 1e-12f ? y / ly : AnyPerpendicular(x);
            Vector3 z = glm::cross(x, y);
            if (glm::dot(z, pose.linear[2]) < 0)
                z = -z;  // mirrored scale: keep the box's own z side
            s.axes = glm::mat3(x, y, z);
            s.halfExtents = glm::abs(params.size) * 0.5f * Vector3(len[0], len[1], len[2]);
            break;
        }
        case ShapeType::Sphere:
            s.radius = std::abs(params.radius) * std::max({len[0], len[1], len[2]});
            break;
        case ShapeType::Capsule: {
            const int d = std::clamp(params.direction, 0, 2);
            const int u = (d + 1) % 3;
            const int v = (d + 2) % 3;
            s.axes[0] = UnitOr(pose.linear[d], len[d], Vector3(0, 1, 0));
            s.radius = std::abs(params.radius) * std::max(len[u], len[v]);
            // Height 2, radius 0.5 and scale 1 leave 1 - 0.5 = 0.5; a capsule too short for its
            // caps becomes a sphere.
            s.halfLength = std::max(0.0f, std::abs(params.height) * 0.5f * len[d] - s.radius);
            break;
        }
    }
    return s;
}

WorldShape WorldShape::Sphere(Vector3 center, float radius) {
    WorldShape s;
    s.type = ShapeType::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

Bounds WorldShape::Aabb() const {
    Vector3 e;
    if (type == ShapeType::Box) {
        // A unit-half-extent box turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 along x
        // and y.
        const glm::mat3 a(glm::abs(axes[0]), glm::abs(axes[1]), glm::abs(axes[2]));
        e = a * halfExtents;
    } else {
        e = glm::abs(axes[0]) * halfLength + Vector3(radius, radius, radius);
    }
    return Bounds::FromCenterExtents(center, e);
}

}  // namespace engine
