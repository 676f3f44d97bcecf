#include "content/tools/WireCutterTool.h"

#include <memory>

#include "content/models/ModelKit.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/puzzles/WireCutter.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

// The idle state's length decides when a cut parts the cable: its length minus the cutter's
// lead, so the jaws must meet that far into the "Cut" state.
constexpr float kIdleLength = 1.0f;
constexpr float kJawsMeet = kIdleLength - game::WireCutter::kCutLead;
constexpr float kCutLength = 0.75f;
constexpr float kJawOpen = 22;  // degrees each jaw stands open about the pivot

// One half of the cutter in its jaw's space: the jaw ahead of the pivot (the origin) and the
// handle behind it, bent out to its side.
engine::Mesh HalfMesh(float side) {
    SlotMeshBuilder m(2);
    AddBox(m[0], {side * 0.004f, 0, 0.018f}, {0.006f, 0.004f, 0.03f});                      // jaw
    AddBox(m[0], {side * 0.0015f, 0, 0.033f}, {0.003f, 0.003f, 0.008f}, {0, side * 8, 0});  // edge
    AddCylinder(m[0], {0, 0, 0}, 0.006f, 0.006f, 10);                                       // pivot
    AddBox(m[1], {side * 0.016f, 0, -0.06f}, {0.011f, 0.008f, 0.1f}, {0, side * -14, 0});   // grip
    return m.Build(side > 0 ? "WireCutterRight" : "WireCutterLeft");
}

engine::AnimatorControllerPtr CutterController() {
    static const engine::AnimatorControllerPtr controller = [] {
        auto cut = std::make_shared<engine::AnimationClip>("WireCutterCut", kCutLength);
        cut->AddEulerTrack(
            "Model/JawLeft",
            {{0, {0, -kJawOpen, 0}}, {kJawsMeet, {0, 0, 0}}, {kCutLength, {0, -kJawOpen, 0}}},
            engine::KeyInterpolation::Smooth);
        cut->AddEulerTrack(
            "Model/JawRight",
            {{0, {0, kJawOpen, 0}}, {kJawsMeet, {0, 0, 0}}, {kCutLength, {0, kJawOpen, 0}}},
            engine::KeyInterpolation::Smooth);
        auto c = std::make_shared<engine::AnimatorController>("WireCutter");
        c->AddTrigger("Cut");
        c->AddState({.name = "Idle", .length = kIdleLength, .loop = true});
        c->AddState({.name = "Cut", .clip = cut});
        c->AddTransition("Idle", "Cut",
                         {.conditions = {engine::AnimatorCondition::Trigger("Cut")}});
        c->AddTransition("Cut", "Idle", {.hasExitTime = true, .exitTime = 1});
        return c;
    }();
    return controller;
}

}  // namespace

game::WireCutter& BuildWireCutter(engine::Transform& hand) {
    engine::Scene& scene = hand.scene();
    engine::RenderWorld& render = RenderOf(hand.gameObject());
    GameObject& tool = scene.CreateGameObject("WireCutter", &hand);
    auto& cutter = tool.AddComponent<game::WireCutter>();
    cutter.canLerpBack = true;
    cutter.distanceFromCam = 0.25f;

    // Pointing into the view and tipped so the jaws are seen from above.
    GameObject& model = AddGroup(tool, "Model", {{0, 0, -0.035f}, {-25, 0, 0}});
    const MaterialList materials = {LookMaterial(render, palette::kCarChrome),
                                    LookMaterial(render, palette::kToolRed)};
    AddModel(model, "JawLeft",
             render.meshes.GetOrAdd("WireCutterLeft", [] { return HalfMesh(-1); }), materials,
             {{0, 0, 0}, {0, -kJawOpen, 0}});
    AddModel(model, "JawRight",
             render.meshes.GetOrAdd("WireCutterRight", [] { return HalfMesh(1); }), materials,
             {{0, 0, 0}, {0, kJawOpen, 0}});
    cutter.animator = &tool.AddComponent<engine::Animator>(CutterController());

    auto& body = tool.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& jaws = tool.AddComponent<engine::BoxCollider>();
    jaws.isTrigger = true;
    jaws.size = {0.02f, 0.02f, 0.03f};

    tool.SetActive(false);
    return cutter;
}

}  // namespace content
