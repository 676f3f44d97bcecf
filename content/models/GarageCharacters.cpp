#include "content/models/GarageCharacters.h"

#include "content/models/ModelKit.h"
#include "engine/platform/Engine.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

// The crew's clothes and skin; matte, lit by the garage's work lights.
constexpr palette::Look kOveralls{
    "CrewOveralls", {0.16f, 0.27f, 0.52f, 1}, {0.02f, 0.02f, 0.03f, 1}};
constexpr palette::Look kJacket{"CrewJacket", {0.1f, 0.1f, 0.12f, 1}, {0.01f, 0.01f, 0.01f, 1}};
constexpr palette::Look kSkin{"CrewSkin", {0.72f, 0.52f, 0.4f, 1}, {0.03f, 0.02f, 0.02f, 1}};
constexpr palette::Look kCap{"CrewCap", {0.78f, 0.16f, 0.12f, 1}, {0.03f, 0.01f, 0.01f, 1}};
constexpr palette::Look kBoots{"CrewBoots", {0.08f, 0.07f, 0.06f, 1}};

enum Slot { kCloth, kSkinSlot, kAccent, kBootSlot, kSlots };

// A figure about 1.8 m tall standing on its origin, facing its local +Z. `armsFolded` crosses
// the forearms over the chest; otherwise the right hand rests on a wrench planted on the floor.
engine::Mesh FigureMesh(const char* name, bool armsFolded) {
    SlotMeshBuilder m(kSlots);
    // Legs and boots.
    for (float x : {-0.11f, 0.11f}) {
        AddBox(m[kCloth], {x, 0.47f, 0}, {0.16f, 0.82f, 0.2f});
        AddBox(m[kBootSlot], {x, 0.05f, 0.04f}, {0.17f, 0.1f, 0.28f});
    }
    // Body, shoulders and neck.
    AddBox(m[kCloth], {0, 1.14f, 0}, {0.44f, 0.56f, 0.25f});
    AddBox(m[kCloth], {0, 1.38f, 0}, {0.5f, 0.1f, 0.26f});
    AddCylinder(m[kSkinSlot], {0, 1.48f, 0}, 0.06f, 0.1f, 8);
    // Head with a cap and its peak.
    m[kSkinSlot].Append(engine::primitives::Sphere(0.12f, 10, 8), Trs({0, 1.63f, 0}));
    AddCylinder(m[kAccent], {0, 1.71f, -0.01f}, 0.125f, 0.07f, 10);
    AddBox(m[kAccent], {0, 1.69f, 0.13f}, {0.2f, 0.02f, 0.12f});
    if (armsFolded) {
        for (float side : {-1.0f, 1.0f}) {
            AddBox(m[kCloth], {side * 0.29f, 1.2f, 0.02f}, {0.12f, 0.36f, 0.14f}, {0, 0, side * 8});
            AddBox(m[kCloth], {side * 0.05f, 1.08f, 0.16f}, {0.44f, 0.11f, 0.12f},
                   {0, side * 6, 0});
        }
        AddBox(m[kSkinSlot], {-0.25f, 1.09f, 0.17f}, {0.09f, 0.08f, 0.09f});
        AddBox(m[kSkinSlot], {0.25f, 1.07f, 0.15f}, {0.09f, 0.08f, 0.09f});
    } else {
        // Left arm hanging, right arm down to the wrench's handle.
        AddBox(m[kCloth], {-0.3f, 1.08f, 0}, {0.12f, 0.6f, 0.14f}, {0, 0, -6});
        AddBox(m[kSkinSlot], {-0.33f, 0.74f, 0}, {0.09f, 0.1f, 0.09f});
        AddBox(m[kCloth], {0.31f, 1.1f, 0.05f}, {0.12f, 0.56f, 0.14f}, {-12, 0, 10});
        AddBox(m[kSkinSlot], {0.37f, 0.8f, 0.12f}, {0.09f, 0.1f, 0.09f});
        // The wrench, its jaw on the floor.
        AddBox(m[kBootSlot], {0.38f, 0.4f, 0.13f}, {0.04f, 0.74f, 0.03f});
        AddBox(m[kBootSlot], {0.38f, 0.04f, 0.13f}, {0.12f, 0.06f, 0.04f});
    }
    return m.Build(name);
}

struct Figure {
    const char* mesh;
    bool armsFolded;
    const palette::Look* cloth;
    Vector3 position;  // in the garage's space
    float yaw;
};

}  // namespace

GameObject& AddGarageCharacters(GameObject& garage) {
    engine::RenderWorld& render = RenderOf(garage);
    GameObject& crew = AddGroup(garage, "GarageCharacters");
    // By the bay's left line, and across it nearer the back, both looking at the bay's middle.
    const Figure figures[] = {
        {"CrewMechanic", false, &kOveralls, {-2.6f, 0, 0.8f}, 70},
        {"CrewLookout", true, &kJacket, {2.5f, 0, -1.6f}, -60},
    };
    for (const Figure& f : figures) {
        const bool folded = f.armsFolded;
        const char* name = f.mesh;
        auto mesh =
            render.meshes.GetOrAdd(name, [name, folded] { return FigureMesh(name, folded); });
        AddModel(crew, f.mesh, mesh,
                 {LookMaterial(render, *f.cloth), LookMaterial(render, kSkin),
                  LookMaterial(render, kCap), LookMaterial(render, kBoots)},
                 {f.position, {0, f.yaw, 0}});
    }
    crew.SetActive(false);
    return crew;
}

}  // namespace content
