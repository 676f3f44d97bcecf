/*
 * Builds the garage upgrades' props by name, out of boxes and cylinders, and puts them under a
 * parent object. Two static tables drive it: one pairs a mesh-building function with the looks for
 * its material slots, the other lists coloured, posed copies of the shared cube. The lookup walks
 * the first table, then the second, and throws if neither has the name. A mesh prop becomes one
 * drawn object, a block prop a group with one child per block. The public name list is gathered
 * from the same rows, so a new row is enough to make a prop known.
 */
#include "content/models/GarageUpgradeModels.h"

#include <functional>
#include <stdexcept>
#include <string>

#include "content/models/ModelKit.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;
using palette::Look;
namespace pal = palette;

// Surfaces only the upgrades use.
constexpr Look kVelvet{"UpgradeVelvet", {0.45f, 0.12f, 0.2f, 1}, {0.03f, 0.01f, 0.01f, 1}};
constexpr Look kCushion{"UpgradeCushion", {0.62f, 0.2f, 0.28f, 1}, {0.03f, 0.01f, 0.01f, 1}};
constexpr Look kRugRed{"UpgradeRug", {0.55f, 0.16f, 0.14f, 1}};
constexpr Look kRugGold{"UpgradeRugGold", {0.78f, 0.6f, 0.22f, 1}};
constexpr Look kPosterBlue{"UpgradePoster", {0.16f, 0.32f, 0.72f, 1}, {0.04f, 0.06f, 0.12f, 1}};
constexpr Look kPosterPaper{"UpgradePaper", {0.82f, 0.78f, 0.66f, 1}};
constexpr Look kLeaf{"UpgradeLeaf", {0.16f, 0.46f, 0.2f, 1}};
constexpr Look kPot{"UpgradePot", {0.62f, 0.3f, 0.18f, 1}};
constexpr Look kGold{
    "UpgradeGold", {0.95f, 0.74f, 0.22f, 1}, {0.1f, 0.07f, 0.01f, 1}, pal::kLit, pal::kOpaque,
    0.8f};
constexpr Look kCabinet{"UpgradeCabinet", {0.12f, 0.1f, 0.3f, 1}};
// Unlit, so the screen keeps its full green however the garage is lit.
constexpr Look kScreen{"UpgradeScreen", {0.3f, 1.0f, 0.6f, 1}, pal::kNoGlow, pal::kUnlit};
constexpr Look kWhiteGoods{"UpgradeWhiteGoods",
                           {0.8f, 0.82f, 0.84f, 1},
                           {0.03f, 0.03f, 0.03f, 1},
                           pal::kLit,
                           pal::kOpaque,
                           0.6f};
constexpr Look kToolBlue{"UpgradeToolBlue",
                         {0.12f, 0.34f, 0.7f, 1},
                         {0.01f, 0.02f, 0.05f, 1},
                         pal::kLit,
                         pal::kOpaque,
                         0.5f};
constexpr Look kYellow{"UpgradeYellow", {0.92f, 0.7f, 0.1f, 1}, {0.05f, 0.04f, 0.0f, 1},
                       pal::kLit,       pal::kOpaque,           0.4f};

// A prop with its own mesh. looks[i] colours slot m[i] of the build function, so the list must
// match the SlotMeshBuilder count and order: Poster opens three slots and its row has three looks.
struct Model {
    std::string_view name;
    std::function<engine::Mesh()> build;
    std::vector<const Look*> looks;
};

// A block of the shared unit cube: the things that stand before any upgrade is bought are made
// of these, so they add no draw batches of their own to the scene.
struct Block {
    // Points at a constant with static lifetime, so the table can keep the address for the whole
    // run.
    const Look* look;
    Vector3 center;
    Vector3 size;
    Vector3 euler{0, 0, 0};
};

// A prop made only of cubes, with block positions relative to the group that AddGarageUpgradeModel
// creates for it.
struct BlockModel {
    std::string_view name;
    std::vector<Block> blocks;
};

