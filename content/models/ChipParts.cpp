#include "content/models/ChipParts.h"

#include "content/audio/GameClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"
#include "game/hotwire/ChipReplacement.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;
using palette::kLit;
using palette::kNoGlow;
using palette::kOpaque;
using palette::kUnlit;

// clang-format off
constexpr palette::Look kSocketBase{"ChipSocketBase", {0.12f, 0.12f, 0.14f, 1}, kNoGlow, kLit, kOpaque, 0.45f};
constexpr palette::Look kSocketPins{"ChipSocketPins", {0.82f, 0.7f, 0.4f, 1}, {0.05f, 0.04f, 0.02f, 1}, kLit, kOpaque, 0.8f};
constexpr palette::Look kOldChipBody{"ChipOld", {0.16f, 0.15f, 0.15f, 1}, kNoGlow, kLit, kOpaque, 0.3f};
constexpr palette::Look kChipLegs{"ChipLegs", {0.75f, 0.76f, 0.8f, 1}, {0.04f, 0.04f, 0.05f, 1}, kLit, kOpaque, 0.8f};
// The hacked chip glows, so it reads as the one to carry.
constexpr palette::Look kNewChipBody{"ChipNew", {0.1f, 0.55f, 0.95f, 1}, {0.05f, 0.2f, 0.4f, 1}, kLit, kOpaque, 0.5f};
constexpr palette::Look kChipMark{"ChipMark", {0.95f, 0.95f, 0.9f, 1}, {0.2f, 0.2f, 0.18f, 1}};
constexpr palette::Look kHatchSteel{"ChipHatch", {0.55f, 0.57f, 0.6f, 1}, {0.03f, 0.03f, 0.035f, 1}, kLit, kOpaque, 0.7f};
constexpr palette::Look kHatchGrip{"ChipHatchGrip", {1.0f, 0.62f, 0.1f, 1}, {0.3f, 0.16f, 0.01f, 1}};
constexpr palette::Look kTarget{"ChipTarget", {0.3f, 1.0f, 0.45f, 1}, kNoGlow, kUnlit};
// clang-format on

// Part space: the socket sits left of the middle, the hatch parks to its right when open.
constexpr float kSocketX = -0.014f;
constexpr float kPlateTop = 0.006f;
constexpr Vector3 kChipSize{0.02f, 0.004f, 0.015f};
// The hatch rides a track scaled up, so that a short slide of the finger moves it well: at
// 0.000025 track units per pixel it clears the socket after about 130 pixels, and the whole
// travel of 0.0082 (328 pixels) is never needed.
constexpr float kTrackScale = 9;
// Along the track (its x, in track units): past kHatchOpenAt the hatch has cleared the socket
// and counts as open; back under kHatchShutAt it covers the socket again and counts as shut.
constexpr float kHatchOpenAt = 0.0032f;
constexpr float kHatchShutAt = 0.0002f;
constexpr float kHatchY = 0.0125f;                     // over the chip's top, in part space
constexpr Vector3 kHatchSize{0.029f, 0.003f, 0.024f};  // in part space
// Where the hacked chip waits inside the board, and where it is shown, in front of the socket.
constexpr Vector3 kNewChipHidden{kSocketX, -0.012f, -0.036f};
constexpr Vector3 kNewChipShown{kSocketX, 0.022f, -0.036f};

engine::Mesh SocketBaseMesh() {
    SlotMeshBuilder m(2);
    AddBox(m[0], {0.004f, kPlateTop / 2, 0}, {0.078f, kPlateTop, 0.05f});
    // The hatch's rails along both sides of its travel.
    for (float z : {-0.0135f, 0.0135f})
        AddBox(m[0], {0.008f, kPlateTop + 0.004f, z}, {0.066f, 0.008f, 0.003f});
    // Contacts of the socket.
    for (int i = 0; i < 4; ++i) {
        const float x = kSocketX - 0.0075f + 0.005f * static_cast<float>(i);
        for (float z : {-0.0085f, 0.0085f})
            AddBox(m[1], {x, kPlateTop + 0.0005f, z}, {0.0025f, 0.001f, 0.003f});
    }
    return m.Build("ChipSocketBase");
}

// A chip centred on its object's base: a block with four legs a side and a white dot.
engine::Mesh ChipMesh(const char* name) {
    SlotMeshBuilder m(3);
    AddBox(m[0], {0, kChipSize.y / 2, 0}, kChipSize);
    for (int i = 0; i < 4; ++i) {
        const float x = -0.0075f + 0.005f * static_cast<float>(i);
        for (float z : {-0.0085f, 0.0085f})
            AddBox(m[1], {x, 0.0015f, z}, {0.002f, 0.003f, 0.003f});
    }
    AddCylinder(m[2], {-0.006f, kChipSize.y + 0.0002f, -0.0035f}, 0.0015f, 0.0004f, 8);
    return m.Build(name);
}

// In part space (its model undoes the track's scale): a plate with a grip ridge on its far edge.
engine::Mesh HatchMesh() {
    SlotMeshBuilder m(2);
    AddBox(m[0], {0, 0, 0}, kHatchSize);
    AddBox(m[1], {kHatchSize.x * 0.35f, kHatchSize.y, 0}, {0.003f, 0.003f, kHatchSize.z * 0.8f});
    return m.Build("ChipHatch");
}

// A green frame round the socket: where to drop the chip.
engine::Mesh TargetMesh() {
    engine::MeshBuilder b("ChipTarget");
    const float w = 0.028f, d = 0.022f, t = 0.0015f;
    AddBox(b, {0, 0, d / 2}, {w, 0.0006f, t});
    AddBox(b, {0, 0, -d / 2}, {w, 0.0006f, t});
    AddBox(b, {w / 2, 0, 0}, {t, 0.0006f, d});
    AddBox(b, {-w / 2, 0, 0}, {t, 0.0006f, d});
    return b.Build();
}

