/*
 * Makes the tappable parts of the hotwiring box (buttons, switches and fuse holders) with their
 * particle effects. Each Add function builds a root at the given placement, hangs models from it,
 * and then fills in a game component with the animator, effects, sound source and clips it will
 * use. The animator controllers move children by name, so the "Cap", "Lever" and "LedOn" objects
 * and the tracks for them must agree. RegisterHotwirePartEffects comes first, since its result is
 * passed to the Add functions. Controllers are shared between parts of a kind.
 */
#include "content/models/HotwireParts.h"

#include <memory>

#include "content/audio/GameClips.h"
#include "content/models/Effects.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"
#include "game/hotwire/Fuses.h"
#include "game/hotwire/HackButton.h"
#include "game/hotwire/SwitchToggle.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;
using palette::kLit;
using palette::kNoGlow;
using palette::kOpaque;
using palette::kUnlit;

// clang-format off
constexpr palette::Look kHousing{"HotwireHousing", {0.1f, 0.1f, 0.12f, 1}, kNoGlow, kLit, kOpaque, 0.5f};
constexpr palette::Look kPlastic{"HotwirePlastic", {0.85f, 0.85f, 0.82f, 1}, {0.08f, 0.08f, 0.08f, 1}};
constexpr palette::Look kContact{"HotwireContact", {0.82f, 0.7f, 0.4f, 1}, {0.05f, 0.04f, 0.02f, 1}, kLit, kOpaque, 0.8f};
constexpr palette::Look kBurnt{"HotwireBurntFuse", {0.25f, 0.22f, 0.2f, 1}, kNoGlow, kLit, kOpaque, 0.7f};
constexpr palette::Look kLedRed{"HotwireLedRed", {0.9f, 0.12f, 0.08f, 1}, kNoGlow, kUnlit};
constexpr palette::Look kLedGreen{"HotwireLedGreen", {0.3f, 1.0f, 0.4f, 1}, kNoGlow, kUnlit};
// Caps and new fuses glow a little, so the parts read in the dark of the box.
constexpr palette::Look kAccents[] = {
    {"HotwireRed", {0.85f, 0.12f, 0.1f, 1}, {0.25f, 0.02f, 0.02f, 1}, kLit, kOpaque, 0.5f},
    {"HotwireAmber", {1.0f, 0.62f, 0.1f, 1}, {0.3f, 0.16f, 0.01f, 1}, kLit, kOpaque, 0.5f},
    {"HotwireBlue", {0.2f, 0.5f, 1.0f, 1}, {0.03f, 0.1f, 0.3f, 1}, kLit, kOpaque, 0.5f},
    {"HotwireGreen", {0.25f, 0.85f, 0.35f, 1}, {0.04f, 0.22f, 0.07f, 1}, kLit, kOpaque, 0.5f},
};
// clang-format on

const palette::Look& AccentLook(PartAccent accent) {
    // The enum value is used directly as an index with no range check, so kAccents needs one entry
    // per PartAccent value, in the enum's order.
    return kAccents[static_cast<int>(accent)];
}

// Button: a square housing and a round cap that travels this far down when pressed.
constexpr float kCapUp = 0.016f;
// Both values are heights of the cap's centre over the board, so the travel is 0.016 - 0.009 =
// 0.007. The top of the cap is 0.0075 above its centre, which leaves it at 0.0165 when pressed,
// still above the collar's 0.013.
constexpr float kCapDown = 0.009f;
// Switch: the lever leans this many degrees either way about the board's X axis.
constexpr float kLeverLean = 32;
// Fuse: the seat stands this high over the holder's base.
constexpr float kFuseSeat = 0.018f;
constexpr float kFuseRiseHeight = 0.05f;

// Slot 0 is the housing and slot 1 the screws, the order AddHackButton lists its materials in. The
// collar overlaps the plate by 0.001 and hides the edge where the cap dips into it.
engine::Mesh ButtonHousingMesh() {
    SlotMeshBuilder m(2);
    AddBox(m[0], {0, 0.005f, 0}, {0.05f, 0.01f, 0.05f});
    AddCylinder(m[0], {0, 0.011f, 0}, 0.02f, 0.004f, 14);
    // Four screw heads at the corners.
    for (float x : {-0.019f, 0.019f}) {
        for (float z : {-0.019f, 0.019f})
            AddCylinder(m[1], {x, 0.0105f, z}, 0.003f, 0.001f, 6);
    }
    return m.Build("HotwireButtonHousing");
}

