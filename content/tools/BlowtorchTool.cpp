#include "content/tools/BlowtorchTool.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "content/audio/GameClips.h"
#include "content/models/ModelKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Component.h"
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
constexpr palette::Look kFlameOuter{"TorchFlameOuter", {0.25f, 0.45f, 1.0f, 1}, palette::kNoGlow, palette::kUnlit, engine::RenderMode::Additive};
constexpr palette::Look kFlameCore{"TorchFlameCore", {0.8f, 0.9f, 1.0f, 1}, palette::kNoGlow, palette::kUnlit, engine::RenderMode::Additive};
constexpr palette::Look kFlameTip{"TorchFlameTip", {0.75f, 0.4f, 0.12f, 1}, palette::kNoGlow, palette::kUnlit, engine::RenderMode::Additive};
constexpr palette::Look kFlameHalo{"TorchFlameHalo", {0.35f, 0.22f, 0.1f, 1}, palette::kNoGlow, palette::kUnlit, engine::RenderMode::Additive};
constexpr palette::Look kHose{"TorchHose", {0.06f, 0.06f, 0.07f, 1}, palette::kNoGlow, palette::kLit, palette::kOpaque, 0.3f};
// clang-format on

constexpr float kFlameLength = 0.12f;  // from the nozzle to the tip at the origin
constexpr float kFlameReach = 0.025f;  // radius of the trigger round the tip

// Along +Z with the nozzle's mouth kFlameLength behind the origin; the gas tank hangs below
// the burner head, its regulator on top and a rubber hose looping from the regulator to the
// burner's grip. Slots: tank, brass, the red valve knob and tank band, the black hose and grip.
engine::Mesh TorchMesh() {
    SlotMeshBuilder m(4);
    const float mouth = -kFlameLength;
    const Vector3 tilt{-15, 0, 0};
    const Vector3 tank{0, -0.085f, mouth - 0.15f};
    AddCylinder(m[0], tank, 0.034f, 0.13f, 14, tilt);
    // A rounded shoulder and foot, so it reads as a gas bottle rather than a tin.
    const engine::Matrix4 turn = Trs({0, 0, 0}, tilt);
    const auto along = [&](float y) { return tank + Vector3(turn * engine::Vector4(0, y, 0, 0)); };
    m[0].Append(engine::primitives::Sphere(0.034f, 14, 7), Trs(along(0.065f), tilt, {1, 0.55f, 1}));
    AddCylinder(m[2], along(-0.06f), 0.0355f, 0.014f, 14, tilt);  // the foot ring
    AddCylinder(m[2], along(0.02f), 0.0352f, 0.03f, 14, tilt);    // the red band
    // The regulator on the tank's neck, its knob to the side.
    AddCylinder(m[1], along(0.095f), 0.012f, 0.022f, 10, tilt);
    AddBox(m[1], along(0.112f), {0.028f, 0.018f, 0.03f}, tilt);
    AddBox(m[2], along(0.112f) + Vector3(0.02f, 0, 0), {0.014f, 0.016f, 0.016f}, tilt);
    // The burner: a black grip, the brass tube and a flared nozzle.
    AddCylinder(m[3], {0, 0, mouth - 0.12f}, 0.011f, 0.05f, 10, {90, 0, 0});
    AddCylinder(m[1], {0, 0, mouth - 0.06f}, 0.006f, 0.08f, 8, {90, 0, 0});
    AddCylinder(m[1], {0, 0, mouth - 0.012f}, 0.009f, 0.012f, 10, {90, 0, 0});
    AddCylinder(m[1], {0, 0, mouth - 0.004f}, 0.011f, 0.006f, 10, {90, 0, 0});
    AddBox(m[1], {0, 0.012f, mouth - 0.1f}, {0.016f, 0.012f, 0.014f});  // the trigger valve
    // The hose: from the regulator round under the grip's back end, in short straight pieces.
    const Vector3 from = along(0.112f) + Vector3(-0.016f, 0, 0);
    const Vector3 to{0, -0.006f, mouth - 0.145f};
    const Vector3 sag{-0.045f, -0.01f, -0.03f};
    Vector3 last = from;
    constexpr int kPieces = 6;
    for (int i = 1; i <= kPieces; ++i) {
        const float t = static_cast<float>(i) / kPieces;
        const Vector3 at = from + (to - from) * t + sag * (4 * t * (1 - t));
        const Vector3 d = at - last;
        const float length = glm::length(d);
        // A cylinder stands along Y: turn Y onto the piece's direction.
        const engine::Quaternion q = engine::math::FromToRotation({0, 1, 0}, d / length);
        m[3].Append(engine::primitives::Cylinder(0.0045f, length + 0.004f, 6),
                    glm::translate(engine::Matrix4(1.0f), (at + last) * 0.5f) * glm::mat4_cast(q));
        last = at;
    }
    return m.Build("Blowtorch");
}

