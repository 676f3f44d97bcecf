#include "engine/platform/gl/SceneBatcher.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

const Material kDefaultMaterial;

Vector4 Row(const Matrix4& m, int row) {
    return {m[0][row], m[1][row], m[2][row], m[3][row]};
}

float Determinant3(const Matrix4& m) {
    const Vector3 c0(m[0]), c1(m[1]), c2(m[2]);
    return glm::dot(c0, glm::cross(c1, c2));
}

template <class Item>
bool SameBatch(const MeshBatch& b, const Item& item) {
    return b.mesh->get() == item.mesh->get() && b.subMesh == item.subMesh && b.mode == item.mode &&
           b.doubleSided == item.doubleSided && b.mirrored == item.mirrored &&
           b.pointMask == item.pointMask && b.specular == item.specular &&
           b.vertexLit == item.vertexLit;
}

}  // namespace

Frustum Frustum::FromViewProjection(const Matrix4& m) {
    const Vector4 r0 = Row(m, 0), r1 = Row(m, 1), r2 = Row(m, 2), r3 = Row(m, 3);
    Frustum f;
    f.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    return f;
}

bool Frustum::Intersects(Vector3 min, Vector3 max) const {
    for (const Vector4& p : planes) {
        // The corner furthest along the plane's normal decides.
        const Vector3 far(p.x >= 0 ? max.x : min.x, p.y >= 0 ? max.y : min.y,
                          p.z >= 0 ? max.z : min.z);
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0)
            return false;
    }
    return true;
}

bool Frustum::IntersectsSphere(Vector3 center, float radius) const {
    for (const Vector4& p : planes) {
        const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (p.x * center.x + p.y * center.y + p.z * center.z + p.w < -radius * length)
            return false;
    }
    return true;
}

void SceneBatcher::Collect(const RenderWorld& world, const Camera& camera,
                           const SceneLighting& lights) {
    opaqueItems_.clear();
    blendedItems_.clear();
    staged_.clear();
    culled_ = 0;
    const Frustum frustum = Frustum::FromViewProjection(camera.viewProjectionMatrix());
    const Vector3 eye = camera.transform().position();
    const Vector3 forward = camera.transform().forward();
    for (const MeshRenderer* r : world.renderers()) {
        if (camera.Renders(r->gameObject().layer()))
            Add(*r, eye, forward, frustum, lights);
    }

    std::sort(opaqueItems_.begin(), opaqueItems_.end(), [](const Item& a, const Item& b) {
        const Mesh* ma = a.mesh->get();
        const Mesh* mb = b.mesh->get();
        if (ma != mb)
            return std::less<const Mesh*>()(ma, mb);
        if (a.subMesh != b.subMesh)
            return a.subMesh < b.subMesh;
        if (a.doubleSided != b.doubleSided)
            return b.doubleSided;
        if (a.mirrored != b.mirrored)
            return b.mirrored;
        if (a.specular != b.specular)
            return b.specular;
        if (a.pointMask != b.pointMask)
            return a.pointMask < b.pointMask;
        if (a.vertexLit != b.vertexLit)
            return b.vertexLit;
        // Near to far within a batch, so hidden pixels fail the depth test before shading.
        return a.depth < b.depth;
    });
    // Back to front; equal depths keep the order of arrival (std::sort, with the tie broken
    // by hand, needs no scratch memory, unlike a stable sort).
    std::sort(blendedItems_.begin(), blendedItems_.end(), [](const Item& a, const Item& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.staged < b.staged;
    });

    instances_.clear();
    Group(opaqueItems_, opaque_, staged_, instances_);
    Group(blendedItems_, blended_, staged_, instances_);
    // Whole batches near to far too: software rasterizers test depth before shading, so a car
    // filling the view drawn first spares the street behind it most of its pixels.
    std::sort(opaque_.begin(), opaque_.end(), [](const MeshBatch& a, const MeshBatch& b) {
        return a.nearest != b.nearest ? a.nearest < b.nearest : a.first < b.first;
    });
}

