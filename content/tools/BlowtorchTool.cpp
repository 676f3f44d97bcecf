#include "content/tools/BlowtorchTool.h"

#include "content/audio/GameClips.h"
#include "content/models/ModelKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/puzzles/Blowtorch.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

// clang-format off
constexpr palette::Look kBottle{"TorchBottle", {0.12f, 0.3f, 0.75f, 1}, palette::kNoGlow, palette::kLit, palette::kOpaque, 0.55f};
constexpr palette::Look kBrass{"TorchBrass", {0.78f, 0.6f, 0.25f, 1}, palette::kNoGlow, palette::kLit, palette::kOpaque, 0.8f};
constexpr palette::Look kFlameOuter{"TorchFlameOuter", {0.2f, 0.35f, 0.9f, 1}, palette::kNoGlow, palette::kUnlit, engine::RenderMode::Additive};
constexpr palette::Look kFlameCore{"TorchFlameCore", {0.75f, 0.85f, 1.0f, 1}, palette::kNoGlow, palette::kUnlit, engine::RenderMode::Additive};
// clang-format on

constexpr float kFlameLength = 0.07f;  // from the nozzle to the tip at the origin
constexpr float kFlameReach = 0.025f;  // radius of the trigger round the tip

// Along +Z with the nozzle's mouth kFlameLength behind the origin; the bottle hangs below the
// burner head. Slots: bottle, brass, the red valve knob.
engine::Mesh TorchMesh() {
    SlotMeshBuilder m(3);
    const float mouth = -kFlameLength;
    AddCylinder(m[0], {0, -0.075f, mouth - 0.14f}, 0.034f, 0.15f, 12, {-15, 0, 0});
    AddCylinder(m[0], {0, 0.005f, mouth - 0.12f}, 0.02f, 0.02f, 10, {-15, 0, 0});  // shoulder
    AddCylinder(m[1], {0, 0, mouth - 0.05f}, 0.0075f, 0.1f, 8, {90, 0, 0});        // burner tube
    AddCylinder(m[1], {0, 0, mouth - 0.006f}, 0.011f, 0.012f, 8, {90, 0, 0});      // nozzle
    AddBox(m[1], {0, 0.012f, mouth - 0.115f}, {0.03f, 0.03f, 0.04f});              // valve
    AddBox(m[2], {0.024f, 0.012f, mouth - 0.115f}, {0.02f, 0.014f, 0.014f});       // knob
    return m.Build("Blowtorch");
}

// The flame burning all the time the torch is out: a pale core inside a blue cone, and a flicker
// of particles off its tip.
void BuildFlame(GameObject& tool, engine::RenderWorld& render) {
    auto flameMesh = render.meshes.GetOrAdd("TorchFlame",
                                            [] { return engine::primitives::Sphere(0.5f, 10, 6); });
    AddModel(tool, "Flame", flameMesh, {LookMaterial(render, kFlameOuter)},
             {{0, 0, -kFlameLength * 0.5f}, {0, 0, 0}, {0.03f, 0.03f, kFlameLength}});
    AddModel(tool, "FlameCore", flameMesh, {LookMaterial(render, kFlameCore)},
             {{0, 0, -kFlameLength * 0.6f}, {0, 0, 0}, {0.013f, 0.013f, kFlameLength * 0.6f}});

    GameObject& flicker = tool.scene().CreateGameObject("FlameFlicker", &tool.transform());
    flicker.transform().SetLocalPosition({0, 0, -kFlameLength * 0.4f});
    auto& fx = flicker.AddComponent<engine::ParticleSystem>();
    fx.looping = true;
    fx.duration = 1;
    fx.maxParticles = 30;
    fx.emissionRate = 40;
    fx.lifetime = 0.12f;
    fx.startSpeed = 0.3f;
    fx.startSize = 0.02f;
    fx.endSize = 0.005f;
    fx.startColor = {0.45f, 0.6f, 1.0f, 0.9f};
    fx.endColor = {0.2f, 0.25f, 0.9f, 0};
    fx.shapeAngle = 8;
    fx.shapeRadius = 0.004f;
}

// Sparks of the cut, thrown back up towards the eye off the flame's tip; they fall as they fly.
engine::ParticleSystem& BuildSparks(GameObject& tool) {
    GameObject& go = tool.scene().CreateGameObject("Sparks", &tool.transform());
    go.transform().SetLocalEulerAngles({200, 0, 0});
    auto& fx = go.AddComponent<engine::ParticleSystem>();
    fx.playOnAwake = false;
    fx.looping = true;
    fx.duration = 1;
    fx.maxParticles = 120;
    fx.emissionRate = 200;
    fx.lifetime = 0.4f;
    fx.startSpeed = 1.4f;
    fx.startSize = 0.016f;
    fx.endSize = 0.003f;
    fx.startColor = {1.0f, 0.9f, 0.55f, 1};
    fx.endColor = {1.0f, 0.35f, 0.05f, 0};
    fx.gravityModifier = 0.6f;
    fx.shapeAngle = 55;
    fx.shapeRadius = 0.006f;
    return fx;
}

}  // namespace

game::Blowtorch& BuildBlowtorch(engine::Transform& hand) {
    engine::Scene& scene = hand.scene();
    engine::RenderWorld& render = RenderOf(hand.gameObject());
    GameObject& tool = scene.CreateGameObject("Blowtorch", &hand);
    auto& torch = tool.AddComponent<game::Blowtorch>();
    torch.canLerpBack = true;
    torch.distanceFromCam = 0.35f;
    torch.torchTime = 4;

    // Leaning back to the lower right of the view, so the flame is seen ahead of the bottle.
    AddModel(tool, "Model", render.meshes.GetOrAdd("Blowtorch", TorchMesh),
             {LookMaterial(render, kBottle), LookMaterial(render, kBrass),
              LookMaterial(render, palette::kToolRed)},
             {{0, 0, 0}, {-10, -20, 0}});
    BuildFlame(tool, render);
    torch.sparkVFX = &BuildSparks(tool);

    auto& body = tool.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& tip = tool.AddComponent<engine::SphereCollider>();
    tip.isTrigger = true;
    tip.radius = kFlameReach;

    const GameClips& clips = SharedGameClips();
    auto& cut = tool.AddComponent<engine::AudioSource>();
    cut.loop = true;
    cut.SetClip(clips.torchCut);
    torch.blowtorchAS = &cut;
    auto& idle = tool.AddComponent<engine::AudioSource>();
    idle.loop = true;
    idle.SetVolume(0.7f);
    idle.SetClip(clips.torchIdle);
    torch.blowtorchASIdle = &idle;
    torch.clips = {clips.torchCut, clips.clampSnap};

    tool.SetActive(false);
    return torch;
}

}  // namespace content
