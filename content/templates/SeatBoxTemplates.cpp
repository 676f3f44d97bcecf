#include "content/templates/SeatBoxTemplates.h"

#include "content/audio/GameClips.h"
#include "content/models/Effects.h"
#include "content/models/ModelKit.h"
#include "content/templates/SeatBoxInteriors.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/hotwire/PuzzleBox.h"
#include "game/puzzles/Screw.h"
#include "game/puzzles/ScrewsPuzzle.h"
#include "game/puzzles/WedgePoint.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr palette::Look kBoxSteel{"SeatBoxSteel", {0.2f, 0.21f, 0.24f, 1}, palette::kNoGlow,
                                  palette::kLit,  palette::kOpaque,        0.4f};
constexpr palette::Look kBoxInside{"SeatBoxInside", {0.05f, 0.05f, 0.06f, 1}};
constexpr palette::Look kLidSteel{"SeatBoxLid",  {0.42f, 0.44f, 0.48f, 1}, palette::kNoGlow,
                                  palette::kLit, palette::kOpaque,         0.6f};
constexpr palette::Look kLabel{"SeatBoxLabel", {0.9f, 0.7f, 0.1f, 1}};

// Box space: the car's axes, origin on the floor at the box's middle; the player works from -X,
// where the lid closes the box's open face.
constexpr Vector3 kBoxSize{0.4f, 0.3f, 0.4f};
constexpr float kLidThickness = 0.012f;
constexpr Vector3 kLidSize{kLidThickness, 0.26f, 0.36f};
constexpr float kLidX = -kBoxSize.x / 2 - kLidThickness / 2;
constexpr float kLidY = kBoxSize.y / 2;
// Screw heads sit this far in from the lid's corners.
constexpr float kScrewInsetY = 0.1f;
constexpr float kScrewInsetZ = 0.145f;

// Five steel walls, dark inside, open toward -X, with a rim round the opening for the lid.
engine::Mesh BoxMesh() {
    SlotMeshBuilder m(2);
    const float w = kBoxSize.x, h = kBoxSize.y, d = kBoxSize.z, t = 0.01f;
    AddBox(m[0], {0, t / 2, 0}, {w, t, d});              // floor
    AddBox(m[0], {0, h - t / 2, 0}, {w, t, d});          // top
    AddBox(m[0], {w / 2 - t / 2, h / 2, 0}, {t, h, d});  // back
    AddBox(m[0], {0, h / 2, d / 2 - t / 2}, {w, h, t});  // sides
    AddBox(m[0], {0, h / 2, -d / 2 + t / 2}, {w, h, t});
    const float x = -w / 2 + 0.006f;
    AddBox(m[0], {x, h - 0.012f, 0}, {0.012f, 0.024f, d});  // rim
    AddBox(m[0], {x, 0.012f, 0}, {0.012f, 0.024f, d});
    AddBox(m[0], {x, h / 2, d / 2 - 0.012f}, {0.012f, h, 0.024f});
    AddBox(m[0], {x, h / 2, -d / 2 + 0.012f}, {0.012f, h, 0.024f});
    // The dark inside, just within the walls.
    const float i = t + 0.001f;
    AddFace(m[1],
            {{-w / 2, i, -d / 2 + i},
             {w / 2 - i, i, -d / 2 + i},
             {w / 2 - i, i, d / 2 - i},
             {-w / 2, i, d / 2 - i}},
            {0, 1, 0});
    AddFace(m[1],
            {{w / 2 - i, i, -d / 2 + i},
             {w / 2 - i, h - i, -d / 2 + i},
             {w / 2 - i, h - i, d / 2 - i},
             {w / 2 - i, i, d / 2 - i}},
            {-1, 0, 0});
    return m.Build("SeatBox");
}

