/*
 * Checks ray, sphere-cast and overlap queries against worlds built from scene objects. The ray
 * table and BuildRayScene belong together: the rows name objects of that scene and give distances
 * worked out from its positions and sizes, so a change to one needs a change to the other. The
 * remaining tests lay out their own scenes. Some of them pin down when a query notices a change:
 * switching a collider on or off counts at once, while a moved transform counts only after the
 * poses have been read again.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

struct PhysicsWorldFixture : PhysicsFixture {
    // A street of targets for the ray table: every ray starts on the z = 0 plane and points +z
    // unless it says otherwise.
    void BuildRayScene() {
        // Half the depth of 1 puts the near face at z = 9.5, and the width of 4 covers x from -2
        // to 2. The lanes at x = 5 and x = -5 stay clear of it.
        Box("wall", {0, 0, 10}, {4, 4, 1});
        // Stands in front of the wall on the same line, so one ray gives 4.5 when triggers are
        // asked for and 9.5 when they are ignored.
        Box("trigger", {0, 0, 5}).isTrigger = true;
        Box("layer9", {5, 0, 10}).gameObject().SetLayer(9);
        Box("ignoreRaycast", {-15, 0, 10}).gameObject().SetLayer(LayerMask::kIgnoreRaycastLayer);
        // The rows for this box and the inactive one use the full layer mask, so a miss there
        // cannot be blamed on layers.
        Box("disabled", {-5, 0, 10}).SetEnabled(false);
        Box("inactive", {-10, 0, 10}).gameObject().SetActive(false);
        // Turned 45 degrees about y: its +x face looks towards -z and +x.
        Box("rotated", {0, 10, 10}, {2, 2, 2}, {0, 45, 0});
        // Scaled per axis and turned: 1 x 1 x 4 long on world x.
        Box("scaled", {0, -10, 10}, {1, 1, 1}, {0, 90, 0}, {1, 1, 4});
        // Lies along world x. The height of 3 includes both caps, so it spans x from 8.5 to 11.5
        // and the cap centres sit at x = 9 and x = 11.
        auto& capsule = Object("capsule", {10, 0, 10}).AddComponent<CapsuleCollider>();
        capsule.radius = 0.5f;
        capsule.height = 3;
        capsule.direction = 0;
        // Local y capsule turned onto world x and stretched: height 2 x 2, radius 0.5.
        auto& turned = Object("turnedCapsule", {20, 0, 10}, {0, 0, 90}, {1, 2, 1})
                           .AddComponent<CapsuleCollider>();
        // The total length of 4 reaches from x = 18 to x = 22, with the right cap's centre at
        // 21.5. The ray at 21.7 therefore meets the cap and the one at 22.05 passes it.
        turned.radius = 0.5f;
        turned.height = 2;
        // Scaled by its largest axis: radius 0.5 x 3.
        Object("sphere", {30, 0, 10}, {0, 0, 0}, {1, 3, 1}).AddComponent<SphereCollider>();
    }
};

// One ray and what it must report. When no hit is expected, distance and normal are not looked at.
struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    LayerMask mask;
    QueryTriggers triggers;
    const char* hit;  // null: nothing
    float distance;
    Vector3 normal;
};

// Sine and cosine of 45 degrees, the two non-zero parts of the turned box's face normal.
const float kS = std::sqrt(0.5f);
// Despite the short name this leaves out the ignore-raycast layer; rows that need every layer say
// Everything().
const auto kAll = LayerMask::DefaultRaycastLayers();
const auto kInf = PhysicsWorld::kInfinity;
const auto kIgnore = QueryTriggers::Ignore;

// Distances come from the scene's geometry. The turned box has its near edge at z = 10 - sqrt(2) =
// 8.586 above x = 0, and its face recedes one for one with x, so the ray at x = 0.5 travels 9.086.
// The capsule ray at x = 11.25 is 0.25 beyond the cap centre, where the cap is sqrt(0.25 - 0.0625)
// = 0.433 deep, giving 9.567 and a normal x of 0.25 / 0.5. Rays that start inside report distance
// 0 and a normal opposite to their direction.
const RayCase kRayCases[] = {
    {"nearest solid", {0, 0, 0}, {0, 0, 1}, kInf, kAll, kIgnore, "wall", 9.5f, {0, 0, -1}},
    {"trigger when asked",
     {0, 0, 0},
     {0, 0, 1},
     kInf,
     kAll,
     QueryTriggers::Collide,
     "trigger",
     4.5f,
     {0, 0, -1}},
    {"unnormalised direction", {0, 0, 0}, {0, 0, 3}, kInf, kAll, kIgnore, "wall", 9.5f, {0, 0, -1}},
    {"short of max distance", {0, 0, 0}, {0, 0, 1}, 9.4f, kAll, kIgnore, nullptr, 0, {}},
    {"max distance is inclusive",
     {0, 0, 0},
     {0, 0, 1},
     9.5f,
     kAll,
     kIgnore,
     "wall",
     9.5f,
     {0, 0, -1}},
    {"starts inside", {0, 0, 10}, {0, 0, 1}, kInf, kAll, kIgnore, "wall", 0, {0, 0, -1}},
    {"starts inside going sideways",
     {1, 1, 10},
     {1, 0, 0},
     kInf,
     kAll,
     kIgnore,
     "wall",
     0,
     {-1, 0, 0}},
    {"points away", {0, 0, 12}, {0, 0, 1}, kInf, kAll, kIgnore, nullptr, 0, {}},
    {"layer in the mask", {5, 0, 0}, {0, 0, 1}, kInf, kAll, kIgnore, "layer9", 9.5f, {0, 0, -1}},
    {"layer masked out",
     {5, 0, 0},
     {0, 0, 1},
     kInf,
     LayerMask::Everything().Without(9),
     kIgnore,
     nullptr,
     0,
     {}},
    {"ignore-raycast layer skipped by default",
     {-15, 0, 0},
     {0, 0, 1},
     kInf,
     kAll,
     kIgnore,
     nullptr,
     0,
     {}},
    {"ignore-raycast layer when named",
     {-15, 0, 0},
     {0, 0, 1},
     kInf,
     LayerMask::Layer(LayerMask::kIgnoreRaycastLayer),
     kIgnore,
     "ignoreRaycast",
     9.5f,
     {0, 0, -1}},
    {"disabled collider",
     {-5, 0, 0},
     {0, 0, 1},
     kInf,
     LayerMask::Everything(),
     kIgnore,
     nullptr,
     0,
     {}},
    {"inactive object",
     {-10, 0, 0},
     {0, 0, 1},
     kInf,
     LayerMask::Everything(),
     kIgnore,
     nullptr,
     0,
     {}},
    {"rotated box face",
     {0.5f, 10, 0},
     {0, 0, 1},
     kInf,
     kAll,
     kIgnore,
     "rotated",
     10 - std::sqrt(2.0f) + 0.5f,
     {kS, 0, -kS}},
    {"scaled box end", {0, -10, 0}, {0, 0, 1}, kInf, kAll, kIgnore, "scaled", 9.5f, {0, 0, -1}},
    {"scaled box side", {-5, -10, 10}, {1, 0, 0}, kInf, kAll, kIgnore, "scaled", 3, {-1, 0, 0}},
    {"capsule body", {10.5f, 0, 0}, {0, 0, 1}, kInf, kAll, kIgnore, "capsule", 9.5f, {0, 0, -1}},
    {"capsule cap",
     {11.25f, 0, 0},
     {0, 0, 1},
     kInf,
     kAll,
     kIgnore,
     "capsule",
     10 - std::sqrt(0.25f - 0.0625f),
     {0.5f, 0, -std::sqrt(0.75f)}},
    {"capsule along its axis",
     {7, 0, 10},
     {1, 0, 0},
     kInf,
     LayerMask::GetMask({0}),
     kIgnore,
     "capsule",
     1.5f,
     {-1, 0, 0}},
    {"stretched capsule cap",
     {21.7f, 0, 0},
     {0, 0, 1},
     kInf,
     kAll,
     kIgnore,
     "turnedCapsule",
     10 - std::sqrt(0.25f - 0.04f),
     {0.4f, 0, -std::sqrt(0.84f)}},
    {"stretched capsule misses past its end",
     {22.05f, 0, 0},
     {0, 0, 1},
     kInf,
     kAll,
     kIgnore,
     nullptr,
     0,
     {}},
    {"sphere scaled by largest axis",
     {30, 0, 0},
     {0, 0, 1},
     kInf,
     kAll,
     kIgnore,
     "sphere",
     8.5f,
     {0, 0, -1}},
};

}  // namespace

TEST_F(PhysicsWorldFixture, RaycastTable) {
    BuildRayScene();
    for (const RayCase& c : kRayCases) {
        // Puts the row's name into failure messages, since all rows share the same checks.
        SCOPED_TRACE(c.name);
        const auto hit =
            physics().Raycast({c.origin, c.direction}, c.maxDistance, c.mask, c.triggers);
        if (!c.hit) {
            // The message is built only when the check fails, which is the one case where there is
            // a hit to read from.
            EXPECT_FALSE(hit) << "hit " << hit->collider->name();
            continue;
        }
        // Stops the test here because the checks below read through the result.
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        // Accepts either the math library's own notion of equality or a difference shorter than
        // 1e-4, which leaves room for rounding in the slanted normals.
        EXPECT_TRUE(math::Equals(hit->normal, c.normal) ||
                    glm::length(hit->normal - c.normal) < 1e-4f)
            << hit->normal.x << " " << hit->normal.y << " " << hit->normal.z;
        // Distances are in world units whatever the direction's length. For the direction {0, 0,
        // 3} the expected point is at z = 9.5, not 28.5, so the direction is normalised first.
        const Vector3 expectedPoint =
            c.distance == 0 ? c.origin : c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_LT(glm::length(hit->point - expectedPoint), 1e-4f);
    }
}

TEST_F(PhysicsWorldFixture, RaycastAllListsEveryHitNearestFirst) {
    BuildRayScene();
    std::vector<RaycastHit> hits;
    physics().RaycastAll({{0, 0, 0}, {0, 0, 1}}, hits, PhysicsWorld::kInfinity, kAll,
                         QueryTriggers::Collide);
    // Has to hold before the two elements are indexed.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->name(), "trigger");
    EXPECT_EQ(hits[1].collider->name(), "wall");
    // The trigger at 4.5 lies within this range, yet the count is 0: without the last argument
    // triggers are skipped, and the wall is too far. The list still holds two old hits, which the
    // call must clear.
    EXPECT_EQ(physics().RaycastAll({{0, 0, 0}, {0, 0, 1}}, hits, 5.0f), 0);
    EXPECT_TRUE(hits.empty());
}

// No step or sync runs in this test, so each change has to reach the queries by itself.
TEST_F(PhysicsWorldFixture, EnablingAgainPutsAColliderBackAndNewOnesCountAtOnce) {
    auto& box = Box("box", {0, 0, 5});
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    EXPECT_TRUE(physics().Raycast(ray));  // before any step
    box.SetEnabled(false);
    EXPECT_FALSE(physics().Raycast(ray));
    box.SetEnabled(true);
    EXPECT_TRUE(physics().Raycast(ray));
    box.gameObject().SetActive(false);
    EXPECT_FALSE(physics().Raycast(ray));
    box.gameObject().SetActive(true);
    EXPECT_TRUE(physics().Raycast(ray));
    // The reference to the box is dead after this, so it comes last.
    engine.scenes.DestroyImmediate(box.gameObject());
    EXPECT_FALSE(physics().Raycast(ray));
}

TEST_F(PhysicsWorldFixture, QueriesSeeMovesAtTheNextReading) {
    auto& box = Box("box", {0, 0, 5});
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    ASSERT_TRUE(physics().Raycast(ray));
    box.transform().SetPosition({0, 0, 8});
    // The object already stands at z = 8, but the query still uses the pose read earlier: 5 - 0.5
    // = 4.5.
    EXPECT_NEAR(physics().Raycast(ray)->distance, 4.5f, 1e-5f);  // as of the last reading
    physics().SyncTransforms();
    EXPECT_NEAR(physics().Raycast(ray)->distance, 7.5f, 1e-5f);
    // A changed size waits for a reading just as a moved transform does. Half of 3 brings the face
    // to 8 - 1.5 = 6.5.
    box.size = Vector3(3, 3, 3);
    Steps(1);
    EXPECT_NEAR(physics().Raycast(ray)->distance, 6.5f, 1e-5f);
    // Passing false keeps the local pose, so the local z of 8 under a parent at 2 becomes 10 in
    // the world and the face lies at 8.5. Keeping the world pose would leave the distance at 6.5
    // and prove nothing.
    box.gameObject().transform().SetParent(&Object("parent", {0, 0, 2}).transform(), false);
    Steps(1);
    EXPECT_NEAR(physics().Raycast(ray)->distance, 8.5f, 1e-5f);
}

TEST_F(PhysicsWorldFixture, EqualDistancesGoToTheColliderEnabledFirst) {
    Box("first", {0, 0, 5});
    Box("second", {0, 0, 5});
    for (int i = 0; i < 3; ++i) {
        // Asked again after each step, because reading the poses anew must not change which
        // collider wins the tie.
        EXPECT_EQ(physics().Raycast({{0, 0, 0}, {0, 0, 1}})->collider->name(), "first");
        Steps(1);
    }
}

TEST_F(PhysicsWorldFixture, SphereCastHitsInOrderOfDistance) {
    Sphere("ahead", {0, 0, 6});
    Box("offToTheSide", {0.9f, 0, 3});  // a thin ray would pass it
    auto& bar = Object("bar", {0, 0, 9}).AddComponent<CapsuleCollider>();
    bar.radius = 0.25f;
    bar.direction = 0;
    Box("trigger", {0, 0, 4}).isTrigger = true;
    // Its centre is 0.6 from the ray's origin, less than the radii 0.5 + 0.2, so the swept sphere
    // touches it before moving and the distance is 0.
    Sphere("atTheStart", {0, 0.6f, 0}, 0.2f);
    Sphere("beyond", {0, 0, 30});
    std::vector<RaycastHit> hits;
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    // Four hits, because the trigger is skipped and "beyond" would first be touched at 30 - 0.5 -
    // 0.5 = 29, past the limit of 20.
    ASSERT_EQ(physics().SphereCastAll(ray, 0.5f, hits, 20.0f), 4);
    const char* names[] = {"atTheStart", "offToTheSide", "ahead", "bar"};
    // The side box has its front edge at x = 0.4, z = 2.5. A sphere of radius 0.5 reaches it when
    // its centre is sqrt(0.25 - 0.16) = 0.3 short, at 2.2. The ball gives 6 - 0.5 - 0.5 = 5 and
    // the bar 9 - 0.25 - 0.5 = 8.25.
    const float distances[] = {0, 2.2f, 5, 8.25f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(hits[static_cast<std::size_t>(i)].collider->name(), names[i]);
        EXPECT_NEAR(hits[static_cast<std::size_t>(i)].distance, distances[i], 1e-4f);
    }
    // The touching point is on the collider's surface: the box's front edge, the bar's front.
    EXPECT_LT(glm::length(hits[1].point - Vector3(0.4f, 0, 2.5f)), 1e-4f);
    EXPECT_LT(glm::length(hits[3].point - Vector3(0, 0, 8.75f)), 1e-4f);
    EXPECT_EQ(physics().SphereCast(ray, 0.5f, 20.0f)->collider->name(), "atTheStart");
    // Started at y = 2 the sphere reaches down to 1.5 and clears everything, even with no distance
    // limit.
    EXPECT_FALSE(physics().SphereCast({{0, 2, 0}, {0, 0, 1}}, 0.5f));
    ASSERT_EQ(physics().SphereCastAll(ray, 0.5f, hits, 20.0f, kAll, QueryTriggers::Collide), 5);
    // The trigger's face at 3.5 is touched at distance 3, which sorts it between the side box at
    // 2.2 and the ball at 5.
    EXPECT_EQ(hits[2].collider->name(), "trigger");
}

TEST_F(PhysicsWorldFixture, OverlapSphereKeepsTheEarliestUpToTheCap) {
    for (int i = 0; i < 15; ++i) {
        // Fourteen gaps of 0.4 rad make 5.6, short of a full turn, so the positions differ while
        // their distance from the probe is the same. Only the order of creation can then decide
        // who is kept.
        const float a = static_cast<float>(i) * 0.4f;
        Sphere("s" + std::to_string(i), {std::cos(a) * 0.5f, std::sin(a) * 0.5f, 0}, 0.1f);
    }
    Box("trigger", {0, 0, 0}).isTrigger = true;
    // Its centre is about 1.56 from the origin, more than 1 + 0.1, although its bounds reach into
    // the probe's.
    Sphere("inTheBoxCorner", {0.9f, 0.9f, 0.9f}, 0.1f);  // inside the probe's box, not the probe
    Sphere("layer9", {0, 0, 0.5f}, 0.1f).gameObject().SetLayer(9);

    std::array<Collider*, 10> found{};
    // More colliders overlap than the array holds; the count returned is the number stored, not
    // the number found.
    ASSERT_EQ(physics().OverlapSphere({0, 0, 0}, 1.0f, found, LayerMask::Everything().Without(9)),
              10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(found[static_cast<std::size_t>(i)]->name(), "s" + std::to_string(i));

    std::array<Collider*, 32> all{};
    // The fifteen small spheres and "layer9". Asking for triggers as well, below, adds the box and
    // makes 17.
    EXPECT_EQ(physics().OverlapSphere({0, 0, 0}, 1.0f, all), 16);
    EXPECT_EQ(physics().OverlapSphere({0, 0, 0}, 1.0f, all, LayerMask::Everything(),
                                      QueryTriggers::Collide),
              17);
    // No room at all is allowed and simply yields nothing.
    EXPECT_EQ(physics().OverlapSphere({0, 0, 0}, 1.0f, std::span<Collider*>()), 0);
    EXPECT_EQ(physics().OverlapSphere({5, 5, 5}, 0.003f, all), 0);
}

TEST_F(PhysicsWorldFixture, AFrameWithoutAFixedStepReadsPosesBeforeUpdate) {
    auto& box = Box("box", {0, 0, 5});
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    Steps(1);
    engine.time.SetTimeScale(0);  // paused: no fixed steps
    box.transform().SetPosition({0, 0, 8});
    // A single frame, with no fixed step and no explicit sync, still has to pick up the move to z
    // = 8.
    engine.Step(1.0f / 60);
    EXPECT_NEAR(physics().Raycast(ray)->distance, 7.5f, 1e-5f);
}
