#include "content/models/IgnitionParts.h"

#include <string>

#include "content/audio/GameClips.h"
#include "content/models/Effects.h"
#include "content/models/ModelKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/heist/ColliderHider.h"
#include "game/hotwire/Cable.h"
#include "game/hotwire/CableTrigger.h"
#include "game/hotwire/CablesPuzzle.h"
#include "game/puzzles/IgnitionBox.h"
#include "game/puzzles/IgnitionHack.h"
#include "game/puzzles/IgnitionJam.h"
#include "game/puzzles/KeyHole.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

// The loom each car model authors.
struct Loom {
    // Compared exactly, case included, with the name given to AddIgnitionParts.
    std::string_view carModel;
    // Must fit the box: four cables at 0.036 spacing with 0.012 wide colliders take up 0.12 of the
    // 0.17 width, while six would need 0.192.
    int cables;
    int falseStarts;
};
constexpr Loom kLooms[] = {
    {"Hatchback", 3, 0},
    {"Sedan", 4, 1},
    {"MuscleCar", 4, 2},
};
// Used for a car model without an entry above, so an unknown name still gets a working box of
// three cables.
constexpr Loom kDefaultLoom{"", 3, 0};

// The box under the column, in the mount's space (metres).
constexpr float kBoxWidth = 0.17f;
constexpr float kBoxHeight = 0.11f;
constexpr float kBoxDepth = 0.05f;
constexpr float kCableSpacing = 0.036f;
constexpr float kCableLength = 0.08f;
constexpr float kCableRadius = 0.0045f;
constexpr float kCutGap = 0.026f;  // between the two cut halves' ends, wider than two end volumes
constexpr float kEndReach = 0.0075f;  // radius of an end's trigger volume
constexpr float kRopeSlack = 1.6f;    // rope length over its anchors' distance, to hang and reach
// The cut halves live in a space scaled down so the puzzle's side offset of a held end (0.05 in
// its parent's units) keeps the end a centimetre beside the finger.
constexpr float kCutScale = 0.2f;
constexpr int kHiddenLayer = engine::LayerMask::kIgnoreRaycastLayer;

constexpr palette::Look kHousing{"IgnitionHousing", {0.2f, 0.21f, 0.24f, 1}, palette::kNoGlow,
                                 palette::kLit,     palette::kOpaque,        0.35f};
constexpr palette::Look kDash{"IgnitionDash", {0.2f, 0.18f, 0.17f, 1}, palette::kNoGlow,
                              palette::kLit,  palette::kOpaque,        0.25f};
// Brushed rather than mirror chrome: under the work light a bright barrel burns out to white.
constexpr palette::Look kLockBarrel{"IgnitionLockBarrel", {0.5f, 0.5f, 0.53f, 1}, palette::kNoGlow,
                                    palette::kLit,        palette::kOpaque,       0.4f};
constexpr palette::Look kCover{"IgnitionCover", {0.16f, 0.17f, 0.2f, 1}, palette::kNoGlow,
                               palette::kLit,   palette::kOpaque,        0.3f};
constexpr palette::Look kCopper{"CableCopper", {0.95f, 0.55f, 0.25f, 1}, palette::kNoGlow,
                                palette::kLit, palette::kOpaque,         0.8f};
// AddCable picks from these with index % 4, so the number of entries and that divisor must change
// together.
constexpr palette::Look kCableLooks[] = {
    {"CableRed", {0.85f, 0.12f, 0.1f, 1}, {0.08f, 0.01f, 0.01f, 1}},
    {"CableYellow", {0.95f, 0.8f, 0.15f, 1}, {0.08f, 0.06f, 0.01f, 1}},
    {"CableBlue", {0.15f, 0.4f, 0.95f, 1}, {0.01f, 0.03f, 0.08f, 1}},
    {"CableGreen", {0.2f, 0.8f, 0.3f, 1}, {0.01f, 0.06f, 0.02f, 1}},
};
constexpr palette::Look kPanelGlow{
    "IgnitionPanelGlow", {0.9f, 0.12f, 0.1f, 1}, palette::kNoGlow, palette::kUnlit};
