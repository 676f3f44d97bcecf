#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/Palette.h"
#include "engine/base/Types.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

namespace engine {
class GameObject;
class RenderWorld;
}  // namespace engine

// Small tools shared by the model builders: palette materials, placing a drawn object, and
// putting meshes together from boxes, cylinders, flat faces and side profiles.
namespace content {

using MaterialList = std::vector<std::shared_ptr<engine::Material>>;

// The shared material of a palette look (made on first use).
std::shared_ptr<engine::Material> LookMaterial(engine::RenderWorld& render,
                                               const palette::Look& look);
// The shared glossy car paint of one colour, so cars of the same colour draw together.
std::shared_ptr<engine::Material> PaintMaterial(engine::RenderWorld& render, engine::Color paint);
engine::RenderWorld& RenderOf(engine::GameObject& object);

struct Placement {
    engine::Vector3 position{0, 0, 0};
    engine::Vector3 euler{0, 0, 0};
    engine::Vector3 scale{1, 1, 1};
};

// A child of `parent` that draws `mesh`, sub-mesh i with materials[i].
engine::GameObject& AddModel(engine::GameObject& parent, std::string name,
                             std::shared_ptr<const engine::Mesh> mesh, MaterialList materials,
                             const Placement& placement = {});
// A child with nothing drawn, to group parts under.
engine::GameObject& AddGroup(engine::GameObject& parent, std::string name,
                             const Placement& placement = {});

// Translation, rotation (Euler degrees, Z then X then Y) and scale, as a transform applies them.
engine::Matrix4 Trs(engine::Vector3 position, engine::Vector3 euler = {0, 0, 0},
                    engine::Vector3 scale = {1, 1, 1});

void AddBox(engine::MeshBuilder& b, engine::Vector3 center, engine::Vector3 size,
            engine::Vector3 euler = {0, 0, 0});
// A cylinder of `segments` sides; its axis is Y before `euler` turns it.
void AddCylinder(engine::MeshBuilder& b, engine::Vector3 center, float radius, float height,
                 int segments, engine::Vector3 euler = {0, 0, 0});
// A flat convex polygon facing `outward`, whatever order its corners come in.
void AddFace(engine::MeshBuilder& b, const std::vector<engine::Vector3>& corners,
             engine::Vector3 outward);
// A side profile (points as (z, y)) extruded across X from x0 to x1.
void AddSideProfile(engine::MeshBuilder& b, const std::vector<engine::Vector2>& profile, float x0,
                    float x1);

// The part of a polygon with minX <= x <= maxX (the profile stays one piece as long as each
// cut line crosses it only twice).
std::vector<engine::Vector2> ClipBetween(const std::vector<engine::Vector2>& polygon, float minX,
                                         float maxX);

// Geometry sorted into material slots; every slot must receive something, so slot i of the
// built mesh is sub-mesh i and matches material i.
class SlotMeshBuilder {
public:
    explicit SlotMeshBuilder(int slots) : slots_(static_cast<std::size_t>(slots)) {}
    engine::MeshBuilder& operator[](int slot) { return slots_.at(static_cast<std::size_t>(slot)); }
    // Throws std::logic_error naming the mesh and the slot when a slot is empty.
    engine::Mesh Build(const std::string& name);

private:
    std::vector<engine::MeshBuilder> slots_;
};

}  // namespace content
