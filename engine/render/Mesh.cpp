/*
 * Derives a mesh's sub-meshes, bounds and normals from its public vertex and index lists. The
 * bounds are cached and go stale when positions are edited, until MarkModified refreshes them;
 * normals are recomputed only on an explicit call.
 */
#include "engine/render/Mesh.h"

#include <stdexcept>

#include "engine/base/Math.h"

namespace engine {

int Mesh::subMeshCount() const {
    return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size());
}

SubMesh Mesh::GetSubMesh(int index) const {
    // An empty list still answers for index 0, matching the count of 1 from subMeshCount.
    if (subMeshes.empty() && index == 0)
        return {0, static_cast<int>(indices.size())};
    if (index < 0 || index >= static_cast<int>(subMeshes.size()))
        throw std::out_of_range("mesh " + name + " has no sub-mesh " + std::to_string(index));
    return subMeshes[index];
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        // No vertices: fall back to default bounds, as there is no first position to start from.
        bounds_ = {};
        return;
    }
    Vector3 lo = positions[0];
    Vector3 hi = positions[0];
    for (const Vector3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_ = {lo, hi};
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vector3(0, 0, 0));
    // A trailing run of fewer than three indices is ignored. The indices must all be below the
    // vertex count; they are not checked here.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Unnormalised: the cross product's length is twice the area, which is the weight.
        const Vector3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals)
        n = math::Normalized(n);
}

void Mesh::MarkModified() {
    RecalculateBounds();
    ++revision_;
}

}  // namespace engine