constexpr palette::Look kLampOff{
    "IgnitionLampOff", {0.12f, 0.18f, 0.14f, 1}, palette::kNoGlow, palette::kUnlit};
constexpr engine::Color kLampOn{0.25f, 1.0f, 0.45f, 1};

// Returns a reference into the constant tables, so it stays valid after the call. The first match
// wins.
const Loom& LoomOf(std::string_view carModel) {
    for (const Loom& loom : kLooms) {
        if (loom.carModel == carModel)
            return loom;
    }
    return kDefaultLoom;
}

// Hot sparks that fade to orange as they fall.
void AddSparks(GameObject& root, int count, float speed, engine::Color from) {
    AddBurst(root, {.count = count,
                    .lifetime = 0.35f,
                    .speed = speed,
                    .size = 0.004f,
                    .endSize = 0.001f,
                    .from = from,
                    .to = {1.0f, 0.3f, 0.05f, 0},
                    .gravity = 0.6f,
                    .shapeRadius = 0.002f});
}

// Bright blue-white sparks and a crackle where two bare ends meet.
void BuildCableSpark(GameObject& root) {
    AddSparks(root, 18, 0.6f, {0.8f, 0.9f, 1.0f, 1});
    // The sound belongs to the effect itself: with playOnAwake it starts when a spawned copy
    // wakes, and the spawner needs no audio code.
    auto& crackle = root.AddComponent<engine::AudioSource>();
    crackle.SetClip(SharedGameClips().cableSpark);
    crackle.playOnAwake = true;
}

// A few copper flecks where the blades go through.
void BuildCableCut(GameObject& root) {
    AddSparks(root, 8, 0.25f, {1.0f, 0.7f, 0.35f, 1});
}

// Five walls around the origin with the +Z side left open, which is where AddCables puts the
// cover. The walls are centred on the box's faces, so the outside measures 0.174 by 0.114, a wall
// thickness more than the constants.
engine::Mesh HousingMesh() {
    SlotMeshBuilder m(1);
    const float w = kBoxWidth;
    const float h = kBoxHeight;
    const float d = kBoxDepth;
    const float t = 0.004f;
    AddBox(m[0], {0, 0, -d * 0.5f}, {w, h, t});  // back
    AddBox(m[0], {0, h * 0.5f, 0}, {w, t, d});   // top
    AddBox(m[0], {0, -h * 0.5f, 0}, {w, t, d});  // bottom
    AddBox(m[0], {w * 0.5f, 0, 0}, {t, h, d});   // sides
    AddBox(m[0], {-w * 0.5f, 0, 0}, {t, h, d});
    // The two loom rails run along the back wall at y 0.047 and -0.047. Their inner edges are at
    // 0.042, just beyond the cable ends at 0.04.
    AddBox(m[0], {0, h * 0.5f - 0.008f, -d * 0.5f + 0.006f}, {w - 0.02f, 0.01f, 0.008f});  // loom
    AddBox(m[0], {0, -h * 0.5f + 0.008f, -d * 0.5f + 0.006f}, {w - 0.02f, 0.01f, 0.008f});
    return m.Build("IgnitionHousing");
}

// The plate is 0.176 wide against the housing's outer 0.174, so it overhangs the walls by 0.001 on
// either side and hides their edges.
engine::Mesh CoverMesh() {
    SlotMeshBuilder m(1);
    AddBox(m[0], {0, 0, 0}, {kBoxWidth + 0.006f, kBoxHeight + 0.006f, 0.005f});
    for (float y : {-0.03f, 0.0f, 0.03f})  // vents
        AddBox(m[0], {0, y, 0.003f}, {kBoxWidth * 0.6f, 0.006f, 0.002f});
    return m.Build("IgnitionCover");
}

// Centred on the origin along Y, from -0.04 to 0.04. The cable's box collider and the loom points
// of the cut halves use the same length, so the cut cable starts where the whole one did.
engine::Mesh WholeCableMesh() {
    engine::MeshBuilder b("CableWhole");
    AddCylinder(b, {0, 0, 0}, kCableRadius, kCableLength, 8);
    return b.Build();
}