// Built on the first call and kept, so references to the rows stay valid afterwards.
const std::vector<BlockModel>& BlockModels() {
    static const std::vector<BlockModel> models = {
        {"TornPoster",
         {{&kPosterPaper, {0, 0, -0.01f}, {0.7f, 0.5f, 0.01f}, {0, 0, 7}},
          {&kPosterPaper, {0.25f, -0.35f, -0.012f}, {0.3f, 0.2f, 0.01f}, {0, 0, -15}}}},
        {"OldCrate",
         {{&pal::kCardboard, {0, 0.25f, 0}, {0.6f, 0.5f, 0.6f}, {0, 12, 0}},
          {&pal::kCardboard, {0.1f, 0.62f, 0}, {0.45f, 0.24f, 0.45f}, {0, -8, 0}}}},
        {"ToolPile",
         {{&pal::kGarageSteel, {0, 0.04f, 0}, {0.5f, 0.08f, 0.1f}, {0, 30, 0}},
          {&pal::kGarageSteel, {0.15f, 0.05f, 0.2f}, {0.4f, 0.1f, 0.08f}, {0, -50, 0}},
          {&pal::kToolRed, {-0.2f, 0.1f, 0.1f}, {0.35f, 0.2f, 0.25f}, {0, 10, 0}}}},
    };
    return models;
}

// The layers step out along -Z, each starting where the one behind ends: the frame's front is at
// -0.02 - 0.015 = -0.035, the blue sheet reaches -0.045 and the print -0.055. If one layer grows
// thicker, those in front have to move out with it or they are buried.
engine::Mesh Poster() {
    SlotMeshBuilder m(3);
    AddBox(m[0], {0, 0, -0.02f}, {1.3f, 0.9f, 0.03f});
    AddBox(m[1], {0, 0, -0.04f}, {1.15f, 0.75f, 0.01f});
    AddBox(m[2], {-0.15f, 0.05f, -0.05f}, {0.6f, 0.18f, 0.01f});  // the car on the print
    AddBox(m[2], {-0.15f, 0.17f, -0.05f}, {0.32f, 0.12f, 0.01f});
    return m.Build("UpgradePoster");
}

// The board's front is at z = -0.055 and the backs of the tubes at -0.06, which leaves them
// floating 0.005 clear of it.
engine::Mesh NeonSign() {
    SlotMeshBuilder m(3);
    AddBox(m[0], {0, 0, -0.03f}, {1.9f, 0.8f, 0.05f});
    // A car's roofline in pink over a cyan underline.
    AddBox(m[1], {-0.55f, -0.02f, -0.08f}, {0.5f, 0.06f, 0.04f});
    AddBox(m[1], {-0.2f, 0.14f, -0.08f}, {0.45f, 0.06f, 0.04f}, {0, 0, 25});
    AddBox(m[1], {0.25f, 0.22f, -0.08f}, {0.5f, 0.06f, 0.04f});
    AddBox(m[1], {0.62f, 0.08f, -0.08f}, {0.34f, 0.06f, 0.04f}, {0, 0, -40});
    AddBox(m[2], {0, -0.24f, -0.08f}, {1.6f, 0.06f, 0.04f});
    return m.Build("UpgradeNeonSign");
}

// Three nested slabs of equal thickness, each raised 0.002 over the last, so their tops are at
// 0.02, 0.022 and 0.024. Without those small steps the tops would share a plane and flicker
// against each other.
engine::Mesh Rug() {
    SlotMeshBuilder m(2);
    AddBox(m[0], {0, 0.01f, 0}, {2.4f, 0.02f, 1.6f});
    AddBox(m[1], {0, 0.012f, 0}, {1.9f, 0.02f, 1.1f});
    AddBox(m[0], {0, 0.014f, 0}, {1.5f, 0.02f, 0.7f});
    return m.Build("UpgradeRug");
}

engine::Mesh PlantPot() {
    SlotMeshBuilder m(2);
    AddCylinder(m[0], {0, 0.22f, 0}, 0.22f, 0.44f, 10);
    for (int i = 0; i < 5; ++i) {
        // Five leaves at 72 degrees apart close the circle: 0, 72, 144, 216 and 288. They share
        // one centre and one lean of 22 degrees, and only the turn about Y differs. Their lower
        // ends, at about 0.42, are hidden inside the pot, whose top is at 0.44.
        const float a = static_cast<float>(i) * 72;
        AddBox(m[1], {0, 0.75f, 0}, {0.1f, 0.7f, 0.04f}, {22, a, 0});
    }
    AddBox(m[1], {0, 0.8f, 0}, {0.08f, 0.8f, 0.08f});
    return m.Build("UpgradePlantPot");
}

