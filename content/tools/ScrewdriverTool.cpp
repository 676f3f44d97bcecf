#include "content/tools/ScrewdriverTool.h"

#include "content/audio/GameClips.h"
#include "content/models/Effects.h"
#include "content/models/ModelKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/puzzles/Screwdriver.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr palette::Look kGrip{"ScrewdriverGrip", {0.85f, 0.55f, 0.08f, 1}, palette::kNoGlow,
                              palette::kLit,     palette::kOpaque,         0.45f};
constexpr palette::Look kShaft{"ScrewdriverShaft", {0.72f, 0.74f, 0.78f, 1}, palette::kNoGlow,
                               palette::kLit,      palette::kOpaque,         0.85f};
constexpr const char* kSparksTemplate = "ScrewdriverSparks";

// Along +Z with the blade's tip at the origin, so the model spins about its own forward axis.
engine::Mesh ScrewdriverMesh() {
    SlotMeshBuilder m(2);
    AddCylinder(m[0], {0, 0, -0.155f}, 0.013f, 0.085f, 10, {90, 0, 0});
    AddCylinder(m[0], {0, 0, -0.2f}, 0.011f, 0.01f, 10, {90, 0, 0});
    for (float a : {0.0f, 60.0f, 120.0f})  // grip ribs
        AddBox(m[0], {0, 0, -0.155f}, {0.029f, 0.006f, 0.07f}, {0, 0, a});
    AddCylinder(m[1], {0, 0, -0.108f}, 0.007f, 0.012f, 8, {90, 0, 0});  // ferrule
    AddCylinder(m[1], {0, 0, -0.055f}, 0.0035f, 0.1f, 6, {90, 0, 0});
    AddBox(m[1], {0, 0, -0.003f}, {0.007f, 0.0015f, 0.008f});  // flat blade
    return m.Build("Screwdriver");
}

// Hot sparks thrown off the lid's edge while it is levered.
void BuildSparks(GameObject& root) {
    AddBurst(root, {.count = 6,
                    .maxParticles = 12,
                    .duration = 0.2f,
                    .lifetime = 0.35f,
                    .speed = 1.4f,
                    .size = 0.008f,
                    .endSize = 0.002f,
                    .from = {1.0f, 0.85f, 0.4f, 1},
                    .to = {1.0f, 0.35f, 0.05f, 0},
                    .gravity = 1,
                    .shapeRadius = 0.005f});
}

}  // namespace

game::Screwdriver& BuildScrewdriver(engine::Transform& hand) {
    engine::Scene& scene = hand.scene();
    engine::RenderWorld& render = RenderOf(hand.gameObject());
    GameObject& tool = scene.CreateGameObject("Screwdriver", &hand);
    auto& driver = tool.AddComponent<game::Screwdriver>();
    driver.canLerpBack = true;
    driver.distanceFromCam = 0.3f;
    driver.rotationSpeed = 540;

    // Leaning back to the lower right of the view, so the blade is seen and not the butt.
    GameObject& model = AddModel(
        tool, "Model", render.meshes.GetOrAdd("Screwdriver", ScrewdriverMesh),
        {LookMaterial(render, kGrip), LookMaterial(render, kShaft)}, {{0, 0, 0}, {-40, -25, 0}});
    driver.model = &model.transform();
    driver.vfxPos = &tool.transform();

    // Just round the tip: it touches a screw when the hand lands on the screw's head.
    auto& tip = tool.AddComponent<engine::SphereCollider>();
    tip.isTrigger = true;
    tip.radius = 0.012f;

    const GameClips& clips = SharedGameClips();
    auto& audio = tool.AddComponent<engine::AudioSource>();
    audio.SetClip(clips.leverCreak);
    driver.screwDriverAS = &audio;
    driver.clips = {clips.leverCreak, clips.lidPop, clips.ignitionJam};

    const engine::Template& sparks =
        SharedTemplate(scene.engine().templates, kSparksTemplate, BuildSparks);
    driver.wedgeVFX = &sparks;
    driver.jamVFX = &sparks;

    tool.SetActive(false);
    return driver;
}

}  // namespace content