// The bare copper sticking out of a cut half, along the end's own Y (up), pointing away from
// the loom; drawn at world size under the scaled cut space.
engine::Mesh BareEndMesh() {
    // The turn about X lays the cylinder along local Z. The end object is itself turned 90 degrees
    // about X, which brings the copper back in line with the vertical cable.
    engine::MeshBuilder b("CableBareEnd");
    AddCylinder(b, {0, 0, 0}, kCableRadius * 0.55f, 0.007f, 6, {90, 0, 0});
    return b.Build();
}

// Both points are in the parent's space, and the pose's +Z looks from `at` to `target`. The two
// must differ, since their difference is the view direction.
engine::Transform& Pose(GameObject& parent, const char* name, Vector3 at, Vector3 target) {
    GameObject& go = AddGroup(parent, name, {at});
    go.transform().SetLocalRotation(engine::math::LookRotation(target - at));
    return go.transform();
}

// Reaches only the children that exist at the time of the call, so it has to run after the subtree
// is complete.
void SetLayerRecursively(GameObject& go, int layer) {
    go.SetLayer(layer);
    for (const auto& child : go.children())
        SetLayerRecursively(*child, layer);
}

// One cut half: a rope from the loom point to its loose end, the end draggable.
game::CableTrigger& AddHalf(GameObject& cut, game::Cable& cable, bool bottom,
                            const std::shared_ptr<engine::Material>& insulation,
                            engine::RenderWorld& render) {
    // The sign mirrors one layout for both halves: the bottom one hangs between y -0.04 and
    // -0.013, the top one between 0.04 and 0.013.
    const float sign = bottom ? -1.0f : 1.0f;
    const Vector3 loom{0, sign * kCableLength * 0.5f, 0};
    const Vector3 tip{0, sign * kCutGap * 0.5f, 0.004f};
    // Positions are worked out in metres and divided by the cut group's scale, which multiplies
    // them back. A tip at 0.013 is stored as 0.065, and 0.065 * 0.2 is 0.013 again.
    GameObject& anchor = AddGroup(cut, bottom ? "BottomAnchor" : "TopAnchor", {loom / kCutScale});
    // The end's up faces the driver: it slides in the plane facing the camera.
    GameObject& end = AddGroup(cut, bottom ? "BottomEnd" : "TopEnd", {tip / kCutScale, {90, 0, 0}});
    auto& body = end.AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the end stays where it is put instead of falling out of the
    // box.
    body.isKinematic = true;
    body.useGravity = false;
    auto& trigger = end.AddComponent<engine::SphereCollider>();
    trigger.isTrigger = true;
    // Divided by the scale like the positions: 0.006 becomes 0.03 in the cut group's units.
    trigger.radius = kEndReach / kCutScale;
    auto& handle = end.AddComponent<game::CableTrigger>();
    // Both handles point to the same cable, and `bottom` tells them apart.
    handle.cable = &cable;
    handle.bottom = bottom;
    // The model's scale of 5 cancels the group's 0.2, so the mesh can be authored in metres.
    AddModel(end, "Bare", render.meshes.GetOrAdd("CableBareEnd", BareEndMesh),
             {LookMaterial(render, kCopper)}, {{0, 0, 0}, {0, 0, 0}, Vector3(1 / kCutScale)});

    GameObject& half = AddGroup(cut, bottom ? "BottomHalf" : "TopHalf");
    auto& rope = half.AddComponent<engine::Rope>();
    // The rope keeps plain pointers to the transforms of two sibling objects, so the anchor and
    // the end must live as long as the half does.
    rope.startAnchor = &anchor.transform();
    rope.endAnchor = &end.transform();
    rope.segmentCount = 10;
    // Uses the undivided points, so the length is in metres and not in the cut group's units.
    rope.length = engine::math::Distance(loom, tip) * kRopeSlack;
    rope.damping = 0.9f;
    half.AddComponent<engine::MeshRenderer>().sharedMaterials = {insulation};
    auto& tube = half.AddComponent<engine::RopeMeshRenderer>();
    tube.radius = kCableRadius;
    tube.sides = 6;
    tube.instanceCount = 0;  // drawn once the cable has settled
    return handle;
}

