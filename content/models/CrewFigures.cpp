#include "content/models/CrewFigures.h"

#include <iterator>
#include <string>
#include <string_view>

#include "content/models/Effects.h"
#include "content/models/ModelKit.h"
#include "engine/platform/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/meta/CrewMember.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr const char* kUnlockVfxTemplate = "CrewUnlockBurst";

enum class Stance { ArmsFolded, HandsOnHips, Waving };

enum Slot { kCloth, kSkinSlot, kHair, kBootSlot, kSlots };

constexpr palette::Look kSkinLight{"CrewSkinLight", {0.78f, 0.58f, 0.45f, 1}};
constexpr palette::Look kSkinDark{"CrewSkinDark", {0.42f, 0.28f, 0.2f, 1}};
constexpr palette::Look kBlackHair{"CrewHairBlack", {0.06f, 0.05f, 0.05f, 1}};
constexpr palette::Look kRedCap{"CrewRedCap", {0.8f, 0.18f, 0.14f, 1}};
constexpr palette::Look kBlond{"CrewHairBlond", {0.85f, 0.7f, 0.35f, 1}};
constexpr palette::Look kShoes{"CrewShoes", {0.09f, 0.08f, 0.07f, 1}};
constexpr palette::Look kLeather{"CrewLeather", {0.15f, 0.12f, 0.1f, 1}};
constexpr palette::Look kHoodie{"CrewHoodie", {0.12f, 0.55f, 0.35f, 1}};
constexpr palette::Look kBoilerSuit{"CrewBoilerSuit", {0.9f, 0.5f, 0.12f, 1}};
constexpr palette::Look kTracksuit{"CrewTracksuit", {0.45f, 0.2f, 0.62f, 1}};
constexpr palette::Look kSuit{"CrewSuit", {0.5f, 0.52f, 0.58f, 1}};

// About 1.8 m tall on its origin, facing local +Z; slot 0 is the clothes.
engine::Mesh FigureMesh(const std::string& name, Stance stance) {
    SlotMeshBuilder m(kSlots);
    for (float x : {-0.11f, 0.11f}) {
        AddBox(m[kCloth], {x, 0.47f, 0}, {0.16f, 0.82f, 0.2f});
        AddBox(m[kBootSlot], {x, 0.05f, 0.04f}, {0.17f, 0.1f, 0.28f});
    }
    AddBox(m[kCloth], {0, 1.14f, 0}, {0.44f, 0.56f, 0.25f});
    AddBox(m[kCloth], {0, 1.38f, 0}, {0.5f, 0.1f, 0.26f});
    AddCylinder(m[kSkinSlot], {0, 1.48f, 0}, 0.06f, 0.1f, 8);
    m[kSkinSlot].Append(engine::primitives::Sphere(0.12f, 10, 8), Trs({0, 1.63f, 0}));
    // Hair or cap: a dome over the crown.
    m[kHair].Append(engine::primitives::Sphere(0.13f, 10, 6),
                    Trs({0, 1.665f, -0.02f}, {0, 0, 0}, {1, 0.75f, 1}));
    switch (stance) {
        case Stance::ArmsFolded:
            for (float side : {-1.0f, 1.0f}) {
                AddBox(m[kCloth], {side * 0.29f, 1.2f, 0.02f}, {0.12f, 0.36f, 0.14f},
                       {0, 0, side * 8});
                AddBox(m[kCloth], {side * 0.05f, 1.08f, 0.16f}, {0.44f, 0.11f, 0.12f},
                       {0, side * 6, 0});
            }
            AddBox(m[kSkinSlot], {-0.25f, 1.09f, 0.17f}, {0.09f, 0.08f, 0.09f});
            AddBox(m[kSkinSlot], {0.25f, 1.07f, 0.15f}, {0.09f, 0.08f, 0.09f});
            break;
        case Stance::HandsOnHips:
            // Upper arms out, forearms back in to the waist: elbows wide.
            for (float side : {-1.0f, 1.0f}) {
                AddBox(m[kCloth], {side * 0.36f, 1.2f, 0}, {0.12f, 0.3f, 0.14f}, {0, 0, side * 30});
                AddBox(m[kCloth], {side * 0.36f, 0.96f, 0}, {0.11f, 0.28f, 0.13f},
                       {0, 0, side * -35});
                AddBox(m[kSkinSlot], {side * 0.26f, 0.86f, 0}, {0.09f, 0.09f, 0.09f});
            }
            break;
        case Stance::Waving:
            AddBox(m[kCloth], {-0.3f, 1.08f, 0}, {0.12f, 0.6f, 0.14f}, {0, 0, -6});
            AddBox(m[kSkinSlot], {-0.33f, 0.74f, 0}, {0.09f, 0.1f, 0.09f});
            // Right arm up beside the head, the hand open.
            AddBox(m[kCloth], {0.31f, 1.6f, 0}, {0.12f, 0.52f, 0.14f}, {0, 0, 12});
            AddBox(m[kSkinSlot], {0.36f, 1.9f, 0}, {0.1f, 0.13f, 0.05f}, {0, 0, 12});
            break;
    }
    return m.Build(name);
}

