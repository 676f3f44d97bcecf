/*
 * Drops, pushes and stacks rigid bodies over a shared floor and compares where they end up with
 * values worked out by hand. A parameterised test takes shapes from a table, lets each fall and
 * expects it to sleep on the floor. The other tests set up one situation each, run a number of
 * fixed steps of 0.02 s and then read the transform and velocity, so their step counts and
 * tolerances go together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PhysicsFixture.h"

using namespace engine;

namespace {

// A floor whose top is at y = 0.
struct RigidbodyTest : PhysicsFixture {
    // Kept so that a test can take the floor away from under a body.
    BoxCollider* floor = nullptr;
    void SetUp() override {
        PhysicsFixture::SetUp();
        // With the top at zero, a body's resting height is just the distance from its centre to
        // its underside.
        floor = &Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    }
    // Puts the body on the collider's own object, so the shape has to be made first.
    Rigidbody& Drop(Collider& c) { return c.gameObject().AddComponent<Rigidbody>(); }
};

// The shape is built by a function because it needs the running test's world, which does not exist
// when the table is initialised.
struct Dropped {
    const char* name;
    std::function<Collider&(RigidbodyTest&)> make;
    float restingY;
};

const Dropped kDropped[] = {
    {"box",
     [](RigidbodyTest& f) -> Collider& {
         return f.Box("box", {0, 3, 0});
     },
     0.5f},
    {"turned scaled box",
     [](RigidbodyTest& f) -> Collider& {
         // Scaling y by 0.5 halves the half height to 0.25; the turn about y leaves it alone.
         return f.Box("box", {0, 3, 0}, {1, 1, 1}, {0, 30, 0}, {2, 0.5f, 1});
     },
     0.25f},
    {"sphere",
     [](RigidbodyTest& f) -> Collider& {
         return f.Sphere("ball", {1, 2, 1}, 0.3f);
     },
     0.3f},
    {"lying capsule",
     [](RigidbodyTest& f) -> Collider& {
         auto& c = f.Object("fuse", {0, 1, 0}).AddComponent<CapsuleCollider>();
         c.radius = 0.1f;
         c.height = 0.6f;
         // Lies along z, so it rests on its radius of 0.1. The standing capsule below keeps the
         // default axis and rests on half its height, 0.3.
         c.direction = 2;
         return c;
     },
     0.1f},
    {"standing capsule",
     [](RigidbodyTest& f) -> Collider& {
         auto& c = f.Object("fuse", {0, 1, 0}).AddComponent<CapsuleCollider>();
         c.radius = 0.1f;
         c.height = 0.6f;
         return c;
     },
     0.3f},
};

struct RigidbodyDrop : RigidbodyTest, ::testing::WithParamInterface<Dropped> {};

// GoogleTest rejects parameter names that contain spaces, so they become underscores.
std::string DroppedName(const ::testing::TestParamInfo<Dropped>& param) {
    std::string n = param.param.name;
    for (char& ch : n)
        ch = ch == ' ' ? '_' : ch;
    return n;
}

}  // namespace

TEST_P(RigidbodyDrop, ComesToRestOnTop) {
    Collider& c = GetParam().make(*this);
    Rigidbody& body = Drop(c);
    const Vector3 start = c.transform().position();
    Steps(150);  // three seconds
    const Vector3 p = c.transform().position();
    EXPECT_NEAR(p.y, GetParam().restingY, 0.01f);
    EXPECT_NEAR(p.x, start.x, 1e-3f);
    EXPECT_NEAR(p.z, start.z, 1e-3f);
    EXPECT_TRUE(body.IsSleeping());
    // Compared exactly: a sleeping body must have no leftover drift, however small.
    EXPECT_EQ(body.velocity, Vector3(0, 0, 0));
    // A ray from above lands on its top.
    const auto hit = physics().Raycast({{p.x, 5, p.z}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &c);
}

INSTANTIATE_TEST_SUITE_P(Rigidbody, RigidbodyDrop, ::testing::ValuesIn(kDropped), DroppedName);

TEST_F(RigidbodyTest, FallsFreelyUnderGravityUntilItLands) {
    // High enough that the floor plays no part during the second that is measured.
    Rigidbody& body = Drop(Box("box", {0, 100, 0}));
    Steps(50);  // one second
    // Semi-implicit steps: v after n steps is n g dt, the fall is g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(body.velocity.y, -9.81f, 1e-3f);
    // The sum is 9.81 * 0.0004 * 1275 = 5.003, which differs from the 4.905 of continuous motion
    // by far more than the tolerance.
    EXPECT_NEAR(body.transform().position().y, 100 - 9.81f * 0.0004f * 50 * 51 / 2, 1e-3f);
    body.useGravity = false;
    body.velocity = Vector3(0, 0, 0);
    Steps(10);
    EXPECT_NEAR(body.transform().position().y, 100 - 9.81f * 0.0004f * 50 * 51 / 2, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodiesStayWhereCodePutsThem) {
    Rigidbody& body = Drop(Box("cover", {0, 2, 0}));
    body.isKinematic = true;
    // Must neither move the kinematic body nor be saved up for the moment it becomes dynamic, when
    // it has to drop and lie at 0.5.
    body.AddForce({0, 100, 0}, ForceMode::Impulse);
    Steps(20);
    EXPECT_EQ(body.transform().position(), Vector3(0, 2, 0));
    body.isKinematic = false;  // the cover drops
    Steps(100);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.01f);
}

TEST_F(RigidbodyTest, ForcesAndImpulsesChangeTheVelocity) {
    Rigidbody& body = Drop(Box("box", {0, 50, 0}));
    body.useGravity = false;
    body.mass = 2;
    body.AddForce({4, 0, 0}, ForceMode::Impulse);
    Steps(1);
    // Impulse over mass: 4 / 2 = 2.
    EXPECT_NEAR(body.velocity.x, 2, 1e-5f);
    body.AddForce({0, 0, 100}, ForceMode::Force);  // for one step of 0.02 s
    Steps(1);
    // Force times step over mass: 100 * 0.02 / 2 = 1.
    EXPECT_NEAR(body.velocity.z, 1, 1e-5f);
    body.drag = 1;
    Steps(1);
    // Drag divides the velocity by 1 + drag * dt. Multiplying by 1 - drag * dt would give 1.96
    // instead of 1.9608, which the tolerance tells apart.
    EXPECT_NEAR(body.velocity.x, 2 / 1.02f, 1e-4f);
}

TEST_F(RigidbodyTest, ASleepingBodyWakesWhenItsFloorGoes) {
    Rigidbody& body = Drop(Box("box", {0, 0.5f, 0}));
    Steps(60);
    ASSERT_TRUE(body.IsSleeping());
    floor->SetEnabled(false);
    Steps(10);
    EXPECT_FALSE(body.IsSleeping());
    // Ten steps of free fall cover about 0.22, so the box should be near 0.28.
    EXPECT_LT(body.transform().position().y, 0.4f);
}

TEST_F(RigidbodyTest, SlidingStopsByFrictionAndSolidsStopSideways) {
    Rigidbody& body = Drop(Box("box", {0, 0.5f, 0}));
    Box("wall", {3, 1, 0}, {1, 2, 10});
    body.velocity = Vector3(2, 0, 0);
    Steps(150);
    const Vector3 p = body.transform().position();
    // Friction 0.4: a slide of v^2 / (2 0.4 g) = 0.51; the wall's face is at x = 2.5.
    EXPECT_GT(p.x, 0.3f);
    EXPECT_LT(p.x, 0.7f);
    EXPECT_NEAR(p.y, 0.5f, 0.01f);
    // Writing the velocity must set a resting body moving again. Friction alone would need some 51
    // units to stop it, so it is the wall that holds its centre at 2.5 - 0.5 = 2.
    body.velocity = Vector3(20, 0, 0);
    Steps(150);
    EXPECT_NEAR(body.transform().position().x, 2.0f, 0.01f);
}

TEST_F(RigidbodyTest, BoxesStackAndAKinematicLiftPushesThemUp) {
    auto& lift = Box("lift", {0, 0.05f, 0}, {2, 0.1f, 2});
    lift.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    Rigidbody& lower = Drop(Box("lower", {0, 1, 0}));
    Rigidbody& upper = Drop(Box("upper", {0, 2.5f, 0}));
    Steps(150);
    // The lift's top is at 0.1, so the centres settle at 0.6 and 1.6, and each rises by the lift's
    // 0.5 later.
    EXPECT_NEAR(lower.transform().position().y, 0.6f, 0.02f);
    EXPECT_NEAR(upper.transform().position().y, 1.6f, 0.03f);
    for (int i = 0; i < 50; ++i) {  // up by 0.5 over one second
        // Moved a little before every step, so that the stack is carried up gradually and not
        // overlapped by one big jump.
        lift.transform().Translate({0, 0.01f, 0});
        Steps(1);
    }
    Steps(50);
    EXPECT_NEAR(lower.transform().position().y, 1.1f, 0.02f);
    EXPECT_NEAR(upper.transform().position().y, 2.1f, 0.03f);
}

TEST_F(RigidbodyTest, TriggersAndOtherCollidersOfTheBodyAreNotSolid) {
    auto& zone = Box("zone", {0, 1, 0}, {4, 1, 4});
    zone.isTrigger = true;
    Rigidbody& body = Drop(Sphere("ball", {0, 3, 0}, 0.25f));
    Steps(100);
    EXPECT_NEAR(body.transform().position().y, 0.25f, 0.01f);  // through the zone, onto the floor
    auto& ghost = Sphere("ghost", {5, 3, 0}, 0.25f);
    ghost.isTrigger = true;
    Drop(ghost);
    Steps(100);
    // Two seconds of free fall cover nearly 20 units, far past the floor's underside at -1.
    EXPECT_LT(ghost.transform().position().y, -1.0f);  // a body of triggers only falls through
}
