#include "content/tools/PhoneTool.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/audio/GameClips.h"
#include "content/models/Effects.h"
#include "content/models/ModelKit.h"
#include "content/screens/ScreenKit.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/heist/PlayerController.h"
#include "game/heist/ToolsHolder.h"
#include "game/puzzles/CircleHackController.h"
#include "game/puzzles/CircleHackView.h"
#include "game/puzzles/HackingPhone.h"
#include "game/puzzles/SliderHackController.h"
#include "game/puzzles/SliderHackMinigameConfig.h"
#include "game/puzzles/SliderHackView.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using namespace screenkit;

// The handset: 7.5 × 15 cm, its display 6.4 × 13 cm, held 14 cm before the eye (the hand
// itself rests 7 cm out), past the street view's near clip plane at 10 cm.
constexpr float kBodyWidth = 0.075f;
constexpr float kBodyHeight = 0.15f;
constexpr float kBodyDepth = 0.009f;
constexpr float kDisplayWidth = 0.064f;
constexpr float kDisplayHeight = 0.13f;
constexpr float kHoldDistance = 0.07f;  // beyond the hand's rest
// The screens' layout, in canvas units, in the display's proportions.
constexpr float kScreenWidth = 600;
// 600 * 0.13 / 0.064 = 1218.75, so one canvas unit covers the same length both ways and circles
// stay round on the handset.
constexpr float kScreenHeight = kScreenWidth * kDisplayHeight / kDisplayWidth;

// Screen colours: a dark terminal with a hacker's green and a warning red.
constexpr Color kScreenBack{0.03f, 0.05f, 0.09f, 1};
constexpr Color kScreenSuccess{0.05f, 0.36f, 0.2f, 1};
constexpr Color kHackGreen{0.25f, 1.0f, 0.55f, 1};
constexpr Color kBarBack{0.12f, 0.16f, 0.26f, 1};
constexpr Color kPipOff{0.36f, 0.42f, 0.58f, 1};
// The screens' small print: light enough to read on the dark screen and on the green one.
constexpr Color kHintText{0.78f, 0.82f, 0.93f, 1};
constexpr Color kRingIdle{0.42f, 0.48f, 0.66f, 1};
constexpr Color kRingTint{0.55f, 0.95f, 1.0f, 1};
constexpr Color kPadlock{1.0f, 0.78f, 0.25f, 1};

// Rings of the padlock, outermost first, and where the key stands. The missions play two- and
// three-ring hacks: on four rings both bring the key home with four steps (three rings would
// need three steps for one and four for the other). The outer ring never turns: it is the
// lock's housing.
constexpr int kRingCount = 4;
constexpr float kRingSizes[kRingCount] = {540, 420, 300, 180};
constexpr float kRingThickness = 48;
constexpr float kRingCentreY = -140;
constexpr float kKeyLength = 170;
constexpr float kKeyStart = 315;
// The key's centre at each step: its bit just above the first ring still to turn, through the
// upright ones; the last step puts it into the lock.
const std::vector<float> kKeyPositions = {161, 101, 41, -15};

constexpr float kShackleLift = 46;
// Matches the last key in PadlockOpen, the end of the shackle's tilt at 0.6 s; a shorter clip
// would cut the tilt off.
constexpr float kUnlockedLength = 0.6f;
constexpr float kSparkSeconds = 0.5f;
// Used by the clip and by both spark builders, so each track from Spark0 to Spark7 has an object
// to move.
constexpr int kSparkCount = 8;

engine::Mesh PhoneMesh() {
    // Slots are body, display and buttons, in the order BuildHackingPhone lists the materials. The
    // display box is centred half its 1 mm thickness in front of the body, so its back touches the
    // face and its front stands 1 mm out. The buttons use the same half-thickness offset at the
    // sides.
    SlotMeshBuilder m(3);
    AddBox(m[0], {0, 0, 0}, {kBodyWidth, kBodyHeight, kBodyDepth});
    // The display sits just proud of the face that looks at the eye (-z).
    AddBox(m[1], {0, 0.002f, -kBodyDepth / 2 - 0.0005f}, {kDisplayWidth, kDisplayHeight, 0.001f});
    // The side buttons.
    AddBox(m[2], {kBodyWidth / 2 + 0.0004f, 0.03f, 0}, {0.0008f, 0.018f, 0.004f});
    AddBox(m[2], {-kBodyWidth / 2 - 0.0004f, 0.035f, 0}, {0.0008f, 0.01f, 0.004f});
    AddBox(m[2], {-kBodyWidth / 2 - 0.0004f, 0.02f, 0}, {0.0008f, 0.01f, 0.004f});
    return m.Build("HackingPhone");
}

