#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::shapes {

namespace {

constexpr float kEps = 1e-12f;
constexpr float kInf = std::numeric_limits<float>::infinity();
// An edge axis must beat the best face axis by this much to be the way out: faces give a
// steadier push for resting boxes.
constexpr float kFacePreference = 0.95f;

Vector3 AnyPerpendicular(Vector3 unit) {
    const Vector3 other = std::abs(unit.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    return glm::normalize(glm::cross(unit, other));
}

Vector3 ToLocal(const WorldShape& box, Vector3 p) {
    return glm::transpose(box.axes) * (p - box.center);
}

// Ray against a sphere from outside; `t` is the entry distance. Inside is the caller's case.
bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float& t, Vector3& n) {
    const Vector3 m = o - c;
    const float b = glm::dot(m, d);
    const float cc = glm::dot(m, m) - r * r;
    if (cc > 0 && b > 0)
        return false;
    const float disc = b * b - cc;
    if (disc < 0)
        return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    n = r > kEps ? (m + d * t) / r : -d;
    return true;
}

// Ray against a capsule whose core is a-b, origin outside it.
bool RayCapsule(Vector3 o, Vector3 d, Vector3 a, Vector3 b, float r, float& t, Vector3& n) {
    float best = kInf;
    Vector3 bestN(0, 0, 0);
    const Vector3 ba = b - a;
    const float baba = glm::dot(ba, ba);
    if (baba > kEps) {
        const Vector3 oa = o - a;
        const float bard = glm::dot(ba, d);
        const float baoa = glm::dot(ba, oa);
        const float k2 = baba - bard * bard;
        // Zero when the ray runs along the axis: then only the caps can be met first.
        if (k2 > 1e-9f * baba) {
            const float k1 = baba * glm::dot(d, oa) - baoa * bard;
            const float k0 = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
            const float h = k1 * k1 - k2 * k0;
            if (h >= 0) {
                const float tt = (-k1 - std::sqrt(h)) / k2;
                const float y = baoa + tt * bard;
                if (tt >= 0 && y > 0 && y < baba) {
                    best = tt;
                    bestN = (oa + d * tt - ba * (y / baba)) / r;
                }
            }
        }
    }
    float ts;
    Vector3 ns;
    if (RaySphere(o, d, a, r, ts, ns) && ts < best) {
        best = ts;
        bestN = ns;
    }
    if (baba > kEps && RaySphere(o, d, b, r, ts, ns) && ts < best) {
        best = ts;
        bestN = ns;
    }
    if (best == kInf)
        return false;
    t = best;
    n = bestN;
    return true;
}

// Slab test of the local ray against the box grown by `grow` on every side, over [0, maxT].
// `axis` is the slab that was entered last, -1 when the ray starts inside.
bool RaySlabs(Vector3 o, Vector3 d, Vector3 e, float maxT, float& t, int& axis) {
    float tmin = 0;
    float tmax = maxT;
    axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < kEps) {
            if (std::abs(o[i]) > e[i])
                return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t1 = (-e[i] - o[i]) * inv;
        float t2 = (e[i] - o[i]) * inv;
        if (t1 > t2)
            std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax)
            return false;
    }
    t = tmin;
    return true;
}

// A sphere of radius r swept along the local ray against the box; origin outside the grown box
// or in its rounded-off corner regions. Result in box space.
bool SweepBox(Vector3 o, Vector3 d, Vector3 e, float r, float maxT, float& t, Vector3& n) {
    int axis;
    if (!RaySlabs(o, d, e + Vector3(r, r, r), maxT, t, axis))
        return false;
    const Vector3 p = o + d * t;
    int outside = 0;
    for (int i = 0; i < 3; ++i)
        outside += std::abs(p[i]) > e[i] ? 1 : 0;
    if (r <= 0 || outside <= 1) {
        if (axis < 0)
            return false;  // cannot happen from outside; stay safe
        n = Vector3(0, 0, 0);
        n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
        return true;
    }
    // An edge or corner region of the grown box: the swept sphere meets a rounded edge there,
    // so test the capsules around the box edges that meet at that spot.
    const Vector3 corner(p.x > 0 ? e.x : -e.x, p.y > 0 ? e.y : -e.y, p.z > 0 ? e.z : -e.z);
    float best = kInf;
    Vector3 bestN(0, 0, 0);
    for (int k = 0; k < 3; ++k) {
        bool along = true;  // edge along k touches this region
        for (int i = 0; i < 3; ++i) {
            if (i != k && std::abs(p[i]) <= e[i])
                along = false;
        }
        if (outside == 2 && std::abs(p[k]) > e[k])
            along = false;
        if (!along)
            continue;
        Vector3 a = corner;
        Vector3 b = corner;
        a[k] = -e[k];
        b[k] = e[k];
        float tc;
        Vector3 nc;
        if (RayCapsule(o, d, a, b, r, tc, nc) && tc < best) {
            best = tc;
            bestN = nc;
        }
    }
    if (best > maxT)
        return false;
    t = best;
    n = bestN;
    return true;
}

