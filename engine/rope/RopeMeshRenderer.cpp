/*
 * Turns a rope's particles into a tube mesh, with one ring of vertices per particle. Awake creates
 * the mesh and hands it to the sibling filter, and RebuildMesh then refreshes it in place.
 * EnsureTopology rebuilds the sizes, texture coordinates and indices when the ring or side count
 * changes or the tube was empty, while positions and normals are rewritten on each rebuild. Both
 * methods share the cached counts and the empty flag, which must stay in step with the mesh
 * arrays.
 */
#include "engine/rope/RopeMeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Expects a unit vector. The Y axis serves as helper until the direction comes within 0.9 of it,
// where the cross product would shrink towards zero; a straight down tangent therefore uses X and
// gives (0, 0, -1).
Vector3 AnyPerpendicular(Vector3 t) {
    const Vector3 axis = std::abs(t.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
    return glm::normalize(glm::cross(axis, t));
}

}  // namespace

void RopeMeshRenderer::Awake() {
    if (!rope)
        rope = gameObject().GetComponent<Rope>();
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = gameObject().name() + " tube";
    MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
    if (!filter)
        filter = &gameObject().AddComponent<MeshFilter>();
    filter->mesh = mesh_;
}

void RopeMeshRenderer::OnEnable() {
    engine().ropes.Add(*this);
}

void RopeMeshRenderer::OnDisable() {
    engine().ropes.Remove(*this);
}

void RopeMeshRenderer::EnsureTopology(int rings, int ringSides) {
    // The empty flag counts here because emptying clears the arrays but keeps the cached counts,
    // so equal counts alone would leave nothing to write into.
    if (rings == rings_ && ringSides == sides_ && !empty_)
        return;
    rings_ = rings;
    sides_ = ringSides;
    empty_ = false;
    const auto vertices = static_cast<std::size_t>(rings * ringSides);
    mesh_->positions.assign(vertices, Vector3{0, 0, 0});
    mesh_->normals.assign(vertices, Vector3{0, 1, 0});
    mesh_->uvs.resize(vertices);
    mesh_->indices.clear();
    circle_.resize(static_cast<std::size_t>(ringSides));
    for (int s = 0; s < ringSides; ++s) {
        const float angle = kTwoPi * static_cast<float>(s) / static_cast<float>(ringSides);
        circle_[static_cast<std::size_t>(s)] = {std::cos(angle), std::sin(angle)};
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < ringSides; ++s)
            mesh_->uvs[static_cast<std::size_t>(r * ringSides + s)] = {
                static_cast<float>(s) / static_cast<float>(ringSides),
                static_cast<float>(r) / static_cast<float>(std::max(rings - 1, 1))};
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < ringSides; ++s) {
            const auto a = static_cast<std::uint32_t>(r * ringSides + s);
            // The modulo closes the ring: with 6 sides, side 5 joins back to side 0 of the same
            // ring.
            const auto b = static_cast<std::uint32_t>(r * ringSides + (s + 1) % ringSides);
            const auto c = a + static_cast<std::uint32_t>(ringSides);
            const auto d = b + static_cast<std::uint32_t>(ringSides);
            // Two triangles per side: 13 rings of 6 sides give 12 × 6 × 6 = 432 indices.
            mesh_->indices.insert(mesh_->indices.end(), {a, c, b, b, c, d});
        }
    }
}

void RopeMeshRenderer::RebuildMesh() {
    if (!mesh_)
        return;
    const Rope* source = rope.get();
    if (instanceCount <= 0 || !source || source->particleCount() < 2) {
        // The arrays are cleared and marked modified once on becoming empty, so later calls return
        // without touching the mesh.
        if (!empty_) {
            mesh_->positions.clear();
            mesh_->normals.clear();
            mesh_->uvs.clear();
            mesh_->indices.clear();
            empty_ = true;
            mesh_->MarkModified();
        }
        return;
    }
    const int rings = source->particleCount();
    // Fewer than three sides cannot enclose a tube.
    const int ringSides = std::max(sides, 3);
    EnsureTopology(rings, ringSides);

    // One matrix for the whole tube rather than a walk up the hierarchy per vertex.
    const Matrix4 toLocal = transform().worldToLocalMatrix();
    const glm::mat3 toLocalLinear(toLocal);
    const std::vector<Vector3>& points = source->particles();
    Vector3 normal{0, 0, 0};
    for (int r = 0; r < rings; ++r) {
        const auto i = static_cast<std::size_t>(r);
        // Clamping the neighbours makes the end rings use their single adjoining link, while inner
        // rings take the direction across both links.
        const Vector3 ahead = points[std::min(i + 1, points.size() - 1)];
        const Vector3 behind = points[i == 0 ? 0 : i - 1];
        Vector3 tangent = ahead - behind;
        const float len = glm::length(tangent);
        tangent = len > 1e-6f ? tangent / len : Vector3{0, 0, 1};
        // Carry the previous ring's normal along the tube so the tube does not twist.
        if (r == 0) {
            normal = AnyPerpendicular(tangent);
        } else {
            // Removing the part along the new tangent makes the carried normal perpendicular
            // again. If almost nothing remains, the old normal was parallel to the tangent and a
            // fresh one is picked.
            Vector3 projected = normal - tangent * glm::dot(normal, tangent);
            const float plen = glm::length(projected);
            normal = plen > 1e-5f ? projected / plen : AnyPerpendicular(tangent);
        }
        const Vector3 binormal = glm::cross(tangent, normal);
        const Vector3 centre = Vector3(toLocal * glm::vec4(points[i], 1));
        // Directions use only the linear part, as the translation must not shift them.
        const Vector3 localNormal = toLocalLinear * normal;
        const Vector3 localBinormal = toLocalLinear * binormal;
        for (int s = 0; s < ringSides; ++s) {
            const Vector2 cs = circle_[static_cast<std::size_t>(s)];
            const Vector3 dir = localNormal * cs.x + localBinormal * cs.y;
            const auto v = static_cast<std::size_t>(r * ringSides + s);
            // The direction is not normalised here, so the scale in the matrix carries over and
            // the radius stays in world units; the stored normal needs unit length instead.
            mesh_->positions[v] = centre + dir * radius;
            mesh_->normals[v] = glm::normalize(dir);
        }
    }
    mesh_->MarkModified();
}

}  // namespace engine