struct MemberSpec {
    const char* name;  // the scene-object name: the member's preference key
    Stance stance;
    const palette::Look* cloth;
    const palette::Look* skin;
    const palette::Look* hair;
    Vector3 position;  // in the garage's space
    float yaw;         // degrees; 180 faces the home camera
};

// Down both sides of the bay, beside where the stolen car stops, turned to it and to the home
// camera: never between a camera and the car or an upgrade's spot. The waving one stands
// furthest back, clear of the camera flights over the bay.
constexpr MemberSpec kMembers[] = {
    {"Crew_Driver",
     Stance::HandsOnHips,
     &kLeather,
     &kSkinLight,
     &kBlackHair,
     {-2.17f, 0, 2.6f},
     112},
    {"Crew_Hacker", Stance::ArmsFolded, &kHoodie, &kSkinDark, &kBlackHair, {-1.75f, 0, 4.2f}, 160},
    {"Crew_Mechanic", Stance::Waving, &kBoilerSuit, &kSkinLight, &kRedCap, {-2.9f, 0, 7.1f}, 165},
    {"Crew_Muscle",
     Stance::ArmsFolded,
     &kTracksuit,
     &kSkinDark,
     &kBlackHair,
     {1.75f, 0, 4.2f},
     200},
    {"Crew_Fence", Stance::HandsOnHips, &kSuit, &kSkinLight, &kBlond, {2.17f, 0, 2.6f}, 248},
};

constexpr bool NamesUnique() {
    for (std::size_t i = 0; i < std::size(kMembers); ++i) {
        for (std::size_t j = i + 1; j < std::size(kMembers); ++j) {
            if (std::string_view(kMembers[i].name) == std::string_view(kMembers[j].name))
                return false;
        }
    }
    return true;
}
// The names are the members' preference keys: a repeated one would hire two figures at once.
static_assert(NamesUnique(), "every crew member needs a name of its own");

// Gold sparks round the figure; the member removes the effect after its three seconds.
void BuildUnlockBurst(GameObject& root) {
    AddBurst(root, {.count = 60,
                    .duration = 0.4f,
                    .lifetime = 1.4f,
                    .speed = 2.2f,
                    .size = 0.09f,
                    .endSize = 0.01f,
                    .from = {1, 0.85f, 0.35f, 1},
                    .to = {1, 0.5f, 0.1f, 0},
                    .gravity = 0.25f,
                    .shapeRadius = 0.5f,
                    .stopAction = engine::ParticleStopAction::None});
    root.transform().SetLocalPosition({0, 1, 0});
}

}  // namespace

std::vector<game::CrewMember*> AddCrewFigures(GameObject& garage) {
    engine::RenderWorld& render = RenderOf(garage);
    const engine::Template& burst =
        SharedTemplate(garage.scene().engine().templates, kUnlockVfxTemplate, BuildUnlockBurst);
    GameObject& group = AddGroup(garage, "Crew");
    std::vector<game::CrewMember*> members;
    for (const MemberSpec& spec : kMembers) {
        // One mesh per stance, shared by the members who stand so: their colours are their
        // materials', and the figures of a stance draw together.
        const Stance stance = spec.stance;
        const std::string meshName = "CrewFigure" + std::to_string(static_cast<int>(stance));
        auto mesh = render.meshes.GetOrAdd(
            meshName, [meshName, stance] { return FigureMesh(meshName, stance); });
        GameObject& figure =
            AddModel(group, spec.name, mesh,
                     {LookMaterial(render, *spec.cloth), LookMaterial(render, *spec.skin),
                      LookMaterial(render, *spec.hair), LookMaterial(render, kShoes)},
                     {spec.position, {0, spec.yaw, 0}});
        auto& member = figure.AddComponent<game::CrewMember>();
        member.mesh = figure.GetComponent<engine::MeshRenderer>();
        member.unlockVfx = &burst;
        members.push_back(&member);
    }
    return members;
}

}  // namespace content