void SceneBatcher::Add(const MeshRenderer& renderer, const Vector3& eye, const Vector3& forward,
                       const Frustum& frustum, const SceneLighting& lights) {
    const auto* filter = renderer.GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->indices.empty())
        return;
    const Mesh& mesh = *filter->mesh;
    const Matrix4 model = renderer.transform().localToWorldMatrix();

    // The mesh's box carried into the world: each half-size is the box's extents projected.
    const Vector3 center = Vector3(model * Vector4(mesh.bounds().center(), 1));
    const Vector3 extents = mesh.bounds().extents();
    Vector3 half(0);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            half[row] += std::abs(model[col][row]) * extents[col];
    }
    if (!frustum.Intersects(center - half, center + half)) {
        ++culled_;
        return;
    }

    MeshInstance instance;
    instance.modelRows = {Row(model, 0), Row(model, 1), Row(model, 2)};
    const bool mirrored = Determinant3(model) < 0;
    const int pointMask = lights.PointMask(center - half, center + half);
    // Parts sort by their centres. (The nearest corner of the box made a building beside the
    // eye, or the road, count as nearer than the car in front of them: drawn first, their hidden
    // pixels were all shaded and then painted over.)
    const float depth = glm::dot(center - eye, forward);
    const bool vertexLit = 2 * std::max({half.x, half.y, half.z}) <= kVertexLitSize;
    // Per vertex, every lamp of the view is summed (one out of reach adds exactly nothing) and
    // the highlight always runs (nothing without smoothness), so parts of one mesh share a
    // draw whatever lamps reach them and whether they shine: each draw costs a software
    // rasterizer more than those sums.
    const int allLamps = (1 << lights.pointCount) - 1;
    const auto& slots = renderer.sharedMaterials;
    const int parts = mesh.subMeshCount();
    for (int sub = 0; sub < parts; ++sub) {
        const Material* m = nullptr;
        if (!slots.empty())
            m = slots[static_cast<std::size_t>(std::min(sub, static_cast<int>(slots.size()) - 1))]
                    .get();
        if (!m)
            m = &kDefaultMaterial;
        instance.color = m->color;
        instance.emission = {m->emissionColor.r, m->emissionColor.g, m->emissionColor.b,
                             std::clamp(m->smoothness, 0.0f, 1.0f)};
        const bool lit = m->shading == Shading::Lit;
        instance.params = {lit ? 1.0f : 0.0f, static_cast<float>(pointMask),
                           std::clamp(m->footShade, 0.0f, 1.0f), 0};
        const Item item{&filter->mesh,
                        sub,
                        m->renderMode,
                        m->doubleSided,
                        mirrored,
                        vertexLit || (lit && instance.emission.w > 0),
                        vertexLit ? allLamps
                        : lit     ? pointMask
                                  : 0,
                        vertexLit,
                        depth,
                        static_cast<int>(staged_.size())};
        staged_.push_back(instance);
        (m->isBlended() ? blendedItems_ : opaqueItems_).push_back(item);
    }
}

void SceneBatcher::Group(std::vector<Item>& items, std::vector<MeshBatch>& out,
                         const std::vector<MeshInstance>& staged,
                         std::vector<MeshInstance>& instances) {
    out.clear();
    for (const Item& item : items) {
        if (out.empty() || !SameBatch(out.back(), item)) {
            MeshBatch batch;
            batch.mesh = item.mesh;
            batch.subMesh = item.subMesh;
            batch.first = static_cast<int>(instances.size());
            batch.mode = item.mode;
            batch.doubleSided = item.doubleSided;
            batch.mirrored = item.mirrored;
            batch.pointMask = item.pointMask;
            batch.specular = item.specular;
            batch.vertexLit = item.vertexLit;
            batch.nearest = item.depth;
            out.push_back(batch);
        }
        ++out.back().count;
        instances.push_back(staged[static_cast<std::size_t>(item.staged)]);
    }
}

}  // namespace engine