// Stacked upwards from y = 0: the base ends at 0.1, the stem runs from 0.1 to 0.3, and the cup
// starts at 0.29 so that it overlaps the stem and shows no gap.
engine::Mesh Trophy() {
    SlotMeshBuilder m(2);
    AddBox(m[0], {0, 0.05f, 0}, {0.3f, 0.1f, 0.3f});
    AddCylinder(m[1], {0, 0.2f, 0}, 0.04f, 0.2f, 8);
    AddCylinder(m[1], {0, 0.4f, 0}, 0.14f, 0.22f, 10);
    return m.Build("UpgradeTrophy");
}

// Stands on y = 0 with the backrest at -Z, so the seat faces +Z like the other floor pieces.
engine::Mesh Couch() {
    SlotMeshBuilder m(2);
    AddBox(m[0], {0, 0.22f, 0}, {2.1f, 0.44f, 0.9f});
    AddBox(m[0], {0, 0.65f, -0.35f}, {2.1f, 0.6f, 0.2f});
    for (float x : {-0.95f, 0.95f})
        AddBox(m[0], {x, 0.55f, 0}, {0.2f, 0.35f, 0.9f});
    // Each cushion is 0.8 wide, from 0.02 to 0.82 on its side. That leaves a 0.04 gap between the
    // two and 0.03 to the armrest, whose inner face is at 0.85.
    for (float x : {-0.42f, 0.42f})
        AddBox(m[1], {x, 0.5f, 0.05f}, {0.8f, 0.12f, 0.7f});
    return m.Build("UpgradeCouch");
}

engine::Mesh CoffeeTable() {
    SlotMeshBuilder m(2);
    AddBox(m[0], {0, 0.42f, 0}, {1.1f, 0.06f, 0.6f});
    for (float x : {-0.48f, 0.48f}) {
        for (float z : {-0.24f, 0.24f})
            AddBox(m[1], {x, 0.2f, z}, {0.05f, 0.4f, 0.05f});
    }
    // A small thing lying on the table: its underside, 0.48 - 0.03 = 0.45, is the height of the
    // table's top.
    AddBox(m[1], {0.2f, 0.48f, 0.05f}, {0.2f, 0.06f, 0.14f}, {0, 20, 0});
    return m.Build("UpgradeCoffeeTable");
}

engine::Mesh ArcadeMachine() {
    SlotMeshBuilder m(3);
    AddBox(m[0], {0, 0.5f, 0}, {0.7f, 1.0f, 0.7f});
    AddBox(m[0], {0, 1.4f, -0.1f}, {0.7f, 0.8f, 0.5f});
    AddBox(m[0], {0, 1.9f, 0}, {0.7f, 0.2f, 0.7f});
    // The upper cabinet is set back, with its front at z = 0.15, so the screen goes there and not
    // at the lower cabinet's 0.35. The ledge this leaves at y = 1 carries the sloping panel below.
    AddBox(m[1], {0, 1.4f, 0.16f}, {0.56f, 0.48f, 0.02f}, {-8, 0, 0});
    AddBox(m[2], {0, 1.02f, 0.25f}, {0.6f, 0.06f, 0.2f}, {-15, 0, 0});
    return m.Build("UpgradeArcade");
}

engine::Mesh Fridge() {
    SlotMeshBuilder m(2);
    AddBox(m[0], {0, 0.9f, 0}, {0.75f, 1.8f, 0.7f});
    // The doors are one box; this dark strip at y = 1.24 is what divides them, with one handle
    // above it and one below. It starts at the body's front, z = 0.35.
    AddBox(m[1], {0, 1.24f, 0.36f}, {0.72f, 0.02f, 0.02f});
    AddBox(m[1], {0.3f, 1.5f, 0.38f}, {0.04f, 0.3f, 0.04f});
    AddBox(m[1], {0.3f, 0.9f, 0.38f}, {0.04f, 0.3f, 0.04f});
    return m.Build("UpgradeFridge");
}

