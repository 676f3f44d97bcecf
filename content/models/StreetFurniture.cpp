/*
 * Builds the kerbside objects of a street block: lamp, tree, hydrant, bin, traffic light and
 * parked car. Apart from the car, each Add function takes its meshes from the render world's store
 * by name, giving a builder function for them, and pairs them with look materials in a new model
 * under the parent. The order of the materials must match the slots the mesh builder filled. The
 * lamp also gets a light pool and a point light as children, so both move and turn with it. The
 * parked car is assembled by the car model code, then given a component that repaints it.
 */
#include "content/models/StreetFurniture.h"

#include <cmath>

#include "content/models/CarModels.h"
#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "game/heist/CarColorRandomizer.h"

namespace content {

namespace {

using engine::Vector3;
namespace pal = palette;

constexpr float kLampHeight = 6.0f;
// Shared by the arm, the pool and the light, so all three stay under one head. With the post at
// 5.1 the head hangs 3.55 m from the centre line, above the parking lane.
constexpr float kArmReach = 1.55f;

engine::Mesh LampMesh() {
    SlotMeshBuilder m(2);
    AddCylinder(m[0], {0, 0.3f, 0}, 0.16f, 0.6f, 8);
    AddCylinder(m[0], {0, kLampHeight * 0.5f, 0}, 0.07f, kLampHeight, 8);
    AddBox(m[0], {-kArmReach * 0.5f, kLampHeight, 0}, {kArmReach, 0.08f, 0.08f});
    AddBox(m[0], {-kArmReach, kLampHeight - 0.05f, 0}, {0.75f, 0.16f, 0.34f});
    // The lamp's glowing face is in slot 1. It spans 5.825 to 5.875 in height and the housing ends
    // at 5.87, so it shows below the housing with no gap between them.
    AddBox(m[1], {-kArmReach, kLampHeight - 0.15f, 0}, {0.6f, 0.05f, 0.24f});
    return m.Build("StreetLamp");
}

// Two overlapping discs of added light, brighter in the middle (few, as every blended layer
// costs a software rasteriser dearly). The ground is draped: the
// part over the kerb and pavement lies at their height, the rest on the road.
engine::Mesh LampPoolMesh() {
    engine::MeshBuilder b("LampPool");
    // The kerb's road edge in the lamp's own space: -(5.1 - 4.5) = -0.6. This holds only for a
    // lamp standing kLampX from the centre line with its arm towards the road.
    const float roadEdge = -(street::kLampX - street::kRoadHalfWidth);
    const auto ground = [roadEdge](float x) {
        // Clear of the surface below, so the pool does not flicker against it. The height is
        // chosen per vertex, so a face that straddles the edge slopes between the two levels.
        return x > roadEdge ? street::kKerbHeight + 0.006f : 0.012f;
    };
    constexpr int kSegments = 20;
    constexpr int kRings = 2;
    const float radii[] = {1.7f, 3.3f};
    for (int disc = 0; disc < 2; ++disc) {
        // Keeps the second disc a millimetre above the first, so the two never share a plane.
        const float lift = 0.001f * static_cast<float>(disc);
        const auto at = [&](float r, int i) {
            const float a = 2 * engine::math::kPi * static_cast<float>(i) / kSegments;
            const float x = -kArmReach + r * std::cos(a);
            return Vector3(x, ground(x) + lift, r * std::sin(a));
        };
        for (int ring = 0; ring < kRings; ++ring) {
            const float r0 = radii[disc] * static_cast<float>(ring) / kRings;
            const float r1 = radii[disc] * static_cast<float>(ring + 1) / kRings;
            for (int i = 0; i < kSegments; ++i) {
                // At the centre the inner radius is 0 and a quad would have two equal corners, so
                // the first ring is a fan of triangles.
                if (ring == 0)
                    AddFace(b, {at(0, 0), at(r1, i), at(r1, i + 1)}, {0, 1, 0});
                else
                    AddFace(b, {at(r0, i), at(r1, i), at(r1, i + 1), at(r0, i + 1)}, {0, 1, 0});
            }
        }
    }
    return b.Build();
}

engine::Mesh TreeMesh() {
    SlotMeshBuilder m(2);
    AddCylinder(m[0], {0, 1.5f, 0}, 0.13f, 3.0f, 6);
    // The crown's underside is at 3.7 - 1.3 = 2.4, which buries the top 0.6 m of the trunk.
    m[1].Append(engine::primitives::Sphere(1.3f, 7, 5), Trs({0, 3.7f, 0}));
    m[1].Append(engine::primitives::Sphere(0.9f, 7, 5), Trs({0.45f, 4.6f, 0.2f}, {0, 30, 0}));
    return m.Build("StreetTree");
}

engine::Mesh HydrantMesh() {
    engine::MeshBuilder b("Hydrant");
    AddCylinder(b, {0, 0.3f, 0}, 0.12f, 0.6f, 8);
    AddCylinder(b, {0, 0.63f, 0}, 0.15f, 0.08f, 8);
    // Wider than the 0.24 body, so 6 cm stands out on each side as the outlets.
    AddBox(b, {0, 0.45f, 0}, {0.36f, 0.08f, 0.08f});
    return b.Build();
}

engine::Mesh BinMesh() {
    engine::MeshBuilder b("Bin");
    AddCylinder(b, {0, 0.45f, 0}, 0.28f, 0.9f, 10);
    AddCylinder(b, {0, 0.93f, 0}, 0.31f, 0.06f, 10);
    return b.Build();
}

engine::Mesh TrafficLightMesh() {
    // Amber and green are dark: the housing's own black shows where they sit.
    SlotMeshBuilder m(2);
    AddCylinder(m[0], {0, 1.7f, 0}, 0.07f, 3.4f, 8);
    // Spans 3.125 to 4.075, so the pole's top at 3.4 ends inside it.
    AddBox(m[0], {0, 3.6f, 0}, {0.32f, 0.95f, 0.26f});
    for (float y : {3.6f, 3.3f})
        AddBox(m[0], {0, y + 0.06f, -0.16f}, {0.24f, 0.03f, 0.08f});
    // Turned to lie along Z and centred on the housing's front face at z = -0.13, so half its
    // depth stands proud. It faces -Z, towards traffic that drives along +Z.
    AddCylinder(m[1], {0, 3.9f, -0.13f}, 0.09f, 0.03f, 10, {90, 0, 0});
    return m.Build("TrafficLight");
}

}  // namespace

engine::GameObject& AddStreetLamp(engine::GameObject& parent, const Placement& placement) {
    engine::RenderWorld& render = RenderOf(parent);
    engine::GameObject& lamp = AddModel(
        parent, "StreetLamp", render.meshes.GetOrAdd("StreetLamp", LampMesh),
        {LookMaterial(render, pal::kMetalDark), LookMaterial(render, pal::kSodiumLamp)}, placement);
    // A child with no placement of its own: when a lamp on the left is turned 180°, the raised
    // part of the pool still falls on the kerb side.
    AddModel(lamp, "LightPool", render.meshes.GetOrAdd("LampPool", LampPoolMesh),
             {LookMaterial(render, pal::kLampPool)});
    // The renderer lights with the few lamps nearest the camera; the pool stands in for the
    // rest, further off.
    engine::GameObject& glow = AddGroup(lamp, "LampLight", {{-kArmReach, kLampHeight - 0.4f, 0}});
    auto& light = glow.AddComponent<engine::Light>();
    light.type = engine::LightType::Point;
    light.color = pal::kSodiumLight;
    light.intensity = pal::kSodiumIntensity;
    light.range = pal::kSodiumRange;
    return lamp;
}

engine::GameObject& AddTree(engine::GameObject& parent, const Placement& placement) {
    engine::RenderWorld& render = RenderOf(parent);
    return AddModel(parent, "Tree", render.meshes.GetOrAdd("StreetTree", TreeMesh),
                    {LookMaterial(render, pal::kTreeTrunk), LookMaterial(render, pal::kTreeLeaves)},
                    placement);
}

engine::GameObject& AddHydrant(engine::GameObject& parent, const Placement& placement) {
    engine::RenderWorld& render = RenderOf(parent);
    return AddModel(parent, "Hydrant", render.meshes.GetOrAdd("Hydrant", HydrantMesh),
                    {LookMaterial(render, pal::kHydrantRed)}, placement);
}

engine::GameObject& AddBin(engine::GameObject& parent, const Placement& placement) {
    engine::RenderWorld& render = RenderOf(parent);
    return AddModel(parent, "Bin", render.meshes.GetOrAdd("Bin", BinMesh),
                    {LookMaterial(render, pal::kBinGreen)}, placement);
}

engine::GameObject& AddTrafficLight(engine::GameObject& parent, const Placement& placement) {
    engine::RenderWorld& render = RenderOf(parent);
    return AddModel(
        parent, "TrafficLight", render.meshes.GetOrAdd("TrafficLight", TrafficLightMesh),
        {LookMaterial(render, pal::kMetalDark), LookMaterial(render, pal::kSignalRed)}, placement);
}

engine::GameObject& AddParkedCar(engine::GameObject& parent, const CarModelSpec& model, int paint,
                                 const Placement& placement) {
    engine::GameObject& car = AddGroup(parent, std::string("Parked") + model.name, placement);
    const int count = static_cast<int>(model.paints.size());
    // Wraps negative numbers too: with 4 paints, -1 % 4 is -1, plus 4 is 3, so the last colour is
    // used. The model must have at least one paint, as the count is the divisor.
    const CarModelParts parts = BuildCarModel(
        car, model, model.paints[static_cast<std::size_t>(((paint % count) + count) % count)]);
    // Repainted from the model's colours when the street starts, so no two visits look alike.
    auto& randomizer = car.AddComponent<game::CarColorRandomizer>();
    randomizer.carColors.assign(model.paints.begin(), model.paints.end());
    // Only the body and the door are repainted, so both need a mesh renderer and must change
    // together to match.
    randomizer.carPartRenderers = {parts.body->GetComponent<engine::MeshRenderer>(),
                                   parts.door->GetComponent<engine::MeshRenderer>()};
    return car;
}

}  // namespace content
