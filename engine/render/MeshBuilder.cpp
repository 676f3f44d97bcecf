/*
 * Collects vertices and triangles in a mesh under construction and hands it over in Build. The
 * flat-face and append helpers all end in AddVertex and AddTriangle, so the vertex lists grow in
 * step and each index is checked. Sub-meshes are recorded only as start offsets into the index
 * list and become ranges in Build.
 */
#include "engine/render/MeshBuilder.h"

#include <stdexcept>
#include <utility>

#include "engine/base/Math.h"

namespace engine {

std::uint32_t MeshBuilder::AddVertex(Vector3 position, Vector3 normal, Vector2 uv) {
    mesh_.positions.push_back(position);
    mesh_.normals.push_back(normal);
    mesh_.uvs.push_back(uv);
    return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto count = mesh_.positions.size();
    // Vertices must be added before the triangles that use them. The check precedes the insert, so
    // a throw leaves the index list unchanged.
    if (a >= count || b >= count || c >= count)
        throw std::out_of_range("mesh builder: triangle refers to a missing vertex");
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // Split along the a-c diagonal; both halves keep the winding of the quad.
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void MeshBuilder::AddFlatTriangle(Vector3 p0, Vector3 p1, Vector3 p2) {
    const Vector3 n = math::Normalized(glm::cross(p1 - p0, p2 - p0));
    const auto a = AddVertex(p0, n, {0, 0});
    const auto b = AddVertex(p1, n, {0, 1});
    const auto c = AddVertex(p2, n, {1, 1});
    AddTriangle(a, b, c);
}

void MeshBuilder::AddFlatQuad(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
    // The first three corners decide the normal for all four, so the quad should be planar.
    const Vector3 n = math::Normalized(glm::cross(p1 - p0, p2 - p0));
    const auto a = AddVertex(p0, n, {0, 0});
    const auto b = AddVertex(p1, n, {0, 1});
    const auto c = AddVertex(p2, n, {1, 1});
    const auto d = AddVertex(p3, n, {1, 0});
    AddQuad(a, b, c, d);
}

void MeshBuilder::Append(const Mesh& mesh, const Matrix4& transform) {
    const glm::mat3 linear(transform);
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale. It
    // needs an invertible transform: a scale of 0 on one axis has no inverse.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    const bool mirrored = glm::determinant(linear) < 0;
    // Taken before any vertex is added, to shift the incoming indices: with 8 vertices already
    // present, index 3 becomes 11.
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        // Meshes with missing normals or uvs are accepted and padded with zeros, which keeps the
        // lists one per position.
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 0, 0);
        const Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2(0, 0);
        AddVertex(Vector3(transform * Vector4(mesh.positions[i], 1)),
                  math::Normalized(normalMatrix * n), uv);
    }
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = base + mesh.indices[i];
        std::uint32_t b = base + mesh.indices[i + 1];
        std::uint32_t c = base + mesh.indices[i + 2];
        if (mirrored)
            std::swap(b, c);
        AddTriangle(a, b, c);
    }
}

void MeshBuilder::BeginSubMesh() {
    // An empty current sub-mesh is reused rather than left as an empty slot.
    if (static_cast<int>(mesh_.indices.size()) != subMeshStarts_.back())
        subMeshStarts_.push_back(static_cast<int>(mesh_.indices.size()));
}

Mesh MeshBuilder::Build() {
    Mesh out = std::move(mesh_);
    out.name = name_;
    // With a single start the list stays empty, which Mesh reads as one sub-mesh covering all
    // indices.
    if (subMeshStarts_.size() > 1) {
        const int total = static_cast<int>(out.indices.size());
        for (std::size_t i = 0; i < subMeshStarts_.size(); ++i) {
            const int start = subMeshStarts_[i];
            // Each range ends where the next begins: starts {0, 6} with 18 indices give {0, 6} and
            // {6, 12}.
            const int end = i + 1 < subMeshStarts_.size() ? subMeshStarts_[i + 1] : total;
            out.subMeshes.push_back({start, end - start});
        }
    }
    out.MarkModified();
    // A moved-from mesh has no guaranteed contents, so it is replaced outright. name_ was only
    // copied and also names the next mesh built.
    mesh_ = Mesh();
    subMeshStarts_ = {0};
    return out;
}

}  // namespace engine
