#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/platform/gl/GlFunctions.h"
#include "engine/render/Mesh.h"

namespace engine {

// A mesh as the GPU has it: a vertex array with the vertex and index buffers bound, and the
// per-instance inputs switched on (their buffer is given at each draw).
struct GlMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLenum indexType = GL_UNSIGNED_SHORT;
    int indexSize = 2;               // bytes per index
    std::vector<SubMesh> subMeshes;  // never empty once uploaded
};

// Uploads meshes on first use and again after Mesh::MarkModified; lets go of those whose mesh
// is gone. Meshes are known by address and checked against a weak pointer, so a new mesh at a
// freed one's address is uploaded afresh.
class GlMeshCache {
public:
    // Vertex inputs 0..2 (position, normal, uv) come from the mesh; `instanceInputs` inputs from
    // kInstance0 on advance once per instance.
    GlMeshCache(const GlFunctions& gl, int instanceInputs);
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;
    ~GlMeshCache();

    const GlMesh& Get(const std::shared_ptr<const Mesh>& mesh);
    // Frees the GPU copies of meshes that no longer exist.
    void Collect();

    int size() const { return static_cast<int>(entries_.size()); }
    long long uploads() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<const Mesh> source;
        std::uint32_t revision = 0;
        GlMesh gpu;
    };

    void Upload(const Mesh& mesh, GlMesh& gpu);
    void Release(GlMesh& gpu);

    const GlFunctions& gl_;
    int instanceInputs_;
    std::unordered_map<const Mesh*, Entry> entries_;
    std::vector<float> vertexScratch_;
    std::vector<std::uint16_t> shortScratch_;
    long long uploads_ = 0;
};

}  // namespace engine
