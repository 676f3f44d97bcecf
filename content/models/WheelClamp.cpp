#include "content/models/WheelClamp.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/models/CarModels.h"
#include "content/models/Effects.h"
#include "content/models/ModelKit.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Engine.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/puzzles/WheelBoot.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

// clang-format off
constexpr palette::Look kClampYellow{"ClampYellow", {0.95f, 0.72f, 0.05f, 1}, palette::kNoGlow, palette::kLit, palette::kOpaque, 0.5f};
constexpr palette::Look kClampSteel{"ClampSteel", {0.32f, 0.33f, 0.36f, 1}, palette::kNoGlow, palette::kLit, palette::kOpaque, 0.7f};
constexpr palette::Look kClampTag{"ClampTag", {0.85f, 0.1f, 0.08f, 1}};
// Molten steel: drawn as it is, the night does not darken it.
constexpr palette::Look kBurnGlow{"BurnGlow", {1.0f, 0.55f, 0.12f, 1}, palette::kNoGlow, palette::kUnlit};
constexpr palette::Look kMarkerGlow{"ClampMarker", {0.3f, 1.0f, 0.55f, 1}, palette::kNoGlow, palette::kUnlit};
// clang-format on

constexpr const char* kBreakVFXTemplate = "WheelClampBreakVFX";
// In the clamp's space (the outer face of the tyre, x out towards the street).
constexpr float kPlateDepth = 0.03f;
constexpr float kArmDepth = 0.035f;
constexpr float kLockRadius = 0.045f;
constexpr float kLockDepth = 0.05f;
constexpr float kLockFace = -(kPlateDepth + kLockDepth);  // x of the lock's outer face
// The burn spot's ball sits this far inside the lock's face, so it is hidden until it has grown
// (each spark pulse grows it by about 2 %: some 3.7 times over a whole cut).
constexpr float kBurnSink = 0.015f;
constexpr float kBurnRadius = 0.012f;
constexpr float kBreakSeconds = 1.0f;

// Hub plate, the arm across the tyre with a hook round the tread at each end, the lock in the
// middle and a warning tag. Slots: yellow, steel, tag.
engine::Mesh ClampMesh(float r, float tyre) {
    SlotMeshBuilder m(3);
    AddCylinder(m[0], {-kPlateDepth * 0.5f, 0, 0}, 0.55f * r, kPlateDepth, 14, {0, 0, 90});
    const float armX = -kPlateDepth - kArmDepth * 0.5f + 0.01f;
    const float reach = r + 0.04f;
    AddBox(m[0], {armX, 0, 0}, {kArmDepth, 0.065f, 2 * reach});
    for (float z : {-reach, reach}) {
        // Out round the tread and back in along it.
        AddBox(m[0], {(armX + tyre * 0.7f) * 0.5f, 0, z}, {tyre * 0.7f - armX, 0.055f, 0.035f});
        AddBox(m[0], {tyre * 0.7f, 0, z * 0.93f}, {0.035f, 0.05f, 0.05f});
    }
    AddCylinder(m[1], {-kPlateDepth - kLockDepth * 0.5f, 0, 0}, kLockRadius, kLockDepth, 12,
                {0, 0, 90});
    AddBox(m[1], {kLockFace - 0.002f, 0, 0}, {0.004f, 0.03f, 0.008f});  // key slot
    AddBox(m[2], {-kPlateDepth - 0.004f, -0.34f * r, 0.2f * r}, {0.006f, 0.09f, 0.06f}, {0, 0, 0});
    return m.Build("WheelClamp");
}

// A ring of bars round where to torch, with an arrow above it pointing in.
engine::Mesh MarkerMesh() {
    engine::MeshBuilder b("WheelClampMarker");
    constexpr int kBars = 10;
    constexpr float kRing = 0.075f;
    for (int i = 0; i < kBars; ++i) {
        const float a = 360.0f * static_cast<float>(i) / kBars;
        const float rad = a * 3.14159265f / 180;
        AddBox(b, {0, kRing * std::sin(rad), kRing * std::cos(rad)}, {0.004f, 0.012f, 0.03f},
               {a, 0, 0});
    }
    AddBox(b, {0, 0.17f, 0}, {0.004f, 0.08f, 0.022f});
    AddBox(b, {0, 0.12f, -0.018f}, {0.004f, 0.05f, 0.016f}, {-40, 0, 0});
    AddBox(b, {0, 0.12f, 0.018f}, {0.004f, 0.05f, 0.016f}, {40, 0, 0});
    return b.Build();
}