// Registers a ring whose hole is innerRatio of its outer size and returns the registry's entry.
// The object passed in only serves to reach the engine. The ratio belongs to the named sprite, so
// every ratio used here has a name of its own.
const engine::Sprite* RingSprite(GameObject& any, const char* name, float innerRatio) {
    engine::Sprite s{name, engine::SpriteShape::Ring};
    s.innerRatio = innerRatio;
    return &any.scene().engine().ui.sprites.Add(s);
}

// Sparks that fly out of a pip and fade; the object stays, spent, under the pip.
engine::AnimatorControllerPtr SparkBurst() {
    // Built on the first call and then shared by the pip sparks and the ring screen's burst, which
    // is why both must name their children alike.
    static const engine::AnimatorControllerPtr controller = [] {
        auto burst = std::make_shared<engine::AnimationClip>("SliderSpark", kSparkSeconds);
        for (int i = 0; i < kSparkCount; ++i) {
            // Directions are spread evenly, 45 degrees apart: spark 2 gets a quarter turn and ends
            // at about (0, 110).
            const float a = 6.2831853f * static_cast<float>(i) / kSparkCount;
            const std::string path = "Spark" + std::to_string(i);
            burst->AddPositionTrack(
                path,
                {{0, Vector3(0)}, {kSparkSeconds, {std::cos(a) * 110, std::sin(a) * 110, 0}}});
            // Shrinking to zero is what makes the spark vanish; no colour track is needed.
            burst->AddScaleTrack(path, {{0, Vector3(1.2f)}, {kSparkSeconds, Vector3(0)}});
        }
        auto c = std::make_shared<engine::AnimatorController>("SliderSpark");
        c->AddState({.name = "Burst", .clip = burst});
        return c;
    }();
    return controller;
}

