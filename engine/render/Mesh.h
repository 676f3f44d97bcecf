#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/physics/Bounds.h"

namespace engine {

// A run of the index list drawn with one material slot of a renderer.
struct SubMesh {
    int indexStart = 0;
    int indexCount = 0;
};

// Triangle geometry for the renderer. Front faces wind clockwise seen from the front, so that
// cross(b - a, c - a) points out of the surface in our left-handed space. Code that edits the
// vertex lists calls MarkModified so the renderer knows to upload the mesh again.
class Mesh {
public:
    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;  // one per position
    std::vector<Vector2> uvs;      // one per position
    std::vector<std::uint32_t> indices;
    // Empty: the whole index list is one sub-mesh.
    std::vector<SubMesh> subMeshes;

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    int subMeshCount() const;
    SubMesh GetSubMesh(int index) const;

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Smooth normals: each vertex gets the area-weighted average of its triangles' normals.
    void RecalculateNormals();

    std::uint32_t revision() const { return revision_; }
    // Recomputes the bounds and bumps the revision.
    void MarkModified();

private:
    Bounds bounds_;
    std::uint32_t revision_ = 0;
};

}  // namespace engine