// A cone along -Z from its base at the origin to its tip `length` behind it: a flame's shape.
engine::Mesh FlameCone() {
    engine::MeshBuilder b("TorchFlameCone");
    constexpr int kSides = 10;
    const std::uint32_t tip = b.AddVertex({0, 0, 1}, {0, 0, 1});
    std::vector<std::uint32_t> ring;
    for (int i = 0; i < kSides; ++i) {
        const float a = 2 * engine::math::kPi * static_cast<float>(i) / kSides;
        const Vector3 out{std::cos(a), std::sin(a), 0};
        ring.push_back(b.AddVertex(out * 0.5f, glm::normalize(out + Vector3(0, 0, 0.5f))));
    }
    const std::uint32_t base = b.AddVertex({0, 0, 0}, {0, 0, -1});
    for (int i = 0; i < kSides; ++i) {
        const std::uint32_t a = ring[static_cast<std::size_t>(i)];
        const std::uint32_t c = ring[static_cast<std::size_t>((i + 1) % kSides)];
        b.AddTriangle(a, c, tip);
        b.AddTriangle(c, a, base);
    }
    return b.Build();
}

// The flame's layers breathe: each scales about its base on a few unrelated sines of the clock,
// so the flame licks and never pulses in step. No random numbers: a replay draws the same.
class FlameFlicker : public engine::Component {
public:
    struct Layer {
        engine::Handle<engine::Transform> part;
        Vector3 scale;
        float phase;
    };
    std::vector<Layer> layers;

    void Update() override {
        clock_ += engine().time.deltaTime();
        for (const Layer& l : layers) {
            if (!l.part)
                continue;
            const float t = clock_ * 6.2832f + l.phase;
            const float along = 1 + 0.14f * std::sin(t * 2.3f) + 0.08f * std::sin(t * 5.1f + 1.3f);
            const float across = 1 + 0.1f * std::sin(t * 3.7f + 0.4f);
            l.part->SetLocalScale(
                {l.scale.x * across, l.scale.y * (2 - across), l.scale.z * along});
        }
    }

private:
    float clock_ = 0;
};

// The flame burning all the time the torch is out, its tip on the clamp: a wide dim halo and an
// orange envelope round a long blue cone, a pale inner cone at the nozzle, all flickering, and a
// spray of particles off its tip. Sized to read across a phone: about a fifth of the view wide.
void BuildFlame(GameObject& tool, GameObject& aim, engine::RenderWorld& render) {
    auto cone = render.meshes.GetOrAdd("TorchFlameCone", FlameCone);
    auto& flicker = tool.AddComponent<FlameFlicker>();
    const auto layer = [&](const char* name, const palette::Look& look, float base, Vector3 scale,
                           float phase) {
        GameObject& go = AddModel(aim, name, cone, {LookMaterial(render, look)},
                                  {{0, 0, base}, {0, 0, 0}, scale});
        flicker.layers.push_back({&go.transform(), scale, phase});
    };
    layer("FlameHalo", kFlameHalo, -kFlameLength, {0.1f, 0.1f, kFlameLength * 1.4f}, 0.0f);
    layer("FlameTip", kFlameTip, -kFlameLength * 0.95f, {0.06f, 0.06f, kFlameLength * 1.3f}, 1.7f);
    layer("Flame", kFlameOuter, -kFlameLength, {0.042f, 0.042f, kFlameLength * 1.1f}, 3.1f);
    layer("FlameCore", kFlameCore, -kFlameLength, {0.024f, 0.024f, kFlameLength * 0.45f}, 4.4f);

    GameObject& spray = tool.scene().CreateGameObject("FlameFlicker", &aim.transform());
    spray.transform().SetLocalPosition({0, 0, -kFlameLength * 0.3f});
    auto& fx = spray.AddComponent<engine::ParticleSystem>();
    fx.looping = true;
    fx.duration = 1;
    fx.maxParticles = 30;
    fx.emissionRate = 40;
    fx.lifetime = 0.14f;
    fx.startSpeed = 0.35f;
    fx.startSize = 0.03f;
    fx.endSize = 0.008f;
    fx.startColor = {0.5f, 0.65f, 1.0f, 0.9f};
    fx.endColor = {0.9f, 0.45f, 0.15f, 0};
    fx.shapeAngle = 10;
    fx.shapeRadius = 0.006f;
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

    // Turned about the flame's tip, the nozzle back to the lower right of the view: the flame
    // crosses the view from the nozzle to the tip instead of pointing away end-on.
    GameObject& aim = AddGroup(tool, "Aim", {{0, 0, 0}, {-30, -45, 0}});
    AddModel(aim, "Model", render.meshes.GetOrAdd("Blowtorch", TorchMesh),
             {LookMaterial(render, kBottle), LookMaterial(render, kBrass),
              LookMaterial(render, palette::kToolRed), LookMaterial(render, kHose)});
    BuildFlame(tool, aim, render);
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
