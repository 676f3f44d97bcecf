/*
 * Compares generated shapes with sizes and volumes known from geometry. Solids go through one
 * table: each is built, checked for sound structure and closedness, then measured. Flat sheets
 * have no inside, so they are checked by normal, extent and triangle count instead. An L-shaped
 * profile serves as the concave case for extrusion, in both winding directions.
 */
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "MeshChecks.h"
#include "engine/base/Math.h"

using namespace engine;

namespace {

constexpr float kPi = math::kPi;

// build is a function, so the mesh is made inside the test, under its trace, and not during static
// initialisation.
struct Solid {
    std::string name;
    std::function<Mesh()> build;
    Vector3 min, max;
    float volume;
    float volumeTolerance;  // faceted curves hold a little less than the true shape
};

// The inner box, slabs on its faces, quarter cylinders along its edges and a sphere's worth of
// corners.
float RoundedBoxVolume(Vector3 inner, float r) {
    // For inner (1.6, 0.6, 0.6) and r = 0.2: core 0.576, slabs 0.912, edges 0.352, corners 0.034,
    // together about 1.873, against 2 for the sharp box.
    const float a = inner.x, b = inner.y, c = inner.z;
    return a * b * c + 2 * r * (a * b + b * c + c * a) + kPi * r * r * (a + b + c) +
           4.0f / 3 * kPi * r * r * r;
}

// Three unit squares with the inward corner at (1, 1), listed counter-clockwise with y up.
// Extruded by 2 it holds volume 6.
const std::vector<Vector2> kLProfile = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

// Takes its argument by value, so kLProfile keeps its order.
std::vector<Vector2> Reversed(std::vector<Vector2> p) {
    std::reverse(p.begin(), p.end());
    return p;
}

// The plain capsule has total height 2: a cylinder of height 1 plus two half-spheres of radius
// 0.5. With height 0.4, less than the two caps need, the result is expected to be a full sphere of
// radius 0.5, not a squashed one.
const std::vector<Solid> kSolids = {
    {"cube",
     [] {
         return primitives::Cube({1, 2, 3});
     },
     {-0.5f, -1, -1.5f},
     {0.5f, 1, 1.5f},
     6,
     1e-4f},
    {"sphere", [] { return primitives::Sphere(); }, Vector3(-0.5f), Vector3(0.5f),
     4.0f / 3 * kPi * 0.125f, 0.03f},
    {"cylinder",
     [] { return primitives::Cylinder(); },
     {-0.5f, -1, -0.5f},
     {0.5f, 1, 0.5f},
     kPi * 0.25f * 2,
     0.02f},
    {"capsule",
     [] { return primitives::Capsule(); },
     {-0.5f, -1, -0.5f},
     {0.5f, 1, 0.5f},
     kPi * 0.25f * 1 + 4.0f / 3 * kPi * 0.125f,
     0.03f},
    {"capsule all caps", [] { return primitives::Capsule(0.5f, 0.4f); }, Vector3(-0.5f),
     Vector3(0.5f), 4.0f / 3 * kPi * 0.125f, 0.03f},
    {"rounded box",
     [] {
         // The inner box is the full size less the radius on both sides: 2 - 0.4 = 1.6 and 1 - 0.4
         // = 0.6.
         return primitives::RoundedBox({2, 1, 1}, 0.2f);
     },
     {-1, -0.5f, -0.5f},
     {1, 0.5f, 0.5f},
     RoundedBoxVolume({1.6f, 0.6f, 0.6f}, 0.2f),
     0.02f},
    {"sharp rounded box",
     [] {
         // Radius 0 must collapse to a plain box without leaving zero-area triangles in the
         // rounded parts, which ExpectWellFormed would reject.
         return primitives::RoundedBox({1, 2, 3}, 0);
     },
     {-0.5f, -1, -1.5f},
     {0.5f, 1, 1.5f},
     6,
     1e-4f},
    {"extruded L",
     [] { return primitives::Extrude(kLProfile, 2); },
     {0, 0, -1},
     {2, 2, 1},
     6,
     1e-4f},
    {"extruded L wound the other way",
     [] { return primitives::Extrude(Reversed(kLProfile), 2); },
     {0, 0, -1},
     {2, 2, 1},
     6,
     1e-4f},
};

}  // namespace

TEST(Primitives, SolidsAreClosedFacingOutwardsAndSizedAsAsked) {
    for (const Solid& s : kSolids) {
        SCOPED_TRACE(s.name);
        const Mesh mesh = s.build();
        ExpectWellFormed(mesh, s.name);
        EXPECT_TRUE(IsClosed(mesh));
        // The tolerance is relative: for the sphere, 3 percent of 0.524 allows about 0.016.
        EXPECT_NEAR(SignedVolume(mesh), s.volume, s.volume * s.volumeTolerance);
        EXPECT_TRUE(math::Equals(mesh.bounds().min, s.min));
        EXPECT_TRUE(math::Equals(mesh.bounds().max, s.max));
    }
}

TEST(Primitives, FlatShapesFaceTheirSideAndSpanTheirSize) {
    struct Sheet {
        std::string name;
        Mesh mesh;
        Vector3 normal, min, max;
        int triangles;
    };
    // The default plane's 200 triangles are 100 cells of two; the 4 by 2 plane with a last
    // argument of 1 is a single cell.
    const std::vector<Sheet> sheets = {
        {"plane", primitives::Plane(), {0, 1, 0}, {-5, 0, -5}, {5, 0, 5}, 200},
        {"plane 4x2", primitives::Plane(4, 2, 1), {0, 1, 0}, {-2, 0, -1}, {2, 0, 1}, 2},
        {"quad", primitives::Quad(), {0, 0, -1}, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, 2},
    };
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.name);
        ExpectWellFormed(s.mesh, s.name);
        EXPECT_EQ(s.mesh.triangleCount(), s.triangles);
        for (const Vector3& n : s.mesh.normals)
            EXPECT_TRUE(math::Equals(n, s.normal));
        EXPECT_TRUE(math::Equals(s.mesh.bounds().min, s.min));
        EXPECT_TRUE(math::Equals(s.mesh.bounds().max, s.max));
    }
}

TEST(Primitives, ExtrudedCapsCoverTheConcaveProfileExactly) {
    const Mesh mesh = primitives::Extrude(kLProfile, 1);
    // Six walls of two triangles, and each cap of n - 2 triangles.
    EXPECT_EQ(mesh.triangleCount(), 12 + 2 * 4);
    float capArea = 0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vector3 a = mesh.positions[mesh.indices[i]];
        const Vector3 face = glm::cross(mesh.positions[mesh.indices[i + 1]] - a,
                                        mesh.positions[mesh.indices[i + 2]] - a);
        // Walls run along z, so their cross product has no z part and this picks out the caps.
        // Both are summed, hence twice the area of 3; a triangle bridging the notch would push the
        // sum above 6.
        if (std::abs(face.z) > 0)
            capArea += glm::length(face) * 0.5f;
    }
    EXPECT_NEAR(capArea, 2 * 3.0f, 1e-4f);  // the L covers three unit squares
}

TEST(Primitives, ExtrudeRejectsAProfileOfFewerThanThreePoints) {
    // Two points enclose no area, so there is nothing to cap.
    EXPECT_THROW(primitives::Extrude({{0, 0}, {1, 0}}, 1), std::invalid_argument);
}
