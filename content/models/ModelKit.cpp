/*
 * Turns palette looks into shared materials, hangs drawn or empty children under a parent object,
 * and assembles meshes from simple solids. The shape helpers append to a MeshBuilder that the
 * caller owns, so successive calls pile up into one mesh. SlotMeshBuilder keeps one such builder
 * per material slot and joins them into sub-meshes at the end; AddModel then pairs the finished
 * mesh with a material list in the same order. Materials are stored in the render world by name,
 * so the name decides what is shared.
 */
#include "content/models/ModelKit.h"

#include <cstdio>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace content {

using engine::Vector2;
using engine::Vector3;

std::shared_ptr<engine::Material> LookMaterial(engine::RenderWorld& render,
                                               const palette::Look& look) {
    engine::Material m(look.name, look.color);
    m.emissionColor = look.emission;
    m.shading = look.shading;
    m.renderMode = look.mode;
    m.smoothness = look.smoothness;
    m.doubleSided = look.doubleSided;
    // The name alone is the key, so two looks with the same name end up with one material even if
    // their colours differ.
    return render.materials.GetOrAdd(look.name, m);
}

std::shared_ptr<engine::Material> PaintMaterial(engine::RenderWorld& render, engine::Color paint) {
    char name[64];
    // The colour is rounded to three decimals to make the key: reds of 0.8501 and 0.8504 both
    // print as 0.850 and share a material. Alpha is not part of the name.
    std::snprintf(name, sizeof name, "Paint %.3f %.3f %.3f", static_cast<double>(paint.r),
                  static_cast<double>(paint.g), static_cast<double>(paint.b));
    engine::Material m(name, paint);
    m.smoothness = palette::kPaintSmoothness;
    m.footShade = palette::kPaintFootShade;
    return render.materials.GetOrAdd(name, m);
}

engine::RenderWorld& RenderOf(engine::GameObject& object) {
    return object.scene().engine().render;
}

engine::GameObject& AddGroup(engine::GameObject& parent, std::string name,
                             const Placement& placement) {
    engine::GameObject& go = parent.scene().CreateGameObject(std::move(name), &parent.transform());
    go.transform().SetLocalPosition(placement.position);
    go.transform().SetLocalEulerAngles(placement.euler);
    go.transform().SetLocalScale(placement.scale);
    return go;
}

engine::GameObject& AddModel(engine::GameObject& parent, std::string name,
                             std::shared_ptr<const engine::Mesh> mesh, MaterialList materials,
                             const Placement& placement) {
    engine::GameObject& go = AddGroup(parent, std::move(name), placement);
    go.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    go.AddComponent<engine::MeshRenderer>().sharedMaterials = std::move(materials);
    return go;
}

engine::Matrix4 Trs(Vector3 position, Vector3 euler, Vector3 scale) {
    engine::Matrix4 m = glm::translate(engine::Matrix4(1.0f), position);
    m = m * glm::mat4_cast(engine::math::Euler(euler));
    // With column vectors the rightmost factor acts first: a point is scaled, then rotated, then
    // moved, so the position is affected by neither scale nor rotation.
    return glm::scale(m, scale);
}

void AddBox(engine::MeshBuilder& b, Vector3 center, Vector3 size, Vector3 euler) {
    b.Append(engine::primitives::Cube(size), Trs(center, euler));
}

void AddCylinder(engine::MeshBuilder& b, Vector3 center, float radius, float height, int segments,
                 Vector3 euler) {
    b.Append(engine::primitives::Cylinder(radius, height, segments), Trs(center, euler));
}

void AddFace(engine::MeshBuilder& b, const std::vector<Vector3>& corners, Vector3 outward) {
    if (corners.size() < 3)
        return;
    std::vector<Vector3> p = corners;
    // The first three corners give the winding's normal; if it points away from outward, the order
    // is reversed. Those three must not lie on one line, or the normal is zero and decides
    // nothing.
    const Vector3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
    if (glm::dot(n, outward) < 0)
        std::reverse(p.begin(), p.end());
    // A fan from corner 0, which is why the polygon must be convex: four corners give triangles
    // 0-1-2 and 0-2-3.
    for (std::size_t i = 1; i + 1 < p.size(); ++i)
        b.AddFlatTriangle(p[0], p[i], p[i + 1]);
}

void AddSideProfile(engine::MeshBuilder& b, const std::vector<Vector2>& profile, float x0,
                    float x1) {
    // The extrusion runs along Z with the profile in XY; swapping X and Z lays the profile in
    // the car's side plane (Append turns the faces back out after the mirror).
    engine::Matrix4 swap(0.0f);
    // Each assignment sets a column, that is, where one source axis goes: profile x to Z, y to Y,
    // and the extrusion axis to X. The last column moves it to the middle of the range, so x0 =
    // -0.8 and x1 = 0.6 shift it by -0.1.
    swap[0] = {0, 0, 1, 0};
    swap[1] = {0, 1, 0, 0};
    swap[2] = {1, 0, 0, 0};
    swap[3] = {(x0 + x1) * 0.5f, 0, 0, 1};
    b.Append(engine::primitives::Extrude(profile, x1 - x0), swap);
}

namespace {

// One Sutherland-Hodgman pass: keeps the side where sign * (x - cut) >= 0.
std::vector<Vector2> ClipAt(const std::vector<Vector2>& in, float cut, float sign) {
    std::vector<Vector2> out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Vector2 a = in[i];
        const Vector2 c = in[(i + 1) % in.size()];
        const float da = sign * (a.x - cut);
        const float dc = sign * (c.x - cut);
        if (da >= 0)
            out.push_back(a);
        if ((da >= 0) != (dc >= 0)) {
            // The ends lie on different sides here, so da - dc cannot be zero. With a.x = 1, c.x =
            // 3, cut = 2 and sign = 1, da is -1, dc is 1 and t is 0.5, the midpoint.
            const float t = da / (da - dc);
            out.push_back(a + (c - a) * t);
        }
    }
    return out;
}

}  // namespace

std::vector<Vector2> ClipBetween(const std::vector<Vector2>& polygon, float minX, float maxX) {
    // Sign 1 keeps x >= minX; sign -1 flips the test and keeps x <= maxX. A polygon wholly outside
    // the range comes back empty.
    return ClipAt(ClipAt(polygon, minX, 1), maxX, -1);
}

engine::Mesh SlotMeshBuilder::Build(const std::string& name) {
    engine::MeshBuilder all(name);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        engine::Mesh part = slots_[i].Build();
        if (part.indices.empty()) {
            throw std::logic_error("mesh " + name + ": material slot " + std::to_string(i) +
                                   " has no faces");
        }
        all.BeginSubMesh();
        all.Append(part);
    }
    return all.Build();
}

}  // namespace content
