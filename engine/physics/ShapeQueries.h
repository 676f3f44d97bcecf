#pragma once

#include "engine/base/Types.h"
#include "engine/physics/WorldShape.h"

// The narrow phase: exact tests between one ray, swept sphere or shape and another shape.
namespace engine::shapes {

struct CastHit {
    float distance = 0;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
};

// A ray with a unit `direction`, swept with `radius` (0 for a thin ray), against `shape` up to
// `maxDistance`. A sweep that starts inside or touching hits at distance 0, at the origin, with
// the normal facing back along the ray.
bool Cast(const WorldShape& shape, Vector3 origin, Vector3 direction, float radius,
          float maxDistance, CastHit& hit);

// Touching counts as overlapping.
bool Overlap(const WorldShape& a, const WorldShape& b);

// The shortest way out: moving `a` by `normal * depth` separates it from `b`. False when apart.
bool Penetration(const WorldShape& a, const WorldShape& b, Vector3& normal, float& depth);

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b);
// Squared distance between segments p1-q1 and p2-q2, with the closest points on each.
float SegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2);

}  // namespace engine::shapes