float PointBoxDistance2(const WorldShape& box, Vector3 local, Vector3& closest) {
    closest = glm::clamp(local, -box.halfExtents, box.halfExtents);
    const Vector3 d = local - closest;
    return glm::dot(d, d);
}

// Squared distance between a segment and a box, both in box space. Zero when the segment
// enters the box. Otherwise the closest pair involves an end of the segment or a box edge.
float SegmentBoxDistance2(Vector3 a, Vector3 b, Vector3 e, Vector3& onSeg, Vector3& onBox) {
    const Vector3 ab = b - a;
    const float len = glm::length(ab);
    if (len > kEps) {
        float t;
        int axis;
        if (RaySlabs(a, ab / len, e, len, t, axis)) {
            onSeg = onBox = a + ab * (t / len);
            return 0;
        }
    }
    onSeg = a;
    onBox = glm::clamp(a, -e, e);
    float best = glm::dot(a - onBox, a - onBox);
    if (len <= kEps)
        return best;
    const Vector3 qb = glm::clamp(b, -e, e);
    const float db = glm::dot(b - qb, b - qb);
    if (db < best) {
        best = db;
        onSeg = b;
        onBox = qb;
    }
    for (int k = 0; k < 3; ++k) {
        const int i = (k + 1) % 3;
        const int j = (k + 2) % 3;
        for (int s = 0; s < 4; ++s) {
            Vector3 p(0, 0, 0);
            p[i] = (s & 1) ? e[i] : -e[i];
            p[j] = (s & 2) ? e[j] : -e[j];
            Vector3 q = p;
            p[k] = -e[k];
            q[k] = e[k];
            Vector3 c1, c2;
            const float d2 = SegmentSegment(a, b, p, q, c1, c2);
            if (d2 < best) {
                best = d2;
                onSeg = c1;
                onBox = c2;
            }
        }
    }
    return best;
}

// Separating-axis search between two boxes given by centre offset, axes and extents in a
// common frame; the normal points from b towards a.
struct AxisSearch {
    float score = kInf;  // overlap weighted by the axis preference
    float overlap = kInf;
    Vector3 normal{0, 1, 0};
    bool separated = false;

    void Test(Vector3 axis, float ra, float rb, float dist, float preference) {
        const float o = ra + rb - std::abs(dist);
        if (o < 0) {
            separated = true;
            return;
        }
        if (o * preference < score) {
            score = o * preference;
            overlap = o;
            normal = dist >= 0 ? axis : -axis;
        }
    }
};

float Project(const glm::mat3& axes, Vector3 extents, Vector3 onto) {
    return std::abs(glm::dot(axes[0], onto)) * extents.x +
           std::abs(glm::dot(axes[1], onto)) * extents.y +
           std::abs(glm::dot(axes[2], onto)) * extents.z;
}

bool BoxBox(const WorldShape& a, const WorldShape& b, Vector3& normal, float& depth) {
    const Vector3 t = a.center - b.center;
    AxisSearch search;
    for (int i = 0; i < 3 && !search.separated; ++i) {
        const Vector3 l = a.axes[i];
        search.Test(l, a.halfExtents[i], Project(b.axes, b.halfExtents, l), glm::dot(t, l), 1);
    }
    for (int i = 0; i < 3 && !search.separated; ++i) {
        const Vector3 l = b.axes[i];
        search.Test(l, Project(a.axes, a.halfExtents, l), b.halfExtents[i], glm::dot(t, l), 1);
    }
    for (int i = 0; i < 3 && !search.separated; ++i) {
        for (int j = 0; j < 3 && !search.separated; ++j) {
            Vector3 l = glm::cross(a.axes[i], b.axes[j]);
            const float len = glm::length(l);
            if (len < 1e-5f)
                continue;  // parallel edges: the face axes decide
            l /= len;
            search.Test(l, Project(a.axes, a.halfExtents, l), Project(b.axes, b.halfExtents, l),
                        glm::dot(t, l), 1.0f / kFacePreference);
        }
    }
    if (search.separated)
        return false;
    normal = search.normal;
    depth = search.overlap;
    return true;
}

