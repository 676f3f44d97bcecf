/*
 * Assembles the garage room from boxes, cylinders and flat faces, then hangs the pieces under one
 * group with their materials, lights and places. A mesh made of several materials sorts its parts
 * into numbered slots, and the list of looks given to AddModel follows the same order, so the two
 * must change together. The room constants position the walls, roof and door, and the furniture
 * along the walls is set back from them. Meshes are requested from the render world by name, with
 * the function that makes them passed alongside.
 */
#include "content/models/GarageShell.h"

#include "content/models/CarModels.h"
#include "content/models/ModelKit.h"
#include "engine/platform/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;
namespace pal = palette;

// Inside measurements: the floor runs x -7..7 and z -7..9; the door is in the +Z wall.
constexpr float kHalfWidth = 7;
constexpr float kBack = -7;
constexpr float kFront = 9;
constexpr float kHeight = 4.5f;
constexpr float kWall = 0.3f;
constexpr float kDoorHalfWidth = 2.5f;
constexpr float kDoorHeight = 3.4f;
constexpr float kDoorRaisedTo = 2.2f;  // the roller door's lower edge

// The room is 16 long and centred on z = 1, not on the garage's origin, so full-length pieces sit
// at kMiddle.
constexpr float kLength = kFront - kBack;
constexpr float kMiddle = (kFront + kBack) * 0.5f;

// Each wall box is pushed outwards by half its thickness, which puts its inner face exactly on the
// inside measurement: the right wall is centred on x = 7.15 and its inner face is at 7.
engine::Mesh WallsMesh() {
    SlotMeshBuilder m(3);
    enum { kWallSlot, kLow, kWindow };
    const float y = kHeight * 0.5f;
    AddBox(m[kWallSlot], {0, y, kBack - kWall * 0.5f},
           {2 * kHalfWidth + 2 * kWall, kHeight, kWall});
    for (float side : {-1.0f, 1.0f}) {
        AddBox(m[kWallSlot], {side * (kHalfWidth + kWall * 0.5f), y, kMiddle},
               {kWall, kHeight, kLength});
        // The front wall beside the door, out to the side wall's outer face: 7 + 0.3 - 2.5 = 4.8,
        // centred on x = 4.9, so it runs from 2.5 to 7.3.
        const float pier = kHalfWidth + kWall - kDoorHalfWidth;
        AddBox(m[kWallSlot], {side * (kDoorHalfWidth + pier * 0.5f), y, kFront + kWall * 0.5f},
               {pier, kHeight, kWall});
        // A darker band low on the walls, where the knocks and oil go.
        AddBox(m[kLow], {side * (kHalfWidth - 0.02f), 0.6f, kMiddle}, {0.05f, 1.2f, kLength});
        // Centred 0.02 in front of the wall and 0.05 thick, the band stands 0.045 into the room
        // with its back buried, so the two surfaces do not share a plane.
        AddBox(m[kLow], {side * (kDoorHalfWidth + pier * 0.5f), 0.6f, kFront - 0.02f},
               {pier - kWall, 1.2f, 0.05f});
        // High windows onto the night.
        for (float z : {-3.5f, 1.0f, 5.5f}) {
            // Held 0.01 off the wall so the pane does not flicker against it; the normal points
            // into the room on either side.
            const float x = side * (kHalfWidth - 0.01f);
            AddFace(m[kWindow],
                    {{x, 3.0f, z - 0.9f},
                     {x, 3.0f, z + 0.9f},
                     {x, 3.9f, z + 0.9f},
                     {x, 3.9f, z - 0.9f}},
                    {-side, 0, 0});
        }
    }
    AddBox(m[kWallSlot], {0, (kDoorHeight + kHeight) * 0.5f, kFront + kWall * 0.5f},
           {2 * kDoorHalfWidth, kHeight - kDoorHeight, kWall});
    AddBox(m[kLow], {0, 0.6f, kBack + 0.02f}, {2 * kHalfWidth, 1.2f, 0.05f});
    // The back wall stays bare: an empty frame there read as something missing.
    return m.Build("GarageWalls");
}