engine::Mesh Jukebox() {
    SlotMeshBuilder m(3);
    AddBox(m[0], {0, 0.6f, 0}, {0.9f, 1.2f, 0.6f});
    // Lies along Z with the body's depth as its length and half the body's width as its radius,
    // centred on the body's top edge. The lower half is hidden inside the box and the upper half
    // makes the arch, up to y = 1.65.
    AddCylinder(m[0], {0, 1.2f, 0}, 0.45f, 0.6f, 12, {90, 0, 0});
    AddBox(m[1], {0, 0.8f, 0.31f}, {0.6f, 0.4f, 0.02f});
    AddBox(m[2], {0, 0.35f, 0.31f}, {0.7f, 0.05f, 0.02f});
    return m.Build("UpgradeJukebox");
}

engine::Mesh ToolChest() {
    SlotMeshBuilder m(2);
    AddBox(m[0], {0, 0.55f, 0}, {1.1f, 1.0f, 0.55f});
    for (int i = 0; i < 5; ++i) {
        // Drawer strips at y = 0.2, 0.38, 0.56, 0.74 and 0.92. Their backs are at z = 0.275, the
        // chest's front face.
        AddBox(m[1], {0, 0.2f + 0.18f * static_cast<float>(i), 0.285f}, {0.9f, 0.03f, 0.02f});
    }
    // A radius equal to the height of the centre, 0.04, makes the castors touch the floor.
    for (float x : {-0.45f, 0.45f})
        AddCylinder(m[1], {x, 0.04f, 0.15f}, 0.04f, 0.08f, 8, {0, 0, 90});
    AddBox(m[0], {0, 1.1f, -0.05f}, {1.1f, 0.12f, 0.45f});
    return m.Build("UpgradeToolChest");
}

engine::Mesh TyreRack() {
    SlotMeshBuilder m(2);
    for (float x : {-0.6f, 0.6f})
        AddBox(m[0], {x, 0.8f, 0}, {0.06f, 1.6f, 0.5f});
    // Loops over the same heights as the tyres below and takes 0.25 off, so the shelves are at
    // 0.25 and 1.05. Change both lists together to keep each shelf with its row.
    for (float y : {0.5f, 1.3f})
        AddBox(m[0], {0, y - 0.25f, 0}, {1.2f, 0.05f, 0.5f});
    for (float y : {0.5f, 1.3f}) {
        for (float x : {-0.3f, 0.2f})
            AddCylinder(m[1], {x, y, 0}, 0.3f, 0.22f, 12, {0, 0, 90});
    }
    return m.Build("UpgradeTyreRack");
}

// The tank lies along X and its underside is at 0.4 - 0.25 = 0.15. The wheels reach up to 0.2 and
// the motor box down to 0.625, so both cut into the tank and look attached.
engine::Mesh Compressor() {
    SlotMeshBuilder m(2);
    AddCylinder(m[0], {0, 0.4f, 0}, 0.25f, 0.9f, 12, {0, 0, 90});
    AddBox(m[1], {0, 0.75f, 0}, {0.4f, 0.25f, 0.3f});
    for (float x : {-0.3f, 0.3f})
        AddCylinder(m[1], {x, 0.1f, 0}, 0.1f, 0.06f, 10, {0, 0, 90});
    return m.Build("UpgradeCompressor");
}

engine::Mesh EngineHoist() {
    SlotMeshBuilder m(2);
    AddBox(m[0], {0, 0.06f, 0}, {0.9f, 0.1f, 0.1f});
    AddBox(m[0], {0, 0.06f, 0.5f}, {0.1f, 0.1f, 1.1f});
    AddBox(m[0], {0, 0.9f, 0}, {0.12f, 1.7f, 0.12f});
    AddBox(m[0], {0, 1.7f, 0.45f}, {0.1f, 0.1f, 1.0f}, {-12, 0, 0});
    AddBox(m[1], {0, 1.2f, 0.85f}, {0.03f, 0.8f, 0.03f});
    AddBox(m[1], {0, 0.78f, 0.85f}, {0.16f, 0.1f, 0.06f});
    return m.Build("UpgradeEngineHoist");
}

