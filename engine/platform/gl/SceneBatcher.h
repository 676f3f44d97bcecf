#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "engine/platform/gl/SceneLighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;
class MeshRenderer;
class RenderWorld;

// One object's part as the mesh shader reads it per instance (six vec4 inputs).
struct MeshInstance {
    std::array<Vector4, 3> modelRows;  // rows of the affine model matrix
    Color color;
    Vector4 emission;  // rgb, smoothness in w
    Vector4 params;    // x: 1 lit, 0 unlit; y: the point lights reaching it, one bit each;
                       // z: the material's foot shade
};
static_assert(sizeof(MeshInstance) == 6 * sizeof(Vector4));

// Instances [first, first + count) of the list, drawn with one instanced call.
struct MeshBatch {
    const std::shared_ptr<const Mesh>* mesh = nullptr;  // the filter's pointer, valid this frame
    int subMesh = 0;
    int first = 0;
    int count = 0;
    RenderMode mode = RenderMode::Opaque;
    bool doubleSided = false;
    // The model matrix mirrors (negative determinant): front faces wind the other way round.
    bool mirrored = false;
    // The point lights reaching its instances, a bit each (the same for all of them), and
    // whether they shine (smoothness above 0): the renderer picks its shader by these.
    int pointMask = 0;
    bool specular = false;
    // Small enough for its lamps and highlight to be summed per vertex (see kVertexLitSize).
    bool vertexLit = false;
    // The depth of its nearest instance's centre along the view (opaque batches are drawn near
    // to far by it).
    float nearest = 0;
};

// The view planes of a camera, for culling boxes.
struct Frustum {
    std::array<Vector4, 6> planes;  // inside where dot(plane.xyz, p) + plane.w >= 0
    static Frustum FromViewProjection(const Matrix4& viewProjection);
    bool Intersects(Vector3 min, Vector3 max) const;
    bool IntersectsSphere(Vector3 center, float radius) const;
};

// What one camera sees of the mesh renderers, grouped for instanced drawing: opaque parts
// grouped by mesh, sub-mesh and face state (so a street of cubes is one draw), blended parts
// back to front (neighbours with the same mesh still merge). A batch's instances share their
// point lights and whether they shine, so each can be drawn by a shader doing only that work.
// Within a batch instances run near to far, so hidden pixels fail the depth test before they are
// shaded. Culls by layer and view box. The lists are reused from frame to frame.
class SceneBatcher {
public:
    // Parts no longer than this (world units, the longest side of their box) are lit per vertex:
    // a lamp's light changes little across a car, so only the ground and the long walls, where
    // lamps throw pools, pay for lighting every pixel.
    static constexpr float kVertexLitSize = 6.0f;

    // `lights` decides which point lights each instance is lit by.
    void Collect(const RenderWorld& world, const Camera& camera,
                 const SceneLighting& lights = SceneLighting{});

    // Opaque instances first, then the blended ones; batches index into it.
    const std::vector<MeshInstance>& instances() const { return instances_; }
    const std::vector<MeshBatch>& opaque() const { return opaque_; }
    const std::vector<MeshBatch>& blended() const { return blended_; }
    int culled() const { return culled_; }

private:
    struct Item {
        const std::shared_ptr<const Mesh>* mesh;
        int subMesh;
        RenderMode mode;
        bool doubleSided;
        bool mirrored;
        bool specular;
        int pointMask;
        bool vertexLit;
        float depth;  // of the centre, along the view
        int staged;   // index into staged_
    };

    void Add(const MeshRenderer& renderer, const Vector3& eye, const Vector3& forward,
             const Frustum& frustum, const SceneLighting& lights);
    static void Group(std::vector<Item>& items, std::vector<MeshBatch>& out,
                      const std::vector<MeshInstance>& staged,
                      std::vector<MeshInstance>& instances);

    std::vector<Item> opaqueItems_;
    std::vector<Item> blendedItems_;
    std::vector<MeshInstance> staged_;
    std::vector<MeshInstance> instances_;
    std::vector<MeshBatch> opaque_;
    std::vector<MeshBatch> blended_;
    int culled_ = 0;
};

}  // namespace engine