engine::Mesh FloorPaintMesh() {
    // A parking bay in the middle and a hatched strip inside the door.
    engine::MeshBuilder b("GarageFloorPaint");
    // Just above the floor's top at y = 0, since paint on the same plane would flicker.
    constexpr float kY = 0.006f;
    const auto flat = [&b](float x0, float x1, float z0, float z1) {
        AddFace(b, {{x0, kY, z0}, {x1, kY, z0}, {x1, kY, z1}, {x0, kY, z1}}, {0, 1, 0});
    };
    for (float side : {-1.0f, 1.0f})
        flat(side * 1.7f - 0.06f, side * 1.7f + 0.06f, -2.5f, 6.5f);
    // Closes the bay's back end. It reaches 1.76, the outer edge of the side lines (1.7 + 0.06),
    // so the corners are filled; the end towards the door stays open.
    flat(-1.76f, 1.76f, -2.62f, -2.5f);
    // Starting at -2.3 and stepping by 0.8 gives six stripes, the last from 1.7 to 2.05, within
    // the door's half width of 2.5.
    for (float x = -kDoorHalfWidth + 0.2f; x < kDoorHalfWidth - 0.3f; x += 0.8f)
        flat(x, x + 0.35f, kFront - 0.9f, kFront - 0.3f);
    return b.Build();
}

// Models just the part still hanging in the opening, from 2.2 up to 3.4: four slats with a share
// of 0.3 each, every box 0.04 shorter than its share to leave grooves. It is built around z = 0
// and moved to the front wall when placed.
engine::Mesh RollerDoorMesh() {
    engine::MeshBuilder b("GarageRollerDoor");
    const float drop = kDoorHeight - kDoorRaisedTo;
    const int slats = 4;
    const float slat = drop / static_cast<float>(slats);
    for (int i = 0; i < slats; ++i) {
        AddBox(b, {0, kDoorRaisedTo + slat * (static_cast<float>(i) + 0.5f), 0},
               {2 * kDoorHalfWidth - 0.1f, slat - 0.04f, 0.06f});
    }
    AddBox(b, {0, kDoorRaisedTo + 0.03f, -0.02f}, {2 * kDoorHalfWidth - 0.1f, 0.06f, 0.1f});
    return b.Build();
}

engine::Mesh RoofMesh() {
    SlotMeshBuilder m(3);
    AddBox(m[0], {0, kHeight + 0.1f, kMiddle},
           {2 * kHalfWidth + 2 * kWall, 0.2f, kLength + 2 * kWall});
    for (float z = kBack + 2; z < kFront; z += 4)
        AddBox(m[1], {0, kHeight - 0.15f, z}, {2 * kHalfWidth, 0.3f, 0.2f});
    for (float x : {-2.6f, 2.6f}) {
        for (float z : {-3.0f, 1.0f, 5.0f}) {
            AddBox(m[1], {x, kHeight - 0.45f, z}, {0.24f, 0.08f, 2.5f});
            // The tube's centre is 0.05 below its housing's, so 0.03 of it shows underneath while
            // its top stays inside the housing.
            AddBox(m[2], {x, kHeight - 0.5f, z}, {0.18f, 0.04f, 2.4f});
        }
    }
    return m.Build("GarageRoof");
}

// A steel shelving unit against a wall with its back along local +Z, boxes and cans on it.
engine::Mesh ShelfMesh() {
    SlotMeshBuilder m(4);
    enum { kSteel, kWood, kBox, kRed };
    const float w = 2.4f, d = 0.6f, h = 2.2f;
    for (float x : {-w * 0.5f, w * 0.5f}) {
        for (float z : {-d * 0.5f, d * 0.5f})
            AddBox(m[kSteel], {x, h * 0.5f, z}, {0.05f, h, 0.05f});
    }
    const float levels[] = {0.15f, 0.85f, 1.55f, 2.15f};
    for (float y : levels)
        AddBox(m[kWood], {0, y, 0}, {w, 0.04f, d});
    // Heights are the board's level plus half the thing's own, as in 0.15 + 0.22 for a box 0.44
    // tall. Boards are 0.04 thick around their level, so things sink 0.02 into them and no gap
    // shows.
    AddBox(m[kBox], {-0.7f, 0.15f + 0.22f, 0}, {0.6f, 0.44f, 0.45f});
    AddBox(m[kBox], {0.1f, 0.15f + 0.17f, 0.02f}, {0.5f, 0.34f, 0.4f}, {0, 8, 0});
    AddBox(m[kBox], {0.6f, 0.85f + 0.2f, 0}, {0.7f, 0.4f, 0.5f});
    AddBox(m[kBox], {-0.2f, 1.55f + 0.15f, 0}, {0.45f, 0.3f, 0.4f}, {0, -6, 0});
    AddBox(m[kBox], {0.75f, 1.55f + 0.25f, 0}, {0.5f, 0.5f, 0.45f});
    for (float x : {-0.9f, -0.72f, -0.54f})
        AddCylinder(m[kRed], {x, 0.85f + 0.13f, -0.05f}, 0.07f, 0.26f, 8);
    AddBox(m[kRed], {-0.3f, 0.85f + 0.1f, 0}, {0.5f, 0.2f, 0.25f});
    AddBox(m[kSteel], {0.75f, 0.15f + 0.12f, 0}, {0.5f, 0.24f, 0.3f});
    return m.Build("GarageShelf");
}