game::Cable& AddCable(GameObject& box, game::CablesPuzzle& puzzle, int index, float x,
                      const engine::Template& spark, const engine::Template& cutFx) {
    engine::RenderWorld& render = RenderOf(box);
    const auto insulation = LookMaterial(render, kCableLooks[index % 4]);
    GameObject& root = AddGroup(box, "Cable" + std::to_string(index), {{x, 0, 0.004f}});
    auto& cable = root.AddComponent<game::Cable>();
    auto& col = root.AddComponent<engine::BoxCollider>();
    col.size = {0.016f, kCableLength, 0.016f};
    cable.sparkVfx = &spark;
    cable.cutVFX = &cutFx;
    cable.cutVFXPos = &root.transform();
    auto& snip = root.AddComponent<engine::AudioSource>();
    snip.SetClip(SharedGameClips().cableCut);
    cable.cableAS = &snip;

    cable.CableMeshNormal = &AddModel(
        root, "Whole", render.meshes.GetOrAdd("CableWhole", WholeCableMesh), {insulation});
    GameObject& cut = AddGroup(root, "Cut", {{0, 0, 0}, {0, 0, 0}, Vector3(kCutScale)});
    cable.CableMeshCut = &cut;
    AddHalf(cut, cable, true, insulation, render);
    AddHalf(cut, cable, false, insulation, render);
    SetLayerRecursively(cut, kHiddenLayer);
    cut.SetActive(false);
    puzzle.cables.push_back(&cable);
    return cable;
}

// Fills the puzzle and, as a side effect, the hider: the box collider of each cable is listed
// there. The colliders of the cover, the background and the loose ends are not.
game::CablesPuzzle& AddCables(GameObject& parent, const Loom& loom, game::ColliderHider& hider) {
    engine::Engine& engine = parent.scene().engine();
    engine::RenderWorld& render = RenderOf(parent);
    GameObject& box = AddGroup(parent, "Cables");
    auto& puzzle = box.AddComponent<game::CablesPuzzle>();
    puzzle.falseStarts = loom.falseStarts;
    AddModel(box, "Housing", render.meshes.GetOrAdd("IgnitionHousing", HousingMesh),
             {LookMaterial(render, kHousing)});

    // Behind the cables: where the cutter rests when the finger is between them.
    GameObject& back = AddGroup(box, "Background", {{0, 0, -kBoxDepth * 0.5f + 0.003f}});
    auto& backCol = back.AddComponent<engine::BoxCollider>();
    backCol.size = {kBoxWidth, kBoxHeight, 0.004f};
    puzzle.backgroundCol = &backCol;
    // Starts switched off. Being an object of its own, the background can be turned on without
    // touching the housing or the cables.
    back.SetActive(false);

    GameObject& cover =
        AddModel(box, "Cover", render.meshes.GetOrAdd("IgnitionCover", CoverMesh),
                 {LookMaterial(render, kCover)}, {{0, 0, kBoxDepth * 0.5f + 0.003f}});
    // Holds the cover in place until something moves the body. Its back face is at z 0.0255, a
    // hair in front of the walls' edges at 0.025, so the surfaces do not coincide.
    auto& coverBody = cover.AddComponent<engine::Rigidbody>();
    coverBody.isKinematic = true;
    coverBody.useGravity = false;
    cover.AddComponent<engine::BoxCollider>().size = {kBoxWidth, kBoxHeight, 0.005f};
    puzzle.lidRbody = &coverBody;

    auto& start = box.AddComponent<engine::AudioSource>();
    start.SetClip(SharedGameClips().engineStart);
    puzzle.cutCableAS = &start;

    // Fetched once ahead of the loop, so the cables of this box point to the same two templates.
    const engine::Template& spark =
        SharedTemplate(engine.templates, "CableSparkVFX", BuildCableSpark);
    const engine::Template& cutFx = SharedTemplate(engine.templates, "CableCutVFX", BuildCableCut);
    // Centres the row on x 0. Four cables start at -0.054 and follow at -0.018, 0.018 and 0.054;
    // three stand at -0.036, 0 and 0.036.
    const float first = -kCableSpacing * static_cast<float>(loom.cables - 1) * 0.5f;
    for (int i = 0; i < loom.cables; ++i) {
        game::Cable& cable =
            AddCable(box, puzzle, i, first + kCableSpacing * static_cast<float>(i), spark, cutFx);
        hider.colliders.push_back(cable.GetComponent<engine::BoxCollider>());
    }
    return puzzle;
}

