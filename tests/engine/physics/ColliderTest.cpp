/*
 * Checks the world bounds of colliders, the body each one belongs to, and how layer and trigger
 * settings filter ray queries. The bounds cases are table rows that build a collider in the
 * fixture's scene and state the expected centre and half sizes. No physics step runs in these
 * tests, so each change has to be visible to the very next call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhysicsFixture.h"

using namespace engine;

namespace {

struct ColliderFixture : PhysicsFixture {};

// The collider is built by a function because it needs the live scene of the running test, which
// does not exist when the table is initialised.
struct Extent {
    const char* name;
    std::function<Collider&(ColliderFixture&)> make;
    Vector3 center;
    Vector3 extents;
};

// A square with half side 1, turned by 45 degrees, reaches sqrt(1 + 1) along each axis of its
// plane.
const float kR2 = std::sqrt(2.0f);

const Extent kExtents[] = {
    {"box turned about y",
     [](ColliderFixture& f) -> Collider& {
         return f.Box("b", {1, 2, 3}, {2, 2, 2}, {0, 45, 0});
     },
     {1, 2, 3},
     {kR2, 1, kR2}},
    {"box scaled per axis with an offset centre",
     [](ColliderFixture& f) -> Collider& {
         // Scale applies to the offset as well as the size: centre 1 * 2 = 2, half sizes 0.5 * (2,
         // 3, 4) = (1, 1.5, 2).
         auto& b = f.Box("b", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {2, 3, 4});
         b.center = Vector3(1, 0, 0);
         return b;
     },
     {2, 0, 0},
     {1, 1.5f, 2}},
    {"sphere by the largest axis",
     [](ColliderFixture& f) -> Collider& {
         // A sphere stays round under uneven scale: radius 0.5 times the largest factor, 3, gives
         // 1.5 on every axis.
         return f.Object("s", {0, 0, 0}, {0, 0, 0}, {1, 3, 1}).AddComponent<SphereCollider>();
     },
     {0, 0, 0},
     {1.5f, 1.5f, 1.5f}},
    {"capsule along x",
     [](ColliderFixture& f) -> Collider& {
         auto& c = f.Object("c", {0, 0, 0}).AddComponent<CapsuleCollider>();
         // The height includes the round caps, so half of 3 is the full reach along x.
         c.height = 3;
         c.direction = 0;
         return c;
     },
     {0, 0, 0},
     {1.5f, 0.5f, 0.5f}},
    {"capsule shorter than its width is a sphere",
     [](ColliderFixture& f) -> Collider& {
         // The x scale doubles the radius to 1. The height cannot be less than two radii, so every
         // half size is 1.
         return f.Object("c", {0, 0, 0}, {0, 0, 0}, {2, 1, 1}).AddComponent<CapsuleCollider>();
     },
     {0, 0, 0},
     {1, 1, 1}},
    {"child of a scaled parent",
     [](ColliderFixture& f) -> Collider& {
         // The parent scales the child's offset and size: 10 + 1 * 2 = 12, and 0.5 * 2 = 1.
         GameObject& parent = f.Object("p", {10, 0, 0}, {0, 0, 0}, {2, 2, 2});
         return f.Object("c", {1, 0, 0}, {0, 0, 0}, {1, 1, 1}, &parent.transform())
             .AddComponent<BoxCollider>();
     },
     {12, 0, 0},
     {1, 1, 1}},
};

}  // namespace

TEST_F(ColliderFixture, BoundsFollowPositionRotationAndScale) {
    for (const Extent& e : kExtents) {
        SCOPED_TRACE(e.name);
        const Bounds b = e.make(*this).bounds();
        EXPECT_LT(glm::length(b.center() - e.center), 1e-5f);
        EXPECT_LT(glm::length(b.extents() - e.extents), 1e-5f);
    }
}

TEST_F(ColliderFixture, AttachedBodyIsTheNearestEnabledOneUpTheParents) {
    GameObject& car = Object("car", {0, 0, 0});
    GameObject& lid = Object("lid", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, &car.transform());
    auto& lidCollider = Object("edge", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, &lid.transform())
                            .AddComponent<BoxCollider>();
    EXPECT_EQ(lidCollider.attachedRigidbody(), nullptr);
    auto& carBody = car.AddComponent<Rigidbody>();
    EXPECT_EQ(lidCollider.attachedRigidbody(), &carBody);
    auto& lidBody = lid.AddComponent<Rigidbody>();
    EXPECT_EQ(lidCollider.attachedRigidbody(), &lidBody);
    // A disabled body is passed over, and the search goes on up to the car.
    lidBody.SetEnabled(false);
    EXPECT_EQ(lidCollider.attachedRigidbody(), &carBody);
}

TEST_F(ColliderFixture, LayerAndTriggerFlagCountForQueriesAtOnce) {
    auto& box = Box("box", {0, 0, 5});
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    ASSERT_TRUE(physics().Raycast(ray));
    box.gameObject().SetLayer(9);
    EXPECT_FALSE(physics().Raycast(ray, 20.0f, LayerMask::Everything().Without(9)));
    box.isTrigger = true;
    EXPECT_FALSE(physics().Raycast(ray));
    // Including all layers and triggers finds the box again, so the miss above came from the
    // trigger flag and not from layer 9.
    EXPECT_TRUE(physics().Raycast(ray, 20.0f, LayerMask::Everything(), QueryTriggers::Collide));
}