// A workbench with its back along local +Z: a pegboard, a red tool chest and a vice.
engine::Mesh WorkbenchMesh() {
    SlotMeshBuilder m(4);
    enum { kSteel, kWood, kRed, kBoard };
    const float w = 2.6f, d = 0.8f;
    // The top spans 0.88 to 0.96, so the legs are 0.88 tall and whatever stands on the bench
    // starts from 0.96.
    AddBox(m[kWood], {0, 0.92f, 0}, {w, 0.08f, d});
    for (float x : {-w * 0.5f + 0.08f, w * 0.5f - 0.08f}) {
        for (float z : {-d * 0.5f + 0.08f, d * 0.5f - 0.08f})
            AddBox(m[kSteel], {x, 0.44f, z}, {0.07f, 0.88f, 0.07f});
    }
    AddBox(m[kWood], {0, 0.2f, 0}, {w - 0.2f, 0.04f, d - 0.1f});
    AddBox(m[kRed], {0.6f, 0.96f + 0.2f, 0}, {0.7f, 0.4f, 0.4f});
    AddBox(m[kRed], {0.6f, 0.96f + 0.42f, 0}, {0.72f, 0.04f, 0.42f});
    AddBox(m[kSteel], {-0.8f, 0.96f + 0.1f, -0.2f}, {0.2f, 0.2f, 0.25f});
    // The board's back is flush with the bench's rear edge; the steel strips added next hang 0.01
    // in front of it.
    AddBox(m[kBoard], {0, 1.8f, d * 0.5f - 0.02f}, {w, 1.2f, 0.04f});
    for (float x = -1.0f; x <= 1.0f; x += 0.4f)
        AddBox(m[kSteel], {x, 1.85f, d * 0.5f - 0.07f}, {0.05f, 0.4f, 0.04f}, {0, 0, 20});
    return m.Build("GarageWorkbench");
}

engine::Mesh DrumsMesh() {
    SlotMeshBuilder m(2);
    AddCylinder(m[0], {0, 0.45f, 0}, 0.3f, 0.9f, 12);
    AddCylinder(m[0], {0.65f, 0.45f, 0.15f}, 0.3f, 0.9f, 12);
    AddCylinder(m[1], {0.3f, 0.45f, 0.7f}, 0.3f, 0.9f, 12);
    return m.Build("GarageDrums");
}

}  // namespace