void BuildSparkVFX(GameObject& root) {
    auto& rt = root.AddComponent<engine::RectTransform>();
    rt.sizeDelta = {0, 0};
    const engine::Sprite* star = Builtin(root, "star");
    for (int i = 0; i < kSparkCount; ++i) {
        GameObject& spark = Ui(root, ("Spark" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {34, 34});
        Paint(spark, star, kHackGreen);
        // Zero scale keeps the sparks unseen until the clip drives them, and matches the size at
        // which they end.
        spark.transform().SetLocalScale(Vector3(0));
    }
    root.AddComponent<engine::Animator>(SparkBurst());
}

// The padlock's shackle rises out of its body and the lock jumps once.
engine::AnimatorControllerPtr PadlockController() {
    static const engine::AnimatorControllerPtr controller = [] {
        auto open = std::make_shared<engine::AnimationClip>("PadlockOpen", kUnlockedLength);
        open->AddPositionTrack("Shackle", {{0, {0, 60, 0}}, {0.3f, {0, 60 + kShackleLift, 0}}},
                               engine::KeyInterpolation::Smooth);
        // The middle key holds the shackle upright until it has finished rising at 0.3 s; without
        // it the tilt would begin at once, while the shackle is still inside the body.
        open->AddEulerTrack("Shackle", {{0, Vector3(0)}, {0.3f, Vector3(0)}, {0.6f, {0, 0, 20}}},
                            engine::KeyInterpolation::Smooth);
        // The empty path is the object that carries the Animator, so shackle and body swell
        // together to 1.25 and settle back by 0.4 s.
        open->AddScaleTrack("", {{0, Vector3(1)}, {0.15f, Vector3(1.25f)}, {0.4f, Vector3(1)}},
                            engine::KeyInterpolation::Smooth);
        auto c = std::make_shared<engine::AnimatorController>("Padlock");
        c->AddTrigger("Unlocked");
        // Has no clip, so the pose is the one Padlock lays out. The clip's first keys repeat that
        // pose, and the opening starts without a jump.
        c->AddState({.name = "Locked", .length = 1, .loop = true});
        // No transition leads out of this state, so the lock rests here once the trigger has
        // fired.
        c->AddState({.name = "Unlocked", .writeDefaults = false, .clip = open});
        c->AddTransition("Locked", "Unlocked",
                         {.conditions = {engine::AnimatorCondition::Trigger("Unlocked")}});
        return c;
    }();
    return controller;
}

GameObject& Padlock(GameObject& parent, Vector2 at) {
    GameObject& lock = Ui(parent, "Padlock", {0.5f, 0.5f}, {200, 200}, at);
    // Must stay at y 60, where the clip's position track starts. The ring reaches down to 60 - 65
    // = -5, behind the body whose top is at 35; raised by 46 its lower edge stands at 41, just
    // clear of the body.
    GameObject& shackle = Ui(lock, "Shackle", {0.5f, 0.5f}, {130, 130}, {0, 60});
    Paint(shackle, RingSprite(parent, "phone_shackle", 0.7f), kPadlock);
    GameObject& body = Ui(lock, "Body", {0.5f, 0.5f}, {180, 130}, {0, -30});
    Paint(body, Rounded(parent, "phone_padlock", 24), kPadlock);
    Paint(Ui(body, "Keyhole", {0.5f, 0.5f}, {30, 30}, {0, 10}), Builtin(parent, "circle"),
          kScreenBack);
    Paint(Ui(body, "Slot", {0.5f, 0.5f}, {12, 40}, {0, -14}), Builtin(parent, "rect"), kScreenBack);
    return lock;
}

game::SliderHackView& BuildSliderScreen(GameObject& display, game::SliderHackController& hack) {
    GameObject& screen = Stretch(display, "SliderScreen");
    auto& view = screen.AddComponent<game::SliderHackView>();
    hack.view = &view;
    const engine::Sprite* back = Rounded(display, "phone_screen", 40);
    view.normalBackground = &Paint(Stretch(screen, "NormalBackground"), back, kScreenBack);
    GameObject& success = Stretch(screen, "SuccessBackground");
    view.successBackground = &Paint(success, back, kScreenSuccess);
    success.SetActive(false);

    Label(Ui(screen, "Title", {0.5f, 1}, {520, 80}, {0, -90}), "LOCK BYPASS", 52, kHackGreen);
    GameObject& lock = Padlock(screen, {0, 230});
    view.lockAnims = &lock.AddComponent<engine::Animator>(PadlockController());

    // One pip per round; a won round fills it and shows its tick.
    const engine::Sprite* pipRing = RingSprite(display, "phone_pip", 0.72f);
    hack.unlockedIcon = Builtin(display, "circle");
    for (int i = 0; i < game::SliderHackController::kTotalRounds; ++i) {
        GameObject& pip = Ui(screen, ("Point" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {96, 96},
                             {static_cast<float>(i - 1) * 150, -60});
        auto& image = Paint(pip, pipRing, kPipOff);
        GameObject& tick = Ui(pip, "Won", {0.5f, 0.5f}, {60, 60});
        Paint(tick, Builtin(display, "check"), kScreenBack);
        tick.SetActive(false);
        view.progressPoints.push_back(&image);
    }

    // The bar: its zone stretched between two anchors, the handle riding on top.
    GameObject& bar = Ui(screen, "TimingBar", {0.5f, 0.5f}, {500, 90}, {0, -330});
    Paint(bar, Rounded(display, "phone_bar", 20), kBarBack);
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.draggable = false;
    slider.SetInteractable(false);
    slider.disabledColor = {1, 1, 1, 1};
    GameObject& zone = bar.scene().CreateGameObject("WinZone", &bar.transform());
    auto& zoneRect = zone.AddComponent<engine::RectTransform>();
    zoneRect.anchorMin = {0.4f, 0};
    zoneRect.anchorMax = {0.6f, 1};
    zoneRect.sizeDelta = {0, 0};
    auto& zoneImage = Paint(zone, Builtin(display, "rect"), {1, 1, 1, 1});
    // The zone's colour fades to clear white between rounds; its green is the tint.
    zoneImage.SetTint(kHackGreen);
    view.winZone = &zoneImage;
    GameObject& handle = Ui(bar, "Handle", {0, 0.5f}, {22, 130});
    Paint(handle, Rounded(display, "phone_handle", 8), {1, 1, 1, 1});
    slider.handleRect = handle.GetComponent<engine::RectTransform>();
    view.timingBar = &slider;
    // Under the bar, so it goes with it once the lock is open.
    Label(Ui(bar, "Hint", {0.5f, 0}, {560, 120}, {0, -75}), "TAP WHEN THE LINE IS ON GREEN", 46,
          kHintText);

    screen.SetActive(false);
    return view;
}

// Sparkles round the open padlock, switched on when the key is home.
GameObject& RingSuccessVFX(GameObject& screen) {
    // A point without size at the rings' centre. The sparks travel 110 units from it, which ends
    // inside the inner ring's outer radius of 130.
    GameObject& vfx = Ui(screen, "SuccessVFX", {0.5f, 0.5f}, {0, 0}, {0, kRingCentreY});
    const engine::Sprite* star = Builtin(screen, "star");
    for (int i = 0; i < kSparkCount; ++i) {
        GameObject& spark = Ui(vfx, ("Spark" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {44, 44});
        Paint(spark, star, kHackGreen);
        spark.transform().SetLocalScale(Vector3(0));
    }
    vfx.AddComponent<engine::Animator>(SparkBurst());
    vfx.SetActive(false);
    return vfx;
}

game::CircleHackView& BuildRingScreen(GameObject& display, game::CircleHackController& hack) {
    GameObject& screen = Stretch(display, "RingScreen");
    auto& view = screen.AddComponent<game::CircleHackView>();
    hack.view = &view;
    view.background =
        &Paint(Stretch(screen, "Background"), Rounded(display, "phone_screen", 40), kScreenBack);
    Label(Ui(screen, "Title", {0.5f, 1}, {520, 80}, {0, -90}), "IGNITION CRACK", 52, kHackGreen);

    // Each ring has a gap at its top; turned upright, the gaps line up under the key.
    for (int i = 0; i < kRingCount; ++i) {
        const float size = kRingSizes[i];
        const float thickness = kRingThickness;
        GameObject& ring = Ui(screen, ("Ring" + std::to_string(i)).c_str(), {0.5f, 0.5f},
                              {size, size}, {0, kRingCentreY});
        const std::string sprite = "phone_ring" + std::to_string(i);
        auto& image =
            Paint(ring, RingSprite(display, sprite.c_str(), 1 - 2 * thickness / size), kRingIdle);
        image.SetTint(kRingTint);
        Paint(Ui(ring, "Gap", {0.5f, 1}, {44, thickness + 8}, {0, 4}, {0.5f, 1}),
              Builtin(display, "rect"), kScreenBack);
        view.rings.push_back(&image);
    }
    GameObject& lock = Ui(screen, "Lock", {0.5f, 0.5f}, {72, 72}, {0, kRingCentreY});
    view.lockImage = &Paint(lock, Builtin(display, "lock"), kPadlock);
    hack.unlockedSprite = Builtin(display, "check");

    // The key, bit down, above the gaps.
    GameObject& key = Ui(screen, "Key", {0.5f, 0.5f}, {30, kKeyLength}, {0, kKeyStart});
    view.key = &Paint(key, Rounded(display, "phone_key", 10), kPadlock);
    Paint(Ui(key, "Bow", {0.5f, 1}, {80, 80}, {0, 40}, {0.5f, 1}),
          RingSprite(display, "phone_key_bow", 0.45f), kPadlock);
    hack.keyPositions = kKeyPositions;

    GameObject& unlocked = Ui(screen, "UnlockText", {0.5f, 0}, {540, 90}, {0, 150});
    view.unlockText = &Label(unlocked, "UNLOCKED", 64, kWhite);
    unlocked.SetActive(false);
    hack.successVFX = &RingSuccessVFX(screen);
    hack.successColor = kScreenSuccess;
    Label(Ui(screen, "Hint", {0.5f, 0}, {560, 120}, {0, 70}), "TURN EACH RING UPRIGHT", 46,
          kHintText);

    screen.SetActive(false);
    return view;
}

}  // namespace

game::RingHackPhone PhoneRingHack() {
    return {kRingCount, static_cast<int>(kKeyPositions.size())};
}

// Each entry is a sweep time followed by the zone's two edges as fractions of the bar. Zones are
// 0.24 wide on easy, 0.18 on medium and 0.12 on hard. The table is static, so the pointer kept by
// the slider controller stays valid.
const game::SliderHackMinigameConfig& SliderHackRounds() {
    // Harder rounds sweep faster over narrower zones; each table mixes zones across the bar.
    static const game::SliderHackMinigameConfig rounds{
        .easy = {{1.6f, 0.40f, 0.64f}, {1.5f, 0.62f, 0.86f}, {1.7f, 0.16f, 0.40f}},
        .medium = {{1.2f, 0.44f, 0.62f}, {1.1f, 0.66f, 0.84f}, {1.25f, 0.18f, 0.36f}},
        .hard = {{0.85f, 0.46f, 0.58f}, {0.8f, 0.70f, 0.82f}, {0.9f, 0.20f, 0.32f}},
    };
    return rounds;
}

game::HackingPhone& BuildHackingPhone(engine::Transform& hand) {
    engine::Scene& scene = hand.scene();
    engine::Engine& engine = scene.engine();
    engine::RenderWorld& render = engine.render;
    const GameClips& clips = SharedGameClips();

    GameObject& tool = scene.CreateGameObject("HackingPhone", &hand);
    auto& phone = tool.AddComponent<game::HackingPhone>();
    phone.type = game::ToolType::HackingTool;
    phone.canLerpBack = false;
    phone.distanceFromCam = kHoldDistance;

    GameObject& model = AddModel(
        tool, "Model", render.meshes.GetOrAdd("HackingPhone", [] { return PhoneMesh(); }),
        {LookMaterial(render, palette::kMetalDark), LookMaterial(render, palette::kCarGlass),
         LookMaterial(render, palette::kCarTrim)},
        {{0, 0, kHoldDistance}});
    // Lies on the front surface of the display box, 1 mm before the body's face and at the same 2
    // mm rise, so it marks the centre of the visible glass.
    GameObject& displayPoint = AddGroup(model, "Display", {{0, 0.002f, -kBodyDepth / 2 - 0.001f}});
    phone.display = &displayPoint.transform();
    phone.displayWidth = kDisplayWidth;

    // The screens: an overlay canvas of the phone's own, its display rectangle kept over the
    // model by the phone.
    GameObject& canvasObject = scene.CreateGameObject("PhoneCanvas", &tool.transform());
    canvasObject.AddComponent<engine::Canvas>().sortingOrder = 1;
    GameObject& display =
        Ui(canvasObject, "DisplayRect", {0.5f, 0.5f}, {kScreenWidth, kScreenHeight});
    phone.screenRoot = display.GetComponent<engine::RectTransform>();
    // The same edge that displayWidth gives in metres, here in canvas units; the two must change
    // together.
    phone.screenWidth = kScreenWidth;

    // The controller sits on a parent of the screen, so it remains active while its screen is
    // switched off. The ring hack below is arranged the same way.
    GameObject& sliderObject = Stretch(display, "SliderHack");
    auto& slider = sliderObject.AddComponent<game::SliderHackController>();
    slider.config = &SliderHackRounds();
    slider.successVFX = &SharedTemplate(engine.templates, "SliderHackSuccessVFX", BuildSparkVFX);
    auto& sliderAudio = sliderObject.AddComponent<engine::AudioSource>();
    slider.audioSource = &sliderAudio;
    // The clips are matched by position, so their order matters here and in the ring's list.
    slider.clips = {clips.sliderHit, clips.sliderMiss, clips.sliderUnlock, clips.sliderFinalClick};
    BuildSliderScreen(display, slider);
    phone.sliderHackController = &slider;

    GameObject& ringObject = Stretch(display, "RingHack");
    auto& ring = ringObject.AddComponent<game::CircleHackController>();
    auto& ringAudio = ringObject.AddComponent<engine::AudioSource>();
    ring.audioSource = &ringAudio;
    ring.clips = {clips.dialTick, clips.ringClick, clips.ringUnlock};
    BuildRingScreen(display, ring);
    phone.circleHackController = &ring;

    // Done last, on the root, so model, canvas and both hacks are hidden together however their
    // own active flags stand.
    tool.SetActive(false);
    return phone;
}

// The holder keeps a plain pointer, so the phone has to live as long as its entry in the list.
game::HackingPhone& AddHackingPhone(game::ToolsHolder& holder) {
    game::HackingPhone& phone = BuildHackingPhone(holder.transform());
    holder.equipments.push_back(&phone);
    // The finger's ray looks through the hand.
    auto setLayer = [](auto& self, GameObject& go) -> void {
        go.SetLayer(game::PlayerController::kToolsLayer);
        for (const auto& child : go.children())
            self(self, *child);
    };
    // Run on the finished tree, since it reaches only children that already exist. The lambda
    // takes itself as an argument in order to recurse, and its stated void return type is needed
    // because the inner call comes before a type could be deduced.
    setLayer(setLayer, phone.gameObject());
    return phone;
}

}  // namespace content
