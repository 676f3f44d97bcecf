/*
 * Keeps one GPU copy per mesh, keyed by the mesh's address, and brings it up to date when it is
 * asked for. Get decides whether the copy is stale and hands it to Upload, which creates the GL
 * objects once and afterwards only refills their buffers. Entries hold weak pointers, so the cache
 * doesn't keep meshes alive; Collect has to be called to free the copies of dead ones. Every GL
 * object is deleted through Release, which needs the context to be current, also when the
 * destructor runs.
 */
#include "engine/platform/gl/GlMeshCache.h"

#include "engine/platform/gl/GlShaders.h"

namespace engine {

namespace {

constexpr int kFloatsPerVertex = 8;  // position, normal, uv
// With 4-byte floats this is 32 bytes: position at 0, normal at 12, uv at 24. The attribute
// offsets and the packing loop in Upload must both follow this layout.
constexpr GLsizei kStride = kFloatsPerVertex * sizeof(float);

// VertexAttribPointer takes a byte offset disguised as a pointer while a vertex buffer is bound.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

GlMeshCache::GlMeshCache(const GlFunctions& gl, int instanceInputs)
    : gl_(gl), instanceInputs_(instanceInputs) {}

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, entry] : entries_)
        Release(entry.gpu);
}

// `mesh` must not be null, since its revision is read. The reference returned survives later
// insertions, as unordered_map doesn't move its elements, but ends when Collect erases the entry.
const GlMesh& GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    auto [it, added] = entries_.try_emplace(mesh.get());
    Entry& entry = it->second;
    // A different mesh now lives at a freed one's address: the weak pointer no longer matches.
    const bool replaced =
        !added && entry.source.owner_before(mesh) != mesh.owner_before(entry.source);
    if (added || replaced || entry.source.expired() || entry.revision != mesh->revision()) {
        entry.source = mesh;
        entry.revision = mesh->revision();
        Upload(*mesh, entry.gpu);
    }
    return entry.gpu;
}

void GlMeshCache::Collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            Release(it->second.gpu);
            // erase returns the next valid iterator, so the loop advances only in the other
            // branch.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& gpu) {
    ++uploads_;
    // The attribute setup is recorded in the vertex array along with the buffer names, so
    // refilling the same buffers later needs no new setup.
    if (gpu.vertexArray == 0) {
        gl_.GenVertexArrays(1, &gpu.vertexArray);
        gl_.GenBuffers(1, &gpu.vertexBuffer);
        gl_.GenBuffers(1, &gpu.indexBuffer);
        gl_.BindVertexArray(gpu.vertexArray);
        gl_.BindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        gl_.EnableVertexAttribArray(glsl::kPosition);
        gl_.VertexAttribPointer(glsl::kPosition, 3, GL_FLOAT, GL_FALSE, kStride, Offset(0));
        gl_.EnableVertexAttribArray(glsl::kNormal);
        gl_.VertexAttribPointer(glsl::kNormal, 3, GL_FLOAT, GL_FALSE, kStride,
                                Offset(3 * sizeof(float)));
        gl_.EnableVertexAttribArray(glsl::kUv);
        gl_.VertexAttribPointer(glsl::kUv, 2, GL_FLOAT, GL_FALSE, kStride,
                                Offset(6 * sizeof(float)));
        for (int i = 0; i < instanceInputs_; ++i) {
            const auto input = static_cast<GLuint>(glsl::kInstance0 + i);
            gl_.EnableVertexAttribArray(input);
            // A divisor of 1 moves the input on once per instance instead of once per vertex.
            gl_.VertexAttribDivisor(input, 1);
        }
        gl_.BindVertexArray(0);
    }

    const std::size_t count = mesh.positions.size();
    // An array whose length differs from the positions counts as absent: each vertex then gets an
    // upward normal or a zero uv.
    const bool hasNormals = mesh.normals.size() == count;
    const bool hasUvs = mesh.uvs.size() == count;
    vertexScratch_.resize(count * kFloatsPerVertex);
    for (std::size_t i = 0; i < count; ++i) {
        float* v = vertexScratch_.data() + i * kFloatsPerVertex;
        const Vector3 p = mesh.positions[i];
        const Vector3 n = hasNormals ? mesh.normals[i] : Vector3(0, 1, 0);
        const Vector2 uv = hasUvs ? mesh.uvs[i] : Vector2(0, 0);
        v[0] = p.x;
        v[1] = p.y;
        v[2] = p.z;
        v[3] = n.x;
        v[4] = n.y;
        v[5] = n.z;
        v[6] = uv.x;
        v[7] = uv.y;
    }
    // The vertex array holds the index buffer binding, so bind it before touching that buffer.
    gl_.BindVertexArray(gpu.vertexArray);
    gl_.BindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch_.size() * sizeof(float)),
                   vertexScratch_.data(), GL_STATIC_DRAW);
    // With 65535 vertices the highest valid index is 65534, which fits 16 bits; one vertex more
    // switches to 32-bit indices.
    if (count <= 0xffff) {
        shortScratch_.resize(mesh.indices.size());
        for (std::size_t i = 0; i < mesh.indices.size(); ++i)
            shortScratch_[i] = static_cast<std::uint16_t>(mesh.indices[i]);
        gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(shortScratch_.size() * sizeof(std::uint16_t)),
                       shortScratch_.data(), GL_STATIC_DRAW);
        gpu.indexType = GL_UNSIGNED_SHORT;
        gpu.indexSize = 2;
    } else {
        gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                       mesh.indices.data(), GL_STATIC_DRAW);
        gpu.indexType = GL_UNSIGNED_INT;
        gpu.indexSize = 4;
    }
    gl_.BindVertexArray(0);
    gpu.subMeshes.clear();
    for (int i = 0; i < mesh.subMeshCount(); ++i)
        gpu.subMeshes.push_back(mesh.GetSubMesh(i));
    if (gpu.subMeshes.empty())
        gpu.subMeshes.push_back({0, static_cast<int>(mesh.indices.size())});
}

void GlMeshCache::Release(GlMesh& gpu) {
    // A zero vertex array marks a mesh without GL objects; the reset below restores that state.
    if (gpu.vertexArray == 0)
        return;
    gl_.DeleteVertexArrays(1, &gpu.vertexArray);
    gl_.DeleteBuffers(1, &gpu.vertexBuffer);
    gl_.DeleteBuffers(1, &gpu.indexBuffer);
    gpu = {};
}

}  // namespace engine