engine::Mesh WeldingCart() {
    SlotMeshBuilder m(2);
    AddBox(m[0], {0, 0.45f, 0}, {0.6f, 0.04f, 0.45f});
    AddBox(m[0], {0, 0.1f, 0}, {0.6f, 0.04f, 0.45f});
    // The bottles differ in length, so their centres differ too: 0.95 - 0.45 and 0.85 - 0.35 both
    // put the bottom at 0.5.
    AddCylinder(m[1], {-0.12f, 0.95f, 0}, 0.11f, 0.9f, 10);
    AddCylinder(m[1], {0.14f, 0.85f, 0}, 0.11f, 0.7f, 10);
    return m.Build("UpgradeWeldingCart");
}

// The order of looks in a row is the slot order of its build function; swapping two entries swaps
// the colours without an error. The builders run only when a prop is asked for, not when the table
// is made.
const std::vector<Model>& Models() {
    static const std::vector<Model> models = {
        {"Poster", Poster, {&pal::kGarageSteel, &kPosterBlue, &kPosterPaper}},
        {"NeonSign", NeonSign, {&pal::kMetalDark, &pal::kNeonPink, &pal::kNeonCyan}},
        {"Rug", Rug, {&kRugRed, &kRugGold}},
        {"PlantPot", PlantPot, {&kPot, &kLeaf}},
        {"Trophy", Trophy, {&pal::kMetalDark, &kGold}},
        {"Couch", Couch, {&kVelvet, &kCushion}},
        {"CoffeeTable", CoffeeTable, {&pal::kShelfWood, &pal::kMetalDark}},
        {"ArcadeMachine", ArcadeMachine, {&kCabinet, &kScreen, &pal::kNeonPink}},
        {"Fridge", Fridge, {&kWhiteGoods, &pal::kMetalDark}},
        {"Jukebox", Jukebox, {&pal::kShelfWood, &pal::kWindowWarm, &kGold}},
        {"ToolChest", ToolChest, {&kToolBlue, &pal::kCarChrome}},
        {"TyreRack", TyreRack, {&pal::kGarageSteel, &pal::kTyre}},
        {"Compressor", Compressor, {&pal::kToolRed, &pal::kMetalDark}},
        {"EngineHoist", EngineHoist, {&kYellow, &pal::kMetalDark}},
        {"WeldingCart", WeldingCart, {&pal::kMetalDark, &kToolBlue}},
    };
    return models;
}

}  // namespace

// Lists mesh props first, then block props, in table order. The views point at string literals, so
// callers may keep them.
const std::vector<std::string_view>& GarageUpgradeModelNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Model& model : Models())
            out.push_back(model.name);
        for (const BlockModel& model : BlockModels())
            out.push_back(model.name);
        return out;
    }();
    return names;
}

// The returned object is the caller's handle for scaling or hiding the whole prop, whichever table
// it came from.
GameObject& AddGarageUpgradeModel(GameObject& parent, std::string_view name) {
    for (const Model& model : Models()) {
        if (model.name != name)
            continue;
        engine::RenderWorld& render = RenderOf(parent);
        MaterialList looks;
        for (const Look* look : model.looks)
            looks.push_back(LookMaterial(render, *look));
        // The key depends only on the prop's name, so two copies of a prop share one mesh entry.
        const std::string meshName = "GarageUpgrade" + std::string(name);
        return AddModel(parent, std::string(name), render.meshes.GetOrAdd(meshName, model.build),
                        std::move(looks));
    }
    for (const BlockModel& model : BlockModels()) {
        if (model.name != name)
            continue;
        engine::RenderWorld& render = RenderOf(parent);
        GameObject& group = AddGroup(parent, std::string(name));
        for (const Block& block : model.blocks) {
            // The cube has unit sides, so a block's size can be passed directly as its scale.
            AddModel(group, "Block", render.meshes.Get("Cube"), {LookMaterial(render, *block.look)},
                     {block.center, block.euler, block.size});
        }
        return group;
    }
    // Reached only when both tables lack the name, so a misspelt model stops the build of the
    // garage instead of leaving a hole in it.
    throw std::invalid_argument("no garage upgrade model called \"" + std::string(name) + "\"");
}

}  // namespace content