// A plate with a pressed border and a warning sticker, centred on the lid object. Along its top
// edge a dark seam shows where it meets the box, opened wide into a pried-up notch over the
// wedge point, with bright scuffs either side: where the screwdriver goes in.
engine::Mesh LidMesh() {
    SlotMeshBuilder m(3);
    const float face = -kLidThickness / 2;
    const float top = kLidSize.y / 2;
    // The plate stops short of the top at the notch, so the dark gap behind it shows.
    constexpr float kNotch = 0.06f;
    constexpr float kNotchDepth = 0.014f;
    constexpr float kNotchZ = 0.06f;
    const float plateZ0 = -kLidSize.z / 2, plateZ1 = kLidSize.z / 2;
    AddBox(m[0], {0, -kNotchDepth / 2, 0}, {kLidThickness, kLidSize.y - kNotchDepth, kLidSize.z});
    const float leftW = (kNotchZ - kNotch / 2) - plateZ0;
    const float rightW = plateZ1 - (kNotchZ + kNotch / 2);
    AddBox(m[0], {0, top - kNotchDepth / 2, plateZ0 + leftW / 2},
           {kLidThickness, kNotchDepth, leftW});
    AddBox(m[0], {0, top - kNotchDepth / 2, plateZ1 - rightW / 2},
           {kLidThickness, kNotchDepth, rightW});
    AddBox(m[0], {face - 0.002f, 0.0f, 0}, {0.004f, kLidSize.y - 0.06f, 0.012f});
    AddBox(m[0], {face - 0.002f, 0, 0}, {0.004f, 0.012f, kLidSize.z - 0.08f});
    AddBox(m[1], {face - 0.001f, 0.06f, 0.07f}, {0.002f, 0.05f, 0.08f});
    // The seam along the top and the notch's dark hollow.
    AddBox(m[2], {face - 0.0005f, top - 0.002f, 0}, {0.001f, 0.004f, kLidSize.z});
    AddBox(m[2], {kLidThickness / 2 + 0.002f, top - kNotchDepth / 2, kNotchZ},
           {0.002f, kNotchDepth, kNotch});
    // Scuffs on the steel either side of the notch.
    for (float side : {-1.0f, 1.0f})
        AddBox(m[1], {face - 0.0012f, top - 0.01f, kNotchZ + side * (kNotch / 2 + 0.008f)},
               {0.0015f, 0.012f, 0.01f});
    return m.Build("SeatBoxLid");
}

// Along +Y into the hole: a wide head a finger's width across, its dome and cross slot just
// outside, the thread inside.
engine::Mesh ScrewMesh() {
    SlotMeshBuilder m(2);
    AddCylinder(m[0], {0, -0.004f, 0}, 0.016f, 0.006f, 12);
    AddCylinder(m[0], {0, -0.008f, 0}, 0.011f, 0.003f, 10);
    AddCylinder(m[0], {0, 0.012f, 0}, 0.005f, 0.03f, 6);
    // The cross slot, dark against the bright head.
    AddBox(m[1], {0, -0.0097f, 0}, {0.016f, 0.001f, 0.003f});
    AddBox(m[1], {0, -0.0097f, 0}, {0.003f, 0.001f, 0.016f});
    return m.Build("SeatBoxScrew");
}

// A few metal glints where a screw comes free.
void BuildScrewOutVFX(GameObject& root) {
    AddBurst(root, {.count = 8,
                    .lifetime = 0.4f,
                    .speed = 0.5f,
                    .size = 0.006f,
                    .endSize = 0.006f * 0.3f,
                    .from = {0.95f, 0.95f, 1.0f, 1},
                    .to = {0.6f, 0.6f, 0.7f, 0},
                    .gravity = 0.8f,
                    .shapeRadius = 0.01f});
}

// Dust off the box as the lid comes away.
void BuildLidOffVFX(GameObject& root) {
    AddBurst(root, {.count = 24,
                    .lifetime = 0.9f,
                    .speed = 0.35f,
                    .size = 0.03f,
                    .endSize = 0.03f * 0.3f,
                    .from = {0.55f, 0.52f, 0.48f, 0.7f},
                    .to = {0.4f, 0.4f, 0.42f, 0},
                    .gravity = 0.1f,
                    .shapeRadius = 0.01f});
}