engine::Mesh LockMesh() {
    SlotMeshBuilder m(2);
    AddBox(m[0], {0, 0, -0.016f}, {0.06f, 0.06f, 0.03f});  // the column's shroud
    AddCylinder(m[1], {0, 0, 0}, 0.013f, 0.012f, 14, {90, 0, 0});
    AddBox(m[0], {0, 0, 0.0062f}, {0.0025f, 0.011f, 0.001f});  // the key slot
    return m.Build("IgnitionLock");
}

game::IgnitionJam& AddKeyHole(GameObject& parent) {
    engine::RenderWorld& render = RenderOf(parent);
    GameObject& lock =
        AddModel(parent, "KeyHole", render.meshes.GetOrAdd("IgnitionLock", LockMesh),
                 {LookMaterial(render, kHousing), LookMaterial(render, kLockBarrel)});
    auto& keyHole = lock.AddComponent<game::KeyHole>();
    // The screwdriver's blade points along its +Z: into the hole is the mount's -Z.
    const Vector3 into{0, 180, 0};
    keyHole.openingPos = &AddGroup(lock, "OpeningPos", {{0, 0, 0.07f}, into}).transform();
    keyHole.insertPos = &AddGroup(lock, "InsertPos", {{0, 0, 0.012f}, into}).transform();
    keyHole.jamPos = &AddGroup(lock, "JamPos", {{0, 0, 0.002f}, into}).transform();
    return lock.AddComponent<game::IgnitionJam>();
}

// The ring shares the engine button's centre at y -0.01. Its radius of 0.019 against the cap's
// 0.015 leaves a rim of 0.004 visible around the button.
engine::Mesh PlateMesh() {
    SlotMeshBuilder m(2);
    AddBox(m[0], {0, 0, 0}, {0.11f, 0.08f, 0.01f});
    AddCylinder(m[1], {0, -0.01f, 0.0055f}, 0.019f, 0.002f, 20, {90, 0, 0});  // the button's ring
    return m.Build("IgnitionPlate");
}

// Slot 0 is the cap and slot 1 the raised bars, matching the chrome and glow materials given in
// AddHackPanel.
engine::Mesh EngineButtonMesh() {
    SlotMeshBuilder m(2);
    AddCylinder(m[0], {0, 0, 0}, 0.015f, 0.01f, 18, {90, 0, 0});
    AddBox(m[1], {0, 0.003f, 0.0052f}, {0.016f, 0.0025f, 0.001f});  // "START" bar
    AddBox(m[1], {0, -0.003f, 0.0052f}, {0.01f, 0.0025f, 0.001f});
    return m.Build("IgnitionEngineButton");
}

engine::Mesh LampMesh() {
    engine::MeshBuilder b("IgnitionLamp");
    AddCylinder(b, {0, 0, 0}, 0.0055f, 0.004f, 12, {90, 0, 0});
    return b.Build();
}