// Closed, then springing open: the hooks let go and the clamp tips off the tyre onto the road.
engine::AnimatorControllerPtr ClampController(float r) {
    auto breakClip =
        std::make_shared<engine::AnimationClip>(game::WheelBoot::kBreakState, kBreakSeconds);
    breakClip->AddPositionTrack("Model",
                                {{0, Vector3(0)},
                                 {0.2f, Vector3(-0.05f, 0.02f, 0)},
                                 {0.7f, Vector3(-0.25f, -r + 0.08f, 0.05f)},
                                 {kBreakSeconds, Vector3(-0.3f, -r + 0.04f, 0.06f)}},
                                engine::KeyInterpolation::Smooth);
    breakClip->AddEulerTrack("Model",
                             {{0, Vector3(0)},
                              {0.2f, Vector3(0, 0, 8)},
                              {0.7f, Vector3(0, 15, 80)},
                              {kBreakSeconds, Vector3(0, 18, 90)}},
                             engine::KeyInterpolation::Smooth);
    auto c = std::make_shared<engine::AnimatorController>("WheelClamp");
    c->AddState({.name = "Closed", .length = 1, .loop = true});
    c->AddState({.name = game::WheelBoot::kBreakState, .clip = breakClip});
    return c;
}

// Hot sparks and flakes of paint thrown off as the clamp springs open.
void BuildBreakVFX(GameObject& root) {
    AddBurst(root, {.count = 40,
                    .duration = 0.6f,
                    .lifetime = 0.7f,
                    .speed = 1.6f,
                    .size = 0.018f,
                    .endSize = 0.003f,
                    .from = {1.0f, 0.9f, 0.5f, 1},
                    .to = {1.0f, 0.3f, 0.05f, 0},
                    .gravity = 1,
                    .shapeRadius = 0.04f});
}

// The glow of the cut: a ball of molten steel coming up through the lock, and embers off it.
engine::ParticleSystem& BuildBurnSpot(GameObject& clamp, engine::RenderWorld& render) {
    GameObject& spot = AddModel(
        clamp, "BurnSpot",
        render.meshes.GetOrAdd("WheelClampBurnSpot",
                               [] { return engine::primitives::Sphere(kBurnRadius, 10, 6); }),
        {LookMaterial(render, kBurnGlow)}, {{kLockFace + kBurnSink, 0, 0}});
    auto& embers = spot.AddComponent<engine::ParticleSystem>();
    embers.playOnAwake = false;
    embers.looping = true;
    embers.duration = 1;
    embers.maxParticles = 40;
    embers.emissionRate = 30;
    embers.lifetime = 0.5f;
    embers.startSpeed = 0.25f;
    embers.startSize = 0.01f;
    embers.endSize = 0.002f;
    embers.startColor = {1.0f, 0.7f, 0.2f, 1};
    embers.endColor = {1.0f, 0.25f, 0.05f, 0};
    embers.gravityModifier = -0.1f;
    embers.shape = engine::ParticleShape::Sphere;
    embers.shapeRadius = 0.01f;
    return embers;
}

}  // namespace

game::WheelBoot& AddWheelClamp(GameObject& car, const CarModelSpec& model) {
    engine::Scene& scene = car.scene();
    engine::RenderWorld& render = RenderOf(car);
    const float r = model.wheelRadius;
    const float tyre = model.frontTyreWidth;

    // On the car's root, not the wheel: the wheels turn in the getaway.
    GameObject& clamp = scene.CreateGameObject("WheelClamp", &car.transform());
    clamp.transform().SetLocalPosition({-(model.width * 0.5f + 0.01f), r, model.frontAxle});
    auto& boot = clamp.AddComponent<game::WheelBoot>();

    const std::string meshName = std::string("WheelClamp") + model.name;
    AddModel(clamp, "Model",
             render.meshes.GetOrAdd(meshName, [r, tyre] { return ClampMesh(r, tyre); }),
             {LookMaterial(render, kClampYellow), LookMaterial(render, kClampSteel),
              LookMaterial(render, kClampTag)});
    boot.animator = &clamp.AddComponent<engine::Animator>(ClampController(r));

    // What the flame must touch: the clamp's face towards the street.
    auto& col = clamp.AddComponent<engine::BoxCollider>();
    col.isTrigger = true;
    col.center = {-0.05f, 0, 0};
    col.size = {0.1f, 1.15f * r, 2 * r + 0.1f};
    boot.col = &col;

    boot.burnSpotVFX = &BuildBurnSpot(clamp, render);
    boot.breakVFX = &SharedTemplate(scene.engine().templates, kBreakVFXTemplate, BuildBreakVFX);

    GameObject& marker =
        AddModel(clamp, "Marker", render.meshes.GetOrAdd("WheelClampMarker", MarkerMesh),
                 {LookMaterial(render, kMarkerGlow)}, {{kLockFace - 0.02f, 0, 0}});
    boot.markerObj = &marker;

    clamp.SetActive(false);
    return boot;
}

}  // namespace content