// Centred on its own origin because the press clip sets the cap's local height outright. The
// smaller disc on top is part of the same mesh and material.
engine::Mesh ButtonCapMesh() {
    engine::MeshBuilder b("HotwireButtonCap");
    AddCylinder(b, {0, 0, 0}, 0.015f, 0.01f, 16);
    AddCylinder(b, {0, 0.006f, 0}, 0.012f, 0.003f, 16);
    return b.Build();
}

engine::Mesh SwitchBaseMesh() {
    SlotMeshBuilder m(2);
    AddBox(m[0], {0, 0.005f, 0}, {0.036f, 0.01f, 0.056f});
    AddBox(m[0], {0, 0.012f, 0}, {0.016f, 0.006f, 0.02f});
    // Lies on the plate's top face at 0.01 and at +Z, the same end as the green lamp that
    // AddSwitchToggle places.
    AddBox(m[1], {-0.01f, 0.0105f, 0.021f}, {0.012f, 0.001f, 0.008f});  // "on" plate
    return m.Build("HotwireSwitchBase");
}

// The foot of the stalk is at the origin, since the flip clip rotates the object about that point.
// Centring the mesh instead would make the lever spin about its middle and leave its socket.
engine::Mesh SwitchLeverMesh() {
    SlotMeshBuilder m(2);
    AddCylinder(m[0], {0, 0.015f, 0}, 0.003f, 0.03f, 8);
    AddBox(m[1], {0, 0.032f, 0}, {0.009f, 0.01f, 0.009f});
    return m.Build("HotwireSwitchLever");
}

engine::Mesh LedMesh() {
    engine::MeshBuilder b("HotwireLed");
    // The lamp stands on its origin, so scaling it from 0 to 1 makes it grow out of the base and
    // not from its middle.
    AddCylinder(b, {0, 0.002f, 0}, 0.003f, 0.004f, 8);
    return b.Build();
}

engine::Mesh FuseHolderMesh() {
    SlotMeshBuilder m(2);
    AddBox(m[0], {0, 0.005f, 0}, {0.03f, 0.01f, 0.075f});
    // Spring clips at both ends of the seat.
    for (float z : {-0.022f, 0.022f}) {
        // The clips' inner faces are at x = 0.006 and the fuse's metal caps have a radius of
        // 0.0072, so the clips bite slightly into the caps and seem to grip them. They cover z
        // from 0.018 to 0.026 at each end, over caps that run from 0.015 to 0.025, so a change to
        // the fuse's length has to be made here too.
        AddBox(m[1], {-0.007f, 0.016f, z}, {0.002f, 0.014f, 0.008f});
        AddBox(m[1], {0.007f, 0.016f, z}, {0.002f, 0.014f, 0.008f});
    }
    return m.Build("HotwireFuseHolder");
}

// A glass tube along Z with metal caps, centred on its object.
engine::Mesh FuseMesh(const char* name) {
    SlotMeshBuilder m(2);
    // Cylinders stand along Y by default, and the 90 degrees about X lays them along Z. The glass
    // ends at 0.017 and the caps begin at 0.015 with a larger radius, so they wrap its ends. The
    // full length is 0.05.
    AddCylinder(m[0], {0, 0, 0}, 0.0065f, 0.034f, 10, {90, 0, 0});
    AddCylinder(m[1], {0, 0, 0.02f}, 0.0072f, 0.01f, 10, {90, 0, 0});
    AddCylinder(m[1], {0, 0, -0.02f}, 0.0072f, 0.01f, 10, {90, 0, 0});
    return m.Build(name);
}

// Takes the collider's full size and centre in the object's own space. The collider goes on the
// root and not on the moving cap or lever, so the area that can be hit stays put during the
// animation. Returns the same object so that calls can be nested.
GameObject& MakeTappable(GameObject& go, Vector3 size, Vector3 center) {
    go.SetTag("Interactable");
    auto& col = go.AddComponent<engine::BoxCollider>();
    col.size = size;
    col.center = center;
    return go;
}

