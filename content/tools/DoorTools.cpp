#include "content/tools/DoorTools.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/audio/GameClips.h"
#include "content/models/Effects.h"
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

// A ring of cyan sparks round the tip, with the detector's beep.
void BuildBeepVFX(GameObject& root) {
    AddBurst(root, {.count = 10,
                    .duration = 0.35f,
                    .lifetime = 0.35f,
                    .speed = 0.35f,
                    .size = 0.012f,
                    .endSize = 0.0024f,
                    .from = {0.4f, 1.0f, 0.9f, 1},
                    .to = {0.2f, 0.6f, 1.0f, 0},
                    .shape = engine::ParticleShape::Cone,
                    .shapeAngle = 80,
                    .shapeRadius = 0.005f});
    auto& beep = root.AddComponent<engine::AudioSource>();
    beep.SetClip(SharedGameClips().slimJimBeep);
    beep.SetVolume(0.6f);
    beep.playOnAwake = true;
}

// A bright flash of sparks where the strip catches the lock rod.
void BuildLockFoundVFX(GameObject& root) {
    AddBurst(root, {.count = 28,
                    .duration = 0.6f,
                    .lifetime = 0.6f,
                    .speed = 0.9f,
                    .size = 0.02f,
                    .endSize = 0.004f,
                    .from = {1.0f, 0.95f, 0.6f, 1},
                    .to = {0.3f, 1.0f, 0.7f, 0},
                    .gravity = 0.3f,
                    .shapeRadius = 0.02f});
}

// Glass dust and chips thrown back off the head.
void BuildHammerBreakingVFX(GameObject& root) {
    AddBurst(root, {.count = 20,
                    .duration = 0.5f,
                    .lifetime = 0.5f,
                    .speed = 1.4f,
                    .size = 0.018f,
                    .endSize = 0.0036f,
                    .from = {0.85f, 0.92f, 1.0f, 1},
                    .to = {0.6f, 0.7f, 0.8f, 0},
                    .gravity = 0.8f,
                    .shape = engine::ParticleShape::Cone,
                    .shapeAngle = 45,
                    .shapeRadius = 0.02f});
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
    jim.beepVFX = &SharedTemplate(engine.templates, "SlimJimBeepVFX", BuildBeepVFX);
    jim.doorLockFoundVFX =
        &SharedTemplate(engine.templates, "SlimJimLockFoundVFX", BuildLockFoundVFX);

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
    hammer.hammerBreakingVFX =
        &SharedTemplate(engine.templates, "HammerBreakingVFX", BuildHammerBreakingVFX);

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