engine::Transform& Place(GameObject& parent, const char* name, Vector3 pos, Vector3 euler = {}) {
    GameObject& go = parent.scene().CreateGameObject(name, &parent.transform());
    go.transform().SetLocalPosition(pos);
    go.transform().SetLocalEulerAngles(euler);
    return go.transform();
}

engine::Handle<game::Screw> AddScrew(GameObject& lid, engine::RenderWorld& render,
                                     const engine::Template& vfx, Vector3 pos, float unscrewTime) {
    engine::Transform& at = Place(lid, "Screw", pos);
    // Its up axis points into the box, so backing out moves it toward the player.
    at.SetLocalRotation(engine::math::FromToRotation({0, 1, 0}, {1, 0, 0}));
    GameObject& go = at.gameObject();
    AddModel(go, "Model", render.meshes.GetOrAdd("SeatBoxScrew", ScrewMesh),
             {LookMaterial(render, palette::kCarChrome), LookMaterial(render, kBoxInside)});
    auto& body = go.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& trigger = go.AddComponent<engine::SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = 0.022f;
    trigger.center = {0, -0.005f, 0};
    auto& screw = go.AddComponent<game::Screw>();
    screw.speedRotation = 360;
    screw.unscrewTime = unscrewTime;
    screw.unscrewVFX = &vfx;
    auto& sound = go.AddComponent<engine::AudioSource>();
    sound.SetClip(SharedGameClips().screwTurn);
    screw.unscrewSFX = &sound;
    return &screw;
}

// The lid's screws as a box authors them.
struct LidScrews {
    int count = 4;  // 2 (opposite corners) or 4
    float unscrewTime = 2;
};

void BuildLid(GameObject& box, engine::RenderWorld& render, const engine::Template& screwVFX,
              const engine::Template& lidVFX, game::PuzzleBox& puzzleBox, LidScrews screws) {
    GameObject& group = Place(box, "Lid", {kLidX, kLidY, 0}).gameObject();
    auto& puzzle = group.AddComponent<game::ScrewsPuzzle>();
    puzzle.completedVFX = &lidVFX;
    puzzleBox.puzzleBoxLid = &puzzle;

    GameObject& panel = AddModel(group, "LidPanel", render.meshes.GetOrAdd("SeatBoxLid", LidMesh),
                                 {LookMaterial(render, kLidSteel), LookMaterial(render, kLabel),
                                  LookMaterial(render, kBoxInside)});
    auto& body = panel.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    panel.AddComponent<engine::BoxCollider>().size = kLidSize;
    puzzle.lid = &panel;

    const float sx = -kLidThickness / 2;
    for (float y : {kScrewInsetY, -kScrewInsetY}) {
        for (float z : {kScrewInsetZ, -kScrewInsetZ}) {
            // Two screws hold it at opposite corners.
            if (screws.count == 2 && (y > 0) != (z > 0))
                continue;
            puzzle.screws.push_back(
                AddScrew(group, render, screwVFX, {sx, y, z}, screws.unscrewTime));
        }
    }

    // The gap along the lid's top edge. The screwdriver rests in it pointing into the box and
    // down; levering swings its handle down, tip up.
    engine::Transform& gap = Place(group, "WedgePoint", {sx, kLidSize.y / 2 - 0.005f, 0.06f});
    auto& wedge = gap.gameObject().AddComponent<game::WedgePoint>();
    auto& gapCol = gap.gameObject().AddComponent<engine::BoxCollider>();
    gapCol.isTrigger = true;
    gapCol.size = {0.02f, 0.02f, 0.06f};
    // Off until a wedge mission turns it on, so no other mission's screwdriver flies to it.
    gapCol.SetEnabled(false);
    wedge.col = &gapCol;
    wedge.endPoint = &Place(gap.gameObject(), "EndPoint", {0, 0, 0});
    wedge.endPoint->SetLocalRotation(engine::math::LookRotation({1, -0.45f, 0.15f}));
    wedge.startPoint = &Place(gap.gameObject(), "StartPoint", {0, 0, 0});
    wedge.startPoint->SetLocalRotation(engine::math::LookRotation({1, 0.35f, 0.15f}));
    puzzle.wedgePoint = &wedge;
}