// Up, pressed down and holding, rising back. The up state is as long as a press and its
// return, so a wrong press that resets at once comes back when the cap is back up.
engine::AnimatorControllerPtr ButtonController() {
    static const engine::AnimatorControllerPtr controller = [] {
        // The last key is at 0.06 but the clip is 0.3 long: the cap drops fast and then stays
        // down. With the 0.2 of the release this adds up to the 0.5 of the Up state.
        auto press = std::make_shared<engine::AnimationClip>("HotwireButtonPress", 0.3f);
        press->AddPositionTrack("Cap",
                                {{0, Vector3(0, kCapUp, 0)}, {0.06f, Vector3(0, kCapDown, 0)}});
        auto release = std::make_shared<engine::AnimationClip>("HotwireButtonRelease", 0.2f);
        // Starts at the height where the press ended, overshoots the rest height by 0.002 at 0.14
        // and settles, which gives the cap a small spring.
        release->AddPositionTrack("Cap",
                                  {{0, Vector3(0, kCapDown, 0)},
                                   {0.14f, Vector3(0, kCapUp + 0.002f, 0)},
                                   {0.2f, Vector3(0, kCapUp, 0)}},
                                  engine::KeyInterpolation::Smooth);
        auto c = std::make_shared<engine::AnimatorController>("HotwireButton");
        c->AddTrigger("Pressed");
        c->AddTrigger("Unpressed");
        c->AddState({.name = "Up", .length = 0.5f, .loop = true});
        c->AddState({.name = "Pressed", .clip = press});
        c->AddState({.name = "Unpressed", .clip = release});
        using engine::AnimatorCondition;
        c->AddTransition("Up", "Pressed", {.conditions = {AnimatorCondition::Trigger("Pressed")}});
        // There is no exit time and no other way out of Pressed, so the button stays down until
        // the game sets Unpressed.
        c->AddTransition("Pressed", "Unpressed",
                         {.conditions = {AnimatorCondition::Trigger("Unpressed")}});
        // Needs no trigger: once the release has played out, the button is ready for the next
        // press.
        c->AddTransition("Unpressed", "Up", {.hasExitTime = true});
        // A second reset finds the button already rising or up: its trigger is used up here
        // rather than left to pop the next press straight back.
        c->AddTransition("Unpressed", "Unpressed",
                         {.conditions = {AnimatorCondition::Trigger("Unpressed")}});
        c->AddTransition("Up", "Up", {.conditions = {AnimatorCondition::Trigger("Unpressed")}});
        return c;
    }();
    return controller;
}

// Off leans the lever one way with the green lamp dark, on leans it the other way and lights it.
engine::AnimatorControllerPtr SwitchController() {
    static const engine::AnimatorControllerPtr controller = [] {
        // Makes the clip for one direction. lamp is the value the green lamp ends on, and 1 - lamp
        // the one it starts from, so lamp = 1 grows it from 0 to 1 and lamp = 0 shrinks it. The
        // lamp is done at 0.06, halfway through the lever's swing.
        const auto flip = [](const char* name, float from, float to, float lamp) {
            auto clip = std::make_shared<engine::AnimationClip>(name, 0.12f);
            clip->AddEulerTrack("Lever", {{0, Vector3(from, 0, 0)}, {0.12f, Vector3(to, 0, 0)}},
                                engine::KeyInterpolation::Smooth);
            clip->AddScaleTrack("LedOn", {{0, Vector3(1 - lamp)}, {0.06f, Vector3(lamp)}});
            return clip;
        };
        auto c = std::make_shared<engine::AnimatorController>("HotwireSwitch");
        // A bool and not a trigger: the controller follows the value, so setting the same state
        // twice causes no second flip.
        c->AddBool("State");
        c->AddState({.name = "Off",
                     .loop = false,
                     .clip = flip("HotwireSwitchOff", kLeverLean, -kLeverLean, 0)});
        // The mirror of Off: the lever goes from -32 to 32 degrees. Each clip starts at the angle
        // where the other ends, so a completed flip can be reversed without a jump.
        c->AddState({.name = "On", .clip = flip("HotwireSwitchOn", -kLeverLean, kLeverLean, 1)});
        using engine::AnimatorCondition;
        c->AddTransition("Off", "On", {.conditions = {AnimatorCondition::Bool("State", true)}});
        c->AddTransition("On", "Off", {.conditions = {AnimatorCondition::Bool("State", false)}});
        return c;
    }();
    return controller;
}