// A point or segment core of radius r against a box; the normal pushes the core out.
bool CoreBox(Vector3 segA, Vector3 segB, float r, const WorldShape& box, Vector3& normal,
             float& depth) {
    const Vector3 la = ToLocal(box, segA);
    const Vector3 lb = ToLocal(box, segB);
    const Vector3 e = box.halfExtents;
    Vector3 onSeg, onBox;
    const float d2 = SegmentBoxDistance2(la, lb, e, onSeg, onBox);
    if (d2 > r * r)
        return false;
    if (d2 > 1e-14f) {
        const float d = std::sqrt(d2);
        normal = box.axes * ((onSeg - onBox) / d);
        depth = r - d;
        return true;
    }
    // The core reaches into the box: search the box faces, the segment and their cross axes.
    const Vector3 mid = (la + lb) * 0.5f;
    const Vector3 half = (lb - la) * 0.5f;
    AxisSearch search;
    for (int i = 0; i < 3; ++i) {
        Vector3 l(0, 0, 0);
        l[i] = 1;
        search.Test(l, std::abs(half[i]) + r, e[i], mid[i], 1);
    }
    const float hl = glm::length(half);
    if (hl > kEps) {
        const Vector3 u = half / hl;
        for (int i = 0; i < 3; ++i) {
            Vector3 axis(0, 0, 0);
            axis[i] = 1;
            Vector3 l = glm::cross(u, axis);
            const float len = glm::length(l);
            if (len < 1e-5f)
                continue;
            l /= len;
            search.Test(l, r, std::abs(l.x) * e.x + std::abs(l.y) * e.y + std::abs(l.z) * e.z,
                        glm::dot(mid, l), 1.0f / kFacePreference);
        }
    }
    normal = box.axes * search.normal;
    depth = search.overlap;
    return true;
}

bool CoreCore(const WorldShape& a, const WorldShape& b, Vector3& normal, float& depth) {
    Vector3 ca, cb;
    const float d2 = SegmentSegment(a.segmentA(), a.segmentB(), b.segmentA(), b.segmentB(), ca, cb);
    const float sum = a.radius + b.radius;
    if (d2 > sum * sum)
        return false;
    const float d = std::sqrt(d2);
    if (d > 1e-7f) {
        normal = (ca - cb) / d;
    } else {
        normal = a.type == ShapeType::Capsule ? AnyPerpendicular(a.axes[0]) : Vector3(0, 1, 0);
    }
    depth = sum - d;
    return true;
}

}  // namespace

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 <= kEps)
        return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

float SegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    const Vector3 d1 = q1 - p1;
    const Vector3 d2 = q2 - p2;
    const Vector3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0;
    float t = 0;
    if (a <= kEps && e <= kEps) {
        // both points
    } else if (a <= kEps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > 1e-9f * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    return glm::dot(c1 - c2, c1 - c2);
}

bool Cast(const WorldShape& shape, Vector3 origin, Vector3 direction, float radius,
          float maxDistance, CastHit& hit) {
    float t = 0;
    Vector3 n(0, 0, 0);
    bool inside = false;
    bool found = false;
    switch (shape.type) {
        case ShapeType::Sphere:
        case ShapeType::Capsule: {
            const Vector3 a = shape.segmentA();
            const Vector3 b = shape.segmentB();
            const float r = shape.radius + radius;
            const Vector3 q = ClosestOnSegment(origin, a, b);
            if (glm::dot(origin - q, origin - q) <= r * r) {
                inside = true;
            } else if (shape.type == ShapeType::Sphere) {
                found = RaySphere(origin, direction, a, r, t, n);
            } else {
                found = RayCapsule(origin, direction, a, b, r, t, n);
            }
            break;
        }
        case ShapeType::Box: {
            const Vector3 lo = ToLocal(shape, origin);
            Vector3 q;
            if (PointBoxDistance2(shape, lo, q) <= radius * radius) {
                inside = true;
                break;
            }
            const Vector3 ld = glm::transpose(shape.axes) * direction;
            found = SweepBox(lo, ld, shape.halfExtents, radius, maxDistance, t, n);
            n = shape.axes * n;
            break;
        }
    }
    if (inside) {
        hit.distance = 0;
        hit.point = origin;
        hit.normal = -direction;
        return true;
    }
    if (!found || t > maxDistance)
        return false;
    hit.distance = t;
    hit.normal = n;
    hit.point = origin + direction * t - n * radius;
    return true;
}

bool Penetration(const WorldShape& a, const WorldShape& b, Vector3& normal, float& depth) {
    if (a.isBox() && b.isBox())
        return BoxBox(a, b, normal, depth);
    if (a.isBox()) {
        if (!CoreBox(b.segmentA(), b.segmentB(), b.radius, a, normal, depth))
            return false;
        normal = -normal;
        return true;
    }
    if (b.isBox())
        return CoreBox(a.segmentA(), a.segmentB(), a.radius, b, normal, depth);
    return CoreCore(a, b, normal, depth);
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    Vector3 n;
    float d;
    return Penetration(a, b, n, d);
}

}  // namespace engine::shapes
