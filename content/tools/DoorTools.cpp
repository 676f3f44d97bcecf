#include "content/tools/DoorTools.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "content/audio/GameClips.h"
#include "content/models/ModelKit.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/puzzles/Hammer.h"
#include "game/puzzles/SlimJim.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

// The slim jim: a flat steel strip 0.4 long standing up from its hooked tip, with a red grip.
constexpr float kStripLength = 0.4f;
constexpr float kTipReach = 0.05f;  // radius of the trigger round the tip
// Where the hammer pivots in the swing: the grip, below and behind the head. A full-size
// claw hammer: smaller reads as a stick from a metre and a half.
const Vector3 kHammerGrip{0, -0.22f, -0.08f};
// Pointed straight at the glass, the head shows only its end to the eye; turned this far about
// the handle it reads as a hammer.
constexpr float kHammerHeadTurn = 40;  // degrees
constexpr float kHeadReach = 0.09f;    // side of the trigger box round the head

// Effects are templates: registered once per engine, whichever tool builder asks first.
const engine::Template& EffectTemplate(engine::Engine& engine, const char* name,
                                       const std::function<void(GameObject&)>& build) {
    if (const engine::Template* found = engine.templates.Find(name))
        return *found;
    return engine.templates.Add(name, build);
}

engine::ParticleSystem& Burst(GameObject& root, int count, float lifetime, float speed, float size,
                              engine::Color from, engine::Color to) {
    auto& fx = root.AddComponent<engine::ParticleSystem>();
    fx.duration = lifetime;
    fx.looping = false;
    fx.maxParticles = count;
    fx.emissionRate = 0;
    fx.burstCount = count;
    fx.lifetime = lifetime;
    fx.startSpeed = speed;
    fx.startSize = size;
    fx.endSize = size * 0.2f;
    fx.startColor = from;
    fx.endColor = to;
    fx.stopAction = engine::ParticleStopAction::Destroy;
    return fx;
}

// A ring of cyan sparks round the tip, with the detector's beep.
void BuildBeepVFX(GameObject& root) {
    auto& fx = Burst(root, 10, 0.35f, 0.35f, 0.012f, {0.4f, 1.0f, 0.9f, 1}, {0.2f, 0.6f, 1.0f, 0});
    fx.shape = engine::ParticleShape::Cone;
    fx.shapeAngle = 80;
    fx.shapeRadius = 0.005f;
    auto& beep = root.AddComponent<engine::AudioSource>();
    beep.SetClip(SharedGameClips().slimJimBeep);
    beep.SetVolume(0.6f);
    beep.playOnAwake = true;
}

// A bright flash of sparks where the strip catches the lock rod.
void BuildLockFoundVFX(GameObject& root) {
    auto& fx = Burst(root, 28, 0.6f, 0.9f, 0.02f, {1.0f, 0.95f, 0.6f, 1}, {0.3f, 1.0f, 0.7f, 0});
    fx.shape = engine::ParticleShape::Sphere;
    fx.shapeRadius = 0.02f;
    fx.gravityModifier = 0.3f;
}

// Glass dust and chips thrown back off the head.
void BuildHammerBreakingVFX(GameObject& root) {
    auto& fx = Burst(root, 20, 0.5f, 1.4f, 0.018f, {0.85f, 0.92f, 1.0f, 1}, {0.6f, 0.7f, 0.8f, 0});
    fx.shape = engine::ParticleShape::Cone;
    fx.shapeAngle = 45;
    fx.shapeRadius = 0.02f;
    fx.gravityModifier = 0.8f;
}

void AddKinematicTrigger(GameObject& tool) {
    auto& body = tool.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
}

std::shared_ptr<const engine::Mesh> SlimJimMesh(engine::RenderWorld& render) {
    return render.meshes.GetOrAdd("SlimJim", [] {
        SlotMeshBuilder m(2);
        // The strip leans back towards the eye as it rises, so the tip leads into the door.
        AddBox(m[0], {0, kStripLength * 0.5f, -0.03f}, {0.028f, kStripLength, 0.004f}, {-8, 0, 0});
        // The hook at the tip, bent forward into the seal.
        AddBox(m[0], {0, 0.012f, 0.012f}, {0.028f, 0.024f, 0.004f}, {60, 0, 0});
        AddBox(m[1], {0, kStripLength - 0.05f, -0.085f}, {0.038f, 0.11f, 0.016f}, {-8, 0, 0});
        return m.Build("SlimJim");
    });
}