// The new fuse waits out of sight, rises over the holder spinning into line, then drops into
// the clips. The rise is as long as the drop and the pause before the seating flash together.
engine::AnimatorControllerPtr NewFuseController() {
    static const engine::AnimatorControllerPtr controller = [] {
        auto rise = std::make_shared<engine::AnimationClip>("HotwireFuseRise", 0.35f);
        // The empty path moves the animated object itself, here the new fuse relative to the seat.
        // It starts 0.01 below the resting place.
        rise->AddPositionTrack(
            "", {{0, Vector3(0, -0.01f, 0)}, {0.35f, Vector3(0, kFuseRiseHeight, 0)}},
            engine::KeyInterpolation::Smooth);
        rise->AddEulerTrack("", {{0, Vector3(0, 90, 0)}, {0.35f, Vector3(0, 0, 0)}},
                            engine::KeyInterpolation::Smooth);
        // Full size is reached at 0.2, while the climb and the quarter turn go on to 0.35, so the
        // last part of the rise shows the fuse at its real size.
        rise->AddScaleTrack("", {{0, Vector3(0.2f)}, {0.2f, Vector3(1)}});
        auto seat = std::make_shared<engine::AnimationClip>("HotwireFuseSeat", 0.3f);
        // Begins at the height where the rise ended, passes the seat by 0.002 at 0.12 and comes to
        // rest at 0 by 0.2. The remaining 0.1 of the clip holds it there.
        seat->AddPositionTrack("", {{0, Vector3(0, kFuseRiseHeight, 0)},
                                    {0.12f, Vector3(0, -0.002f, 0)},
                                    {0.2f, Vector3(0, 0, 0)}});
        // Single keys that pin the turn and, below, the scale to the values the rise ends on, so
        // the seated fuse stays straight and at full size.
        seat->AddEulerTrack("", {{0, Vector3(0)}});
        seat->AddScaleTrack("", {{0, Vector3(1)}});
        auto c = std::make_shared<engine::AnimatorController>("HotwireNewFuse");
        c->AddTrigger("Rise");
        c->AddTrigger("Replace");
        // This state has no clip and hides nothing; the fuse is out of sight because AddFuseHolder
        // deactivates the object. Its length equals that of the rise.
        c->AddState({.name = "Hidden", .length = 0.35f, .loop = true});
        c->AddState({.name = "Rise", .clip = rise});
        c->AddState({.name = "Replace", .clip = seat});
        using engine::AnimatorCondition;
        // Leaves Hidden as soon as Rise is set. The step after it needs both the Replace trigger
        // and the end of the rise, and nothing leads out of Replace, so the fuse stays seated.
        c->AddTransition("Hidden", "Rise", {.conditions = {AnimatorCondition::Trigger("Rise")}});
        // The rise plays out before the drop begins.
        c->AddTransition(
            "Rise", "Replace",
            {.conditions = {AnimatorCondition::Trigger("Replace")}, .hasExitTime = true});
        return c;
    }();
    return controller;
}

// Without a clip the source is left empty. The switch and the fuse holder use it that way, because
// they have two sounds each and keep them in their component's clips.
engine::AudioSource& AddSound(GameObject& go, engine::AudioClipPtr clip = nullptr) {
    auto& source = go.AddComponent<engine::AudioSource>();
    if (clip)
        source.SetClip(std::move(clip));
    return source;
}

// The placement is local to the parent, scale included, so a part moves and scales together with
// the board it is mounted on.
GameObject& Root(GameObject& parent, std::string name, const Placement& at) {
    GameObject& go = parent.scene().CreateGameObject(std::move(name), &parent.transform());
    go.transform().SetLocalPosition(at.position);
    go.transform().SetLocalEulerAngles(at.euler);
    go.transform().SetLocalScale(at.scale);
    return go;
}

}  // namespace