void BuildGarageShell(GameObject& garage) {
    engine::RenderWorld& render = RenderOf(garage);
    const auto look = [&render](const pal::Look& l) { return LookMaterial(render, l); };
    GameObject& shell = AddGroup(garage, "GarageShell");

    // Centred at -0.05 and 0.1 thick, the floor has its top at y = 0, the level everything else is
    // measured from.
    AddModel(
        shell, "Floor", render.meshes.Get("Cube"), {look(pal::kGarageFloor)},
        {{0, -0.05f, kMiddle}, {0, 0, 0}, {2 * kHalfWidth + 2 * kWall, 0.1f, kLength + 2 * kWall}});
    AddModel(shell, "FloorPaint", render.meshes.GetOrAdd("GarageFloorPaint", FloorPaintMesh),
             {look(pal::kGarageFloorPaint)});
    AddModel(shell, "Walls", render.meshes.GetOrAdd("GarageWalls", WallsMesh),
             {look(pal::kGarageWall), look(pal::kGarageWallLow), look(pal::kGarageWindow)});
    AddModel(shell, "RollerDoor", render.meshes.GetOrAdd("GarageRollerDoor", RollerDoorMesh),
             {look(pal::kGarageDoor)}, {{0, 0, kFront - 0.05f}});
    AddModel(shell, "GarageRoof", render.meshes.GetOrAdd("GarageRoof", RoofMesh),
             {look(pal::kGarageRoof), look(pal::kGarageSteel), look(pal::kStripLight)});

    // Work lights under the strip lamps light the shelves and the upgrades for real; a key
    // light hangs over the bay, so the car that rolls in stands out as the room's trophy. Four
    // in all, the most a frame lights: none drops out as the camera turns.
    const auto addLight = [&shell](const char* name, Vector3 at, engine::Color color,
                                   float intensity, float range) {
        auto& light = AddGroup(shell, name, {at}).AddComponent<engine::Light>();
        light.type = engine::LightType::Point;
        light.color = color;
        light.intensity = intensity;
        light.range = range;
    };
    for (float x : {-2.6f, 2.6f})
        addLight("WorkLight", {x, kHeight - 0.8f, -1.0f}, pal::kWorkLight, pal::kWorkLightIntensity,
                 pal::kWorkLightRange);
    addLight("WorkLight", {0, kHeight - 0.8f, 6.6f}, pal::kWorkLight, pal::kWorkLightIntensity,
             pal::kWorkLightRange);
    addLight("CarKeyLight", {0, kHeight - 1.1f, 2.4f}, pal::kCarKeyLight,
             pal::kCarKeyLightIntensity, pal::kCarKeyLightRange);

    // The set-back of 0.35 used below is just over half the unit's depth with its posts, 0.3 +
    // 0.025, so the back stays clear of the wall.
    const auto shelfMesh = render.meshes.GetOrAdd("GarageShelf", ShelfMesh);
    const MaterialList shelfLooks = {look(pal::kGarageSteel), look(pal::kShelfWood),
                                     look(pal::kCardboard), look(pal::kToolRed)};
    // Left wall (the upgrade view looks this way), and either side of the door.
    for (float z : {0.0f, 3.2f})
        AddModel(shell, "Shelf", shelfMesh, shelfLooks, {{-kHalfWidth + 0.35f, 0, z}, {0, -90, 0}});
    // No turn is needed, as local +Z already faces the front wall. The unit spans x -5.6 to -3.2,
    // clear of the door opening at -2.5.
    AddModel(shell, "Shelf", shelfMesh, shelfLooks, {{-4.4f, 0, kFront - 0.35f}});
    AddModel(shell, "Shelf", shelfMesh, shelfLooks, {{kHalfWidth - 0.35f, 0, -3.0f}, {0, 90, 0}});
    AddModel(shell, "Workbench", render.meshes.GetOrAdd("GarageWorkbench", WorkbenchMesh),
             {look(pal::kGarageSteel), look(pal::kShelfWood), look(pal::kToolRed),
              look(pal::kGarageWallLow)},
             {{kHalfWidth - 0.45f, 0, 2.6f}, {0, 90, 0}});
    AddModel(shell, "Workbench", render.meshes.GetOrAdd("GarageWorkbench", WorkbenchMesh),
             {look(pal::kGarageSteel), look(pal::kShelfWood), look(pal::kToolRed),
              look(pal::kGarageWallLow)},
             {{4.5f, 0, kFront - 0.45f}});
    AddModel(shell, "Drums", render.meshes.GetOrAdd("GarageDrums", DrumsMesh),
             {look(pal::kToolRed), look(pal::kGarageSteel)}, {{-6.0f, 0, -5.8f}});
    // A stack of spare wheels, lying flat.
    const auto wheel = CarWheelMesh(render);
    // The 90 degree roll stands the wheel's X axis, scaled to 0.22, upright. Steps of 0.24 are
    // slightly more than that, giving centres at 0.12, 0.36 and 0.6.
    for (int i = 0; i < 3; ++i) {
        AddModel(shell, "SpareWheel", wheel, {look(pal::kTyre), look(pal::kRim)},
                 {{kHalfWidth - 0.8f, 0.12f + 0.24f * static_cast<float>(i), 6.0f},
                  {0, static_cast<float>(i) * 25, 90},
                  {0.22f, 0.66f, 0.66f}});
    }
}

}  // namespace content
