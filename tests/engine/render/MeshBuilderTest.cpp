/*
 * Feeds transformed primitives and hand-made faces into a builder, then inspects the mesh that
 * Build returns. The expected bounds, volumes and index ranges are small enough to work out by
 * hand, while ExpectWellFormed, IsClosed and SignedVolume catch faces turned the wrong way. The
 * last test edits a finished mesh directly and checks that its derived data catches up.
 */
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "MeshChecks.h"
#include "engine/base/Math.h"
#include "engine/render/Primitives.h"

using namespace engine;

TEST(MeshBuilder, AppendCarriesPositionsAndNormalsThroughTheTransform) {
    MeshBuilder b("door");
    // Applied right to left: the quad is stretched to x -1..1, turned so that this width lies
    // along z, then moved to x = 3. Hence the flat box from (3, -0.5, -1) to (3, 0.5, 1).
    const Matrix4 m = glm::translate(Matrix4(1.0f), Vector3(3, 0, 0)) *
                      glm::mat4_cast(math::Euler(0, 90, 0)) *
                      glm::scale(Matrix4(1.0f), Vector3(2, 1, 1));
    b.Append(primitives::Quad(), m);
    const Mesh mesh = b.Build();
    EXPECT_EQ(mesh.name, "door");
    ExpectWellFormed(mesh, "door");
    // The quad faced -Z; a quarter turn to the right makes that -X.
    for (const Vector3& n : mesh.normals)
        EXPECT_TRUE(math::Equals(n, {-1, 0, 0}));
    EXPECT_TRUE(math::Equals(mesh.bounds().min, {3, -0.5f, -1}));
    EXPECT_TRUE(math::Equals(mesh.bounds().max, {3, 0.5f, 1}));
}

TEST(MeshBuilder, PiecesAppendedSideBySideFormOneMesh) {
    MeshBuilder b;
    b.Append(primitives::Cube(), glm::translate(Matrix4(1.0f), Vector3(-1, 0, 0)));
    b.Append(primitives::Cube(), glm::translate(Matrix4(1.0f), Vector3(1, 0, 0)));
    const Mesh mesh = b.Build();
    // Each cube keeps its own 24 vertices; appending merges none.
    EXPECT_EQ(mesh.vertexCount(), 48);
    EXPECT_NEAR(SignedVolume(mesh), 2, 1e-4f);
    EXPECT_TRUE(math::Equals(mesh.bounds().min, {-1.5f, -0.5f, -0.5f}));
}

TEST(MeshBuilder, AMirroringTransformKeepsTheFacesLookingOutwards) {
    MeshBuilder b;
    // The triangle has area 1 and depth 1, so volume 1. Negating x flips handedness, so Append has
    // to reverse the winding as well; otherwise the signed volume would come out as -1.
    b.Append(primitives::Extrude({{0, 0}, {2, 0}, {0, 1}}, 1),
             glm::scale(Matrix4(1.0f), Vector3(-1, 1, 1)));
    const Mesh mesh = b.Build();
    ExpectWellFormed(mesh, "mirrored");
    EXPECT_TRUE(IsClosed(mesh));
    EXPECT_NEAR(SignedVolume(mesh), 1, 1e-4f);
}

TEST(MeshBuilder, SubMeshesSplitTheIndexListInOrder) {
    MeshBuilder b;
    b.BeginSubMesh();  // nothing yet: still the first sub-mesh
    // A flat quad takes two triangles, so six indices, which is why the second sub-mesh starts at
    // 6.
    b.AddFlatQuad({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0});
    b.BeginSubMesh();
    b.AddFlatTriangle({0, 0, 1}, {0, 1, 1}, {1, 1, 1});
    const Mesh mesh = b.Build();
    ASSERT_EQ(mesh.subMeshCount(), 2);
    EXPECT_EQ(mesh.GetSubMesh(0).indexStart, 0);
    EXPECT_EQ(mesh.GetSubMesh(0).indexCount, 6);
    EXPECT_EQ(mesh.GetSubMesh(1).indexStart, 6);
    EXPECT_EQ(mesh.GetSubMesh(1).indexCount, 3);
    EXPECT_THROW(mesh.GetSubMesh(2), std::out_of_range);

    const Mesh single = primitives::Cube();
    EXPECT_EQ(single.subMeshCount(), 1);
    EXPECT_EQ(single.GetSubMesh(0).indexCount, 36);
}

TEST(MeshBuilder, ATriangleOnAMissingVertexIsRefused) {
    MeshBuilder b;
    b.AddVertex({0, 0, 0}, {0, 0, -1});
    EXPECT_THROW(b.AddTriangle(0, 1, 2), std::out_of_range);
}

TEST(Mesh, RecalculatedNormalsAndBoundsFollowEditedVertices) {
    Mesh mesh = primitives::Sphere(1, 12, 8);
    const std::uint32_t revision = mesh.revision();
    for (Vector3& p : mesh.positions)
        p *= 2.0f;
    // Zeroed so that the old normals cannot satisfy the check at the end.
    for (Vector3& n : mesh.normals)
        n = {0, 0, 0};
    mesh.RecalculateNormals();
    mesh.MarkModified();
    EXPECT_NE(mesh.revision(), revision);
    EXPECT_TRUE(math::Equals(mesh.bounds().max, {2, 2, 2}));
    // Smooth normals of a sphere point away from its centre.
    for (std::size_t i = 0; i < mesh.positions.size(); ++i)
        EXPECT_GT(glm::dot(mesh.normals[i], glm::normalize(mesh.positions[i])), 0.95f);
}