// The returned struct holds pointers to the registered templates, so it is usable only while they
// exist, and the parts made from it copy those pointers. In each of the four bursts the particles
// shrink to a quarter of their size and fade to zero alpha.
HotwirePartEffects RegisterHotwirePartEffects(engine::TemplateRegistry& templates) {
    HotwirePartEffects fx;
    fx.buttonTouch = &templates.Add("ButtonTouchVFX", [](GameObject& root) {
        AddBurst(root, {.count = 14,
                        .lifetime = 0.3f,
                        .speed = 0.35f,
                        .size = 0.006f,
                        .endSize = 0.0015f,
                        .from = {1.0f, 0.9f, 0.55f, 1},
                        .to = {1.0f, 0.5f, 0.2f, 0},
                        .gravity = 0.3f,
                        .shapeRadius = 0.008f});
    });
    fx.switchZap = &templates.Add("SwitchZapVFX", [](GameObject& root) {
        AddBurst(root, {.count = 18,
                        .lifetime = 0.25f,
                        .speed = 0.6f,
                        .size = 0.005f,
                        .endSize = 0.00125f,
                        .from = {0.7f, 0.9f, 1.0f, 1},
                        .to = {0.3f, 0.5f, 1.0f, 0},
                        .gravity = 0.6f,
                        .shapeRadius = 0.008f});
    });
    // The slowest and longest of the four, with negative gravity: grey smoke that hangs and drifts
    // upwards, where the others are quick sparks that fall.
    fx.fuseRemove = &templates.Add("FuseRemoveVFX", [](GameObject& root) {
        AddBurst(root, {.count = 16,
                        .lifetime = 0.7f,
                        .speed = 0.12f,
                        .size = 0.014f,
                        .endSize = 0.0035f,
                        .from = {0.45f, 0.42f, 0.4f, 0.8f},
                        .to = {0.3f, 0.3f, 0.3f, 0},
                        .gravity = -0.05f,
                        .shapeRadius = 0.008f});
    });
    fx.fusePlace = &templates.Add("FusePlaceVFX", [](GameObject& root) {
        AddBurst(root, {.count = 20,
                        .lifetime = 0.35f,
                        .speed = 0.4f,
                        .size = 0.007f,
                        .endSize = 0.00175f,
                        .from = {1.0f, 1.0f, 0.8f, 1},
                        .to = {1.0f, 0.7f, 0.2f, 0},
                        .gravity = 0.2f,
                        .shapeRadius = 0.008f});
    });
    return fx;
}

game::HackButton& AddHackButton(GameObject& parent, std::string name, const Placement& at,
                                const HotwirePartEffects& fx, PartAccent cap) {
    engine::RenderWorld& render = RenderOf(parent);
    // The collider spans heights 0 to 0.03, enough to take in the raised cap, whose top is at
    // 0.016 + 0.0075 = 0.0235.
    GameObject& go =
        MakeTappable(Root(parent, std::move(name), at), {0.05f, 0.03f, 0.05f}, {0, 0.015f, 0});
    AddModel(go, "Housing", render.meshes.GetOrAdd("HotwireButtonHousing", ButtonHousingMesh),
             {LookMaterial(render, kHousing), LookMaterial(render, palette::kCarChrome)});
    // Placed at the height the press clip starts from, so the first press does not make the cap
    // jump.
    AddModel(go, "Cap", render.meshes.GetOrAdd("HotwireButtonCap", ButtonCapMesh),
             {LookMaterial(render, AccentLook(cap))}, {.position = {0, kCapUp, 0}});
    auto& button = go.AddComponent<game::HackButton>();
    // The animator goes on the button's root because its clips look for "Cap" as a child of the
    // animated object.
    button.animator = &go.AddComponent<engine::Animator>(ButtonController());
    button.touchVFX = fx.buttonTouch;
    button.touchSFX = &AddSound(go, SharedGameClips().buttonPress);
    return button;
}

game::SwitchToggle& AddSwitchToggle(GameObject& parent, std::string name, const Placement& at,
                                    const HotwirePartEffects& fx, bool defaultState) {
    engine::RenderWorld& render = RenderOf(parent);
    GameObject& go =
        MakeTappable(Root(parent, std::move(name), at), {0.045f, 0.05f, 0.06f}, {0, 0.022f, 0});
    AddModel(go, "Base", render.meshes.GetOrAdd("HotwireSwitchBase", SwitchBaseMesh),
             {LookMaterial(render, kHousing), LookMaterial(render, kPlastic)});
    // The pivot is at 0.014, just inside the socket, whose top is at 0.015. The starting lean of
    // 32 degrees is the first key of the Off clip.
    AddModel(go, "Lever", render.meshes.GetOrAdd("HotwireSwitchLever", SwitchLeverMesh),
             {LookMaterial(render, palette::kCarChrome), LookMaterial(render, kLedRed)},
             {.position = {0, 0.014f, 0}, .euler = {kLeverLean, 0, 0}});
    const auto led = render.meshes.GetOrAdd("HotwireLed", LedMesh);
    // The red lamp is in neither of the clips, so it keeps its size whichever way the switch
    // stands; only the green one changes.
    AddModel(go, "LedOff", led, {LookMaterial(render, kLedRed)},
             {.position = {-0.011f, 0.01f, -0.02f}});
    // Uses the same mesh as the red lamp, at the other end of the base. A scale of zero keeps it
    // dark until the On clip grows it.
    AddModel(go, "LedOn", led, {LookMaterial(render, kLedGreen)},
             {.position = {-0.011f, 0.01f, 0.02f}, .scale = {0, 0, 0}});
    auto& toggle = go.AddComponent<game::SwitchToggle>();
    // Only stored for the component. The models are built in the same pose whichever value is
    // passed.
    toggle.defaultState = defaultState;
    toggle.animator = &go.AddComponent<engine::Animator>(SwitchController());
    toggle.touchVFX = fx.switchZap;
    toggle.touchSFX = &AddSound(go);
    // Order matters to code that picks a clip by position: the flip comes first, the effect
    // second.
    toggle.clips = {SharedGameClips().switchFlip, SharedGameClips().switchEffect};
    return toggle;
}