GameObject& Child(GameObject& parent, const char* name, Vector3 position, float scale = 1) {
    GameObject& go = parent.scene().CreateGameObject(name, &parent.transform());
    go.transform().SetLocalPosition(position);
    go.transform().SetLocalScale({scale, scale, scale});
    return go;
}

engine::BoxCollider& AddBoxCollider(GameObject& go, Vector3 size, Vector3 center = {0, 0, 0}) {
    auto& col = go.AddComponent<engine::BoxCollider>();
    col.size = size;
    col.center = center;
    return col;
}

}  // namespace

game::ChipReplacement& AddChipSocket(GameObject& parent, std::string name, const Placement& at) {
    engine::RenderWorld& render = RenderOf(parent);
    GameObject& go = parent.scene().CreateGameObject(std::move(name), &parent.transform());
    go.transform().SetLocalPosition(at.position);
    go.transform().SetLocalEulerAngles(at.euler);
    go.transform().SetLocalScale(at.scale);
    auto& chip = go.AddComponent<game::ChipReplacement>();
    AddModel(go, "Base", render.meshes.GetOrAdd("ChipSocketBase", SocketBaseMesh),
             {LookMaterial(render, kSocketBase), LookMaterial(render, kSocketPins)});

    // The socket: tapped to pull the old chip, aimed at with the new one.
    GameObject& socket = Child(go, "Socket", {kSocketX, kPlateTop, 0});
    socket.SetTag("Interactable");
    chip.chipPosCol = &AddBoxCollider(socket, {0.026f, 0.006f, 0.02f}, {0, 0.003f, 0});

    GameObject& old = Child(go, "OldChip", {kSocketX, kPlateTop, 0});
    AddModel(old, "Model", render.meshes.GetOrAdd("ChipOld", [] { return ChipMesh("ChipOld"); }),
             {LookMaterial(render, kOldChipBody), LookMaterial(render, kChipLegs),
              LookMaterial(render, kChipMark)});
    auto& body = old.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    chip.oldChip = &old.transform();

    GameObject& fresh = Child(go, "NewChip", kNewChipHidden);
    fresh.SetTag("Interactable");
    AddModel(fresh, "Model", render.meshes.GetOrAdd("ChipNew", [] { return ChipMesh("ChipNew"); }),
             {LookMaterial(render, kNewChipBody), LookMaterial(render, kChipLegs),
              LookMaterial(render, kChipMark)});
    auto& freshCol = AddBoxCollider(fresh, {0.03f, 0.014f, 0.026f}, {0, 0.004f, 0});
    freshCol.SetEnabled(false);
    chip.newChip = &fresh.transform();
    chip.newChipCol = &freshCol;
    chip.chipEntryPos = &Child(go, "ChipEntry", kNewChipShown).transform();

    // The hatch on its track, closed over the socket at the track's x 0.
    GameObject& track = Child(go, "HatchTrack", {kSocketX, kHatchY, 0}, kTrackScale);
    GameObject& hatch = Child(track, "Hatch", {0, 0, 0});
    hatch.SetTag("Interactable");
    const float s = 1 / kTrackScale;
    AddModel(hatch, "Model", render.meshes.GetOrAdd("ChipHatch", HatchMesh),
             {LookMaterial(render, kHatchSteel), LookMaterial(render, kHatchGrip)},
             {.scale = {s, s, s}});
    chip.hatchCol = &AddBoxCollider(hatch, kHatchSize * s);
    auto& hatchBody = hatch.AddComponent<engine::Rigidbody>();
    hatchBody.isKinematic = true;
    hatchBody.useGravity = false;
    hatch.AddComponent<game::ChipHatch>();
    // Trigger slabs just beyond the two thresholds, thick enough that a quick drag (50 pixels in
    // a frame) cannot carry the hatch past one unseen, and no thicker: taps are aimed through
    // triggers too, and the slabs must not shade the box's other parts. The hatch's leading
    // edge enters the open one past kHatchOpenAt, its trailing edge the shut one back under
    // kHatchShutAt.
    const float halfHatch = kHatchSize.x * s / 2;
    const float slab = 50 * game::ChipReplacement::kTouchScale;
    const Vector3 across{slab, kHatchSize.y * s, kHatchSize.z * s};
    GameObject& open = Child(track, "OpenStop", {kHatchOpenAt + halfHatch + slab / 2, 0, 0});
    auto& openCol = AddBoxCollider(open, across);
    openCol.isTrigger = true;
    chip.openCol = &openCol;
    GameObject& close = Child(track, "CloseStop", {kHatchShutAt - halfHatch - slab / 2, 0, 0});
    auto& closeCol = AddBoxCollider(close, across);
    closeCol.isTrigger = true;
    closeCol.SetEnabled(false);
    chip.closeCol = &closeCol;

    GameObject& hint =
        AddModel(go, "DropHere", render.meshes.GetOrAdd("ChipTarget", TargetMesh),
                 {LookMaterial(render, kTarget)}, {.position = {kSocketX, kPlateTop + 0.0012f, 0}});
    hint.SetActive(false);
    chip.hintObj = &hint;

    auto& sound = go.AddComponent<engine::AudioSource>();
    chip.chipAS = &sound;
    chip.clips = {SharedGameClips().hatch, SharedGameClips().chipPull, SharedGameClips().chipSeat};
    return chip;
}

}  // namespace content
