#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/base/Math.h"
#include "engine/physics/ShapeQueries.h"

using namespace engine;

namespace {

// Random boxes, spheres and capsules of various sizes and turns near the origin.
struct ShapeQueriesFixture : ::testing::Test {
    std::mt19937 rng{11};

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    WorldShape Random(int kind) {
        ShapeParams p;
        p.type = static_cast<ShapeType>(kind % 3);
        p.size = Vector3(Uniform(0.2f, 2), Uniform(0.2f, 2), Uniform(0.2f, 2));
        p.radius = Uniform(0.1f, 0.8f);
        p.height = Uniform(0.1f, 3);
        p.direction = kind % 2;
        Affine pose;
        pose.linear =
            glm::mat3_cast(math::Euler(Uniform(0, 360), Uniform(0, 360), Uniform(0, 360)));
        pose.translation = Vector3(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
        return WorldShape::Make(p, pose);
    }
    static WorldShape Moved(WorldShape s, Vector3 by) {
        s.center += by;
        return s;
    }
};

}  // namespace

TEST_F(ShapeQueriesFixture, PushingOutAlongThePenetrationSeparates) {
    int overlapping = 0;
    for (int i = 0; i < 3000; ++i) {
        const WorldShape a = Random(i);
        const WorldShape b = Random(i / 3);
        Vector3 n;
        float depth;
        if (!shapes::Penetration(a, b, n, depth))
            continue;
        ++overlapping;
        ASSERT_NEAR(glm::length(n), 1, 1e-4f);
        ASSERT_GE(depth, 0);
        EXPECT_FALSE(shapes::Overlap(Moved(a, n * (depth + 1e-3f)), b)) << "case " << i;
        // Not much further than needed: half the depth back still overlaps.
        if (depth > 1e-2f) {
            EXPECT_TRUE(shapes::Overlap(Moved(a, n * (depth * 0.5f)), b)) << "case " << i;
        }
    }
    EXPECT_GT(overlapping, 1000);  // the cases mostly overlap, so the check has teeth
}

TEST_F(ShapeQueriesFixture, SweptSpheresStopWhereTheyFirstTouch) {
    // Marching a sphere along the ray finds the first touch to within a step.
    const float step = 0.002f;
    for (int i = 0; i < 600; ++i) {
        const WorldShape target = Random(i);
        const float radius = i % 4 == 0 ? 0.0f : Uniform(0.01f, 0.5f);
        const Vector3 origin(Uniform(-4, 4), Uniform(-4, 4), Uniform(-4, 4));
        const Vector3 dir = glm::normalize(
            target.center + Vector3(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)) - origin);
        shapes::CastHit hit;
        const bool found = shapes::Cast(target, origin, dir, radius, 10, hit);
        float touch = -1;
        for (float t = 0; t <= 10; t += step) {
            if (shapes::Overlap(WorldShape::Sphere(origin + dir * t, radius), target)) {
                touch = t;
                break;
            }
        }
        SCOPED_TRACE(i);
        ASSERT_EQ(found, touch >= 0);
        if (!found)
            continue;
        EXPECT_NEAR(hit.distance, touch, 2 * step);
        if (hit.distance > 0) {
            EXPECT_NEAR(glm::length(hit.normal), 1, 1e-3f);
            EXPECT_LT(glm::dot(hit.normal, dir), 1e-3f);  // facing the ray
            // The reported point lies on the target's surface, a radius from the swept centre.
            EXPECT_NEAR(glm::length(origin + dir * hit.distance - hit.point), radius, 1e-3f);
            EXPECT_TRUE(shapes::Overlap(WorldShape::Sphere(hit.point, 1e-3f), target));
        }
    }
}
