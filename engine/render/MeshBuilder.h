#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Mesh.h"

namespace engine {

// Assembles a mesh in code: vertices, triangles, flat faces and whole meshes appended with a
// transform, so bodies can be put together from primitives. Triangles wind clockwise seen from
// the front (see Mesh).
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name = {}) : name_(std::move(name)) {}

    std::uint32_t AddVertex(Vector3 position, Vector3 normal, Vector2 uv = {0, 0});
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Corners a, b, c, d clockwise seen from the front.
    void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    // Flat-shaded faces with their own vertices; corners clockwise seen from the front.
    void AddFlatTriangle(Vector3 p0, Vector3 p1, Vector3 p2);
    void AddFlatQuad(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3);
    // Copies `mesh` in, carried through `transform`. Normals follow the inverse transpose, and a
    // mirroring transform flips the winding so the faces still look outwards. The appended
    // triangles join the current sub-mesh.
    void Append(const Mesh& mesh, const Matrix4& transform = Matrix4(1.0f));
    // Triangles added from here on form the next sub-mesh (the next material slot).
    void BeginSubMesh();

    int vertexCount() const { return static_cast<int>(mesh_.positions.size()); }
    int indexCount() const { return static_cast<int>(mesh_.indices.size()); }

    // The finished mesh with its bounds; the builder starts over empty.
    Mesh Build();

private:
    std::string name_;
    Mesh mesh_;
    std::vector<int> subMeshStarts_{0};
};

}  // namespace engine