void BuildSeatBox(GameObject& root, const engine::Template& screwVFX,
                  const engine::Template& lidVFX, LidScrews screws = {}) {
    engine::RenderWorld& render = RenderOf(root);
    auto& box = root.AddComponent<game::PuzzleBox>();
    AddModel(root, "Shell", render.meshes.GetOrAdd("SeatBox", BoxMesh),
             {LookMaterial(render, kBoxSteel), LookMaterial(render, kBoxInside)});
    auto& col = root.AddComponent<engine::BoxCollider>();
    col.size = kBoxSize;
    col.center = {0, kBoxSize.y / 2, 0};
    box.puzzleBoxCollider = &col;
    BuildLid(root, render, screwVFX, lidVFX, box, screws);

    // The player's torch on the lid's face: under the seat no street lamp reaches it in every
    // street, and a black lid hides its screws and gap. It stays on for the parts behind.
    GameObject& torch = Place(root, "LidTorch", {kLidX - 0.25f, kLidY + 0.15f, 0}).gameObject();
    auto& light = torch.AddComponent<engine::Light>();
    light.type = engine::LightType::Point;
    light.color = {0.95f, 0.93f, 0.85f, 1};
    light.intensity = 0.8f;
    light.range = 0.8f;

    // Catches the dropped lid on the road under the car, out of sight.
    engine::Transform& catcher = Place(root, "LidCatcher", {kLidX, -0.37f, 0});
    catcher.gameObject().AddComponent<engine::BoxCollider>().size = {0.3f, 0.04f, 0.6f};

    // Out from the box and above it, looking down into the open face at the board's middle,
    // near enough that the board fills the screen's width and just high enough to see its back
    // row over the box's front edge.
    box.closerToBoxPos = &Place(root, "CloserToBox", {-0.446f, 0.532f, 0}, {55, 90, 0});
}

}  // namespace

void RegisterSeatBoxTemplates(engine::TemplateRegistry& templates) {
    const engine::Template& screwVFX = templates.Add("ScrewOutVFX", BuildScrewOutVFX);
    const engine::Template& lidVFX = templates.Add("LidOffVFX", BuildLidOffVFX);
    templates.Add("SeatBoxEmpty",
                  [&screwVFX, &lidVFX](GameObject& root) { BuildSeatBox(root, screwVFX, lidVFX); });
    // Boxes with hotwire parts: the same box and lid, then one interior each.
    const HotwirePartEffects partFX = RegisterHotwirePartEffects(templates);
    const PipeBoardAssets pipes = RegisterPipeBoards(templates);
    for (const SeatBoxInterior& interior : SeatBoxInteriors()) {
        templates.Add(interior.templateName, [&screwVFX, &lidVFX, &interior, partFX,
                                              pipes](GameObject& root) {
            BuildSeatBox(root, screwVFX, lidVFX, {interior.screws, interior.unscrewTime});
            BuildSeatBoxInterior(root, *root.GetComponent<game::PuzzleBox>(), interior, partFX,
                                 pipes);
        });
        // The same box already open, for missions whose lid is no puzzle: a lid left in place
        // would catch the taps meant for the parts behind it.
        templates.Add(
            std::string(interior.templateName) + "Open",
            [&screwVFX, &lidVFX, &interior, partFX, pipes](GameObject& root) {
                BuildSeatBox(root, screwVFX, lidVFX);
                BuildSeatBoxInterior(root, *root.GetComponent<game::PuzzleBox>(), interior, partFX,
                                     pipes);
                root.GetComponent<game::PuzzleBox>()->puzzleBoxLid->gameObject().SetActive(false);
            });
    }
}

}  // namespace content