std::shared_ptr<const engine::Mesh> HammerMesh(engine::RenderWorld& render) {
    return render.meshes.GetOrAdd("Hammer", [] {
        SlotMeshBuilder m(2);
        // In the pivot's space: the grip at the origin, the head ahead and above.
        const Vector3 head = -kHammerGrip;
        const float turn = kHammerHeadTurn * engine::math::kDeg2Rad;
        const Vector3 along{std::sin(turn), 0, std::cos(turn)};
        AddBox(m[0], head, {0.045f, 0.045f, 0.12f}, {0, kHammerHeadTurn, 0});
        // The striking face ahead, the claw behind.
        AddBox(m[0], head + along * 0.066f, {0.036f, 0.036f, 0.014f}, {0, kHammerHeadTurn, 0});
        AddBox(m[0], head - along * 0.075f + Vector3{0, -0.012f, 0}, {0.03f, 0.012f, 0.05f},
               {-35, kHammerHeadTurn, 0});
        AddCylinder(m[1], head * 0.5f + Vector3{0, -0.012f, 0}, 0.015f, 0.27f, 8,
                    {std::atan2(head.z, head.y) * engine::math::kRad2Deg, 0, 0});
        return m.Build("Hammer");
    });
}

engine::AnimatorControllerPtr HammerController() {
    static const engine::AnimatorControllerPtr controller = [] {
        // Raised back, then brought down so the face meets the glass at 0.6 s, then back.
        auto swing = std::make_shared<engine::AnimationClip>("HammerSwing", 0.95f);
        swing->AddEulerTrack(
            "Pivot",
            {{0.0f, {0, 0, 0}}, {0.35f, {-55, 0, 0}}, {0.6f, {9, 0, 0}}, {0.95f, {0, 0, 0}}},
            engine::KeyInterpolation::Smooth);
        auto c = std::make_shared<engine::AnimatorController>("Hammer");
        c->AddTrigger("Swing");
        c->AddState({.name = "Idle", .length = 1, .loop = true});
        c->AddState({.name = "Swing", .clip = swing});
        c->AddTransition("Idle", "Swing",
                         {.conditions = {engine::AnimatorCondition::Trigger("Swing")}});
        c->AddTransition("Swing", "Idle", {.hasExitTime = true, .exitTime = 1});
        return c;
    }();
    return controller;
}

}  // namespace

game::SlimJim& BuildSlimJim(engine::Transform& hand) {
    engine::Scene& scene = hand.scene();
    engine::Engine& engine = scene.engine();
    engine::RenderWorld& render = engine.render;
    GameObject& root = scene.CreateGameObject("SlimJim", &hand);

    auto& jim = root.AddComponent<game::SlimJim>();
    jim.type = game::ToolType::SlimJim;
    jim.canLerpBack = true;
    jim.distanceFromCam = 0.5f;
    jim.beepVFX = &EffectTemplate(engine, "SlimJimBeepVFX", BuildBeepVFX);
    jim.doorLockFoundVFX = &EffectTemplate(engine, "SlimJimLockFoundVFX", BuildLockFoundVFX);

    AddModel(root, "Model", SlimJimMesh(render),
             {LookMaterial(render, palette::kCarChrome), LookMaterial(render, palette::kToolRed)});
    jim.point = &AddGroup(root, "Point").transform();

    AddKinematicTrigger(root);
    auto& tip = root.AddComponent<engine::SphereCollider>();
    tip.isTrigger = true;
    tip.radius = kTipReach;

    auto& open = root.AddComponent<engine::AudioSource>();
    open.SetClip(SharedGameClips().slimJimFound);
    jim.openSFX = &open;

    root.SetActive(false);
    return jim;
}

game::Hammer& BuildHammer(engine::Transform& hand) {
    engine::Scene& scene = hand.scene();
    engine::Engine& engine = scene.engine();
    engine::RenderWorld& render = engine.render;
    GameObject& root = scene.CreateGameObject("Hammer", &hand);

    auto& hammer = root.AddComponent<game::Hammer>();
    hammer.type = game::ToolType::Hammer;
    hammer.canLerpBack = true;
    hammer.distanceFromCam = 0.5f;
    hammer.hammerBreakingVFX = &EffectTemplate(engine, "HammerBreakingVFX", BuildHammerBreakingVFX);

    GameObject& pivot = AddGroup(root, "Pivot", {kHammerGrip});
    AddModel(pivot, "Model", HammerMesh(render),
             {LookMaterial(render, palette::kCarChrome), LookMaterial(render, palette::kToolRed)});
    // On the striking face, looking back out of the glass.
    const float turn = kHammerHeadTurn * engine::math::kDeg2Rad;
    const Vector3 face = -kHammerGrip + Vector3{std::sin(turn), 0, std::cos(turn)} * 0.073f;
    hammer.hammerHitPos = &AddGroup(pivot, "HitPos", {face, {0, 180, 0}}).transform();
    hammer.animator = &root.AddComponent<engine::Animator>(HammerController());

    AddKinematicTrigger(root);
    auto& head = root.AddComponent<engine::BoxCollider>();
    head.isTrigger = true;
    head.size = {kHeadReach, kHeadReach, kHeadReach};

    root.SetActive(false);
    return hammer;
}

}  // namespace content