game::Fuses& AddFuseHolder(GameObject& parent, std::string name, const Placement& at,
                           const HotwirePartEffects& fx, PartAccent fuseGlow) {
    engine::RenderWorld& render = RenderOf(parent);
    // Two levels: the base carries the placement and the holder's model, the seat below it carries
    // the component and both fuses. The function returns the component on the seat, so moving the
    // whole holder means moving the seat's parent.
    GameObject& base = Root(parent, std::move(name), at);
    AddModel(base, "Holder", render.meshes.GetOrAdd("HotwireFuseHolder", FuseHolderMesh),
             {LookMaterial(render, kPlastic), LookMaterial(render, kContact)});
    // The holder object itself stands at the seat, so the fuses rest at local zero.
    GameObject& go = Root(base, "Seat", {.position = {0, kFuseSeat, 0}});
    auto& fuses = go.AddComponent<game::Fuses>();

    // The lambda is there to pass the name on, as FuseMesh takes an argument. Old and new fuse
    // have the same shape but separate mesh entries.
    const auto burnt =
        render.meshes.GetOrAdd("HotwireFuseBurnt", [] { return FuseMesh("HotwireFuseBurnt"); });
    // The box is 0.03 by 0.03 by 0.06 around a fuse about 0.014 thick and 0.05 long, which makes
    // so small a part easier to hit.
    GameObject& old = MakeTappable(go.scene().CreateGameObject("OldFuse", &go.transform()),
                                   {0.03f, 0.03f, 0.06f}, {0, 0, 0});
    AddModel(old, "Model", burnt, {LookMaterial(render, kBurnt), LookMaterial(render, kContact)});
    auto& body = old.AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the old fuse stays in its clips and physics does not move it
    // until these flags are changed.
    body.isKinematic = true;
    body.useGravity = false;
    fuses.oldFuse = &old;

    const auto fresh =
        render.meshes.GetOrAdd("HotwireFuseNew", [] { return FuseMesh("HotwireFuseNew"); });
    GameObject& replacement = MakeTappable(go.scene().CreateGameObject("NewFuse", &go.transform()),
                                           {0.03f, 0.03f, 0.06f}, {0, 0, 0});
    AddModel(replacement, "Model", fresh,
             {LookMaterial(render, AccentLook(fuseGlow)), LookMaterial(render, kContact)});
    // The new fuse sits in the same spot as the old one with a collider of the same size.
    // Switching it off keeps it from catching taps, even once the object is active, until the
    // collider is enabled.
    replacement.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    // Sits on the fuse itself, which is why the clips of this controller use the empty path.
    fuses.newFuseAnimator = &replacement.AddComponent<engine::Animator>(NewFuseController());
    // Done after the collider, model and animator are attached, so the fuse is complete by the
    // time it is activated.
    replacement.SetActive(false);
    fuses.newFuse = &replacement;

    fuses.fuseRemoveVFX = fx.fuseRemove;
    fuses.fusePlaceVFX = fx.fusePlace;
    fuses.fuseSFX = &AddSound(go);
    // Removal first, seating second, matching the order in which the two sounds are needed.
    fuses.clips = {SharedGameClips().fuseRemove, SharedGameClips().fuseSeat};
    return fuses;
}

}  // namespace content