game::IgnitionHack& AddHackPanel(GameObject& parent) {
    engine::RenderWorld& render = RenderOf(parent);
    GameObject& panel = AddGroup(parent, "HackPanel");
    auto& hack = panel.AddComponent<game::IgnitionHack>();
    hack.successColor = kLampOn;
    // The plate's ring and the button's bars hold the same material object, so a change made to it
    // shows on both.
    const auto glow = LookMaterial(render, kPanelGlow);
    GameObject& plate = AddModel(panel, "Plate", render.meshes.GetOrAdd("IgnitionPlate", PlateMesh),
                                 {LookMaterial(render, kHousing), glow});
    hack.plate = plate.GetComponent<engine::MeshRenderer>();
    GameObject& button = AddModel(
        panel, "EngineButton", render.meshes.GetOrAdd("IgnitionEngineButton", EngineButtonMesh),
        {LookMaterial(render, palette::kCarChrome), glow}, {{0, -0.01f, 0.01f}});
    hack.engineButton = &button.transform();
    // The pressed position lies 0.0055 behind the resting one. The cap's face goes from z 0.015 to
    // 0.0095 and so still stands in front of the ring at 0.0065.
    hack.engineButtonFinalPos =
        &AddGroup(panel, "EngineButtonIn", {{0, -0.01f, 0.0045f}}).transform();
    const auto lamp = render.meshes.GetOrAdd("IgnitionLamp", LampMesh);
    // Four lamps at x -0.03, -0.01, 0.01 and 0.03, centred on the plate. Changing their number
    // means changing the start offset too.
    for (int i = 0; i < 4; ++i) {
        GameObject& light =
            AddModel(panel, "Lamp" + std::to_string(i), lamp, {LookMaterial(render, kLampOff)},
                     {{-0.03f + 0.02f * static_cast<float>(i), 0.025f, 0.006f}});
        light.SetActive(false);  // shown for the rings in use when the hack starts
        hack.lights.push_back(light.GetComponent<engine::MeshRenderer>());
    }
    return hack;
}

}  // namespace

// The dashboard round the box: a fascia the box stands out of (in front of the car's own dark
// dash), the column's shroud above and its foot below, so the work sits in a car rather than in
// the dark.
engine::Mesh DashMesh() {
    SlotMeshBuilder m(1);
    AddBox(m[0], {0, 0.01f, -0.009f}, {0.5f, 0.3f, 0.006f});
    AddBox(m[0], {0, kBoxHeight * 0.5f + 0.03f, -0.005f}, {0.22f, 0.05f, 0.06f});
    AddBox(m[0], {0, -kBoxHeight * 0.5f - 0.05f, -0.01f}, {0.12f, 0.08f, 0.05f});
    return m.Build("IgnitionDash");
}

game::IgnitionBox& AddIgnitionParts(GameObject& mount, std::string_view carModel) {
    GameObject& root = AddGroup(mount, "IgnitionBox");
    auto& box = root.AddComponent<game::IgnitionBox>();
    // Off until the player arrives, so the finger cannot catch the loom from the door or the
    // seat box.
    auto& hider = root.AddComponent<game::ColliderHider>();
    hider.defaultHideState = true;

    engine::RenderWorld& render = RenderOf(root);
    AddModel(root, "Dash", render.meshes.GetOrAdd("IgnitionDash", DashMesh),
             {LookMaterial(render, kDash)});
    GameObject& lamp = AddGroup(root, "WorkLight", {{0.02f, 0.09f, 0.2f}});
    auto& light = lamp.AddComponent<engine::Light>();
    light.type = engine::LightType::Point;
    light.color = {1.0f, 0.93f, 0.82f, 1};
    light.intensity = 1.8f;
    light.range = 0.55f;
    lamp.SetActive(false);
    box.workLight = &lamp;

    box.ignitionCables = &AddCables(root, LoomOf(carModel), hider);
    box.ignitionJam = &AddKeyHole(root);
    box.ignitionHack = &AddHackPanel(root);

    // Where the camera stands for each kind, a little above so the rig's slight downward look
    // still centres the work.
    box.digitalCablesPos = &Pose(root, "DigitalCablesPos", {0.0f, 0.035f, 0.3f}, {0, 0.05f, 0});
    box.keyJammingPos = &Pose(root, "KeyJammingPos", {0.03f, 0.04f, 0.26f}, {0, 0.06f, 0});
    box.hackPhonePos = &Pose(root, "HackPhonePos", {0.0f, 0.05f, 0.32f}, {0, 0.06f, 0});
    return box;
}

}  // namespace content
