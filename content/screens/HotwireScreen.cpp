/*
 * Builds the alarm overlay of the hotwire puzzle and the animations that drive it.
 * BuildHotwireScreen first registers three object templates with the engine, then creates the
 * overlay, looks the templates up again for the view, and fills the view's pointers to the
 * countdown, timeline and penalty parts. The templates and sprites live in the engine's registries
 * and are shared by later builds of the scene, while the overlay belongs to the scene it is built
 * in. Animation tracks find their targets by child name, so the names used in the builders and in
 * the clips must agree.
 */
#include "content/screens/HotwireScreen.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Math.h"
#include "engine/base/Types.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/hotwire/HotwireController.h"
#include "game/hotwire/HotwireView.h"
#include "game/hotwire/StepView.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Each name is used twice, to register a template and to look it up for the view. The slot's name
// also serves as the mark that registration has already been done.
constexpr const char* kSlotTemplate = "HotwireStepSlot";
constexpr const char* kStepTemplate = "HotwireStepView";
constexpr const char* kNumberTemplate = "HotwireFallingNumber";

// The overlay's colours: alarm red over the night blues of the interface.
constexpr Color kAlarmRed{0.93f, 0.16f, 0.18f, 1};
// An alarm-red band along the screen's edges: the puzzle in the middle keeps its light.
constexpr Color kVignetteRed{0.78f, 0.04f, 0.06f, 0.72f};
constexpr float kVignetteClear = 0.76f;  // share of the way to an edge left untouched
constexpr Color kPanel{0.05f, 0.07f, 0.14f, 0.78f};
constexpr Color kTile{0.15f, 0.19f, 0.3f, 1};
constexpr Color kSocket{0.02f, 0.03f, 0.07f, 0.55f};
constexpr Color kIconInk{0.92f, 0.95f, 1.0f, 1};
constexpr Color kSelectedGlow{1.0f, 0.78f, 0.22f, 1};
constexpr Color kCorrect{0.2f, 0.82f, 0.42f, 1};
constexpr Color kMask{0.3f, 0.34f, 0.45f, 1};

// Makes a child that has a size but no placement of its own. Callers place it with Anchor, or pass
// a zero size and stretch it to the parent; the rest stay at the default placement.
GameObject& UiObject(GameObject& parent, const char* name, Vector2 size) {
    GameObject& go = parent.scene().CreateGameObject(name, &parent.transform());
    go.AddComponent<engine::RectTransform>().sizeDelta = size;
    return go;
}

// Looks the sprite up by its registered name. Callers that need a special variant, the step glow
// and the vignette, pass a stock name and replace the sprite on the returned image.
engine::Image& AddImage(GameObject& go, const char* sprite, Color color) {
    auto& image = go.AddComponent<engine::Image>();
    image.sprite = go.scene().engine().ui.sprites.Find(sprite);
    image.color = color;
    // The overlay sits over the car's insides: touches must reach the puzzles below it.
    image.raycastTarget = false;
    return image;
}

// Bold and kept on one line: without wrapping, a text wider than its box is not broken into a
// second row.
engine::Text& AddLabel(GameObject& go, const char* text, float size, Color color) {
    auto& label = go.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.fontStyle = engine::FontStyle::Bold;
    label.color = color;
    label.wrap = false;
    label.raycastTarget = false;
    return label;
}

// Pins the object to one point of its parent. With both anchors equal, sizeDelta is the real size
// and does not follow the parent's. The anchors are set first because the position is measured
// from them. The object must already have a RectTransform, as those from UiObject do.
void Anchor(GameObject& go, Vector2 anchor, Vector2 position) {
    auto* rt = engine::RectTransform::Of(go);
    rt->anchorMin = anchor;
    rt->anchorMax = anchor;
    rt->SetAnchoredPosition(position);
}

// Scales in the plane only and leaves z at 1; Uniform(0) makes a part vanish without switching it
// off.
Vector3 Uniform(float s) {
    return {s, s, 1};
}

// Idle until selected; selecting pops the tile and lights a ring round it.
engine::AnimatorControllerPtr StepAnimator() {
    // One key per track is enough to hold a pose: the tile at its normal size and the glow shrunk
    // to nothing.
    auto idle = std::make_shared<engine::AnimationClip>("StepIdle", 0.1f);
    idle->AddScaleTrack("", {{0, Uniform(1)}}).AddScaleTrack("Glow", {{0, Uniform(0)}});
    auto selected = std::make_shared<engine::AnimationClip>("StepSelected", 0.18f);
    // The tile jumps to 1.16 and rests at 1.08, so a selected step stays slightly larger than its
    // neighbours.
    selected->AddScaleTrack("", {{0, Uniform(1)}, {0.09f, Uniform(1.16f)}, {0.18f, Uniform(1.08f)}})
        .AddScaleTrack("Glow", {{0, Uniform(0.6f)}, {0.12f, Uniform(1)}});
    auto unselected = std::make_shared<engine::AnimationClip>("StepUnselected", 0.12f);
    // Starts from 1.08 and a full glow, the pose StepSelected ends in, so a finished selection is
    // undone without a jump.
    unselected->AddScaleTrack("", {{0, Uniform(1.08f)}, {0.12f, Uniform(1)}})
        .AddScaleTrack("Glow", {{0, Uniform(1)}, {0.12f, Uniform(0)}});
    auto controller = std::make_shared<engine::AnimatorController>("HotwireStep");
    controller->AddState({.name = "Idle", .clip = idle});
    // These names come from StepView, so that class and the controller cannot drift apart. No
    // transitions join the states; a change has to be asked for by state name.
    controller->AddState({.name = game::StepView::kSelectedState, .clip = selected});
    controller->AddState({.name = game::StepView::kUnselectedState, .clip = unselected});
    return controller;
}

// Off pushes the red out past the screen edges; on draws it in, then it breathes. It never
// shrinks below the screen, or its outer edge would show as a line.
engine::AnimatorControllerPtr VignetteAnimator() {
    // At 1.8 the clear share of 0.76 reaches 0.76 * 1.8 = 1.37 times the way to an edge, so the
    // red starts beyond it.
    auto off = std::make_shared<engine::AnimationClip>("VignetteOff", 0.1f);
    off->AddScaleTrack("", {{0, Uniform(1.8f)}});
    auto in = std::make_shared<engine::AnimationClip>("VignetteIn", 0.6f);
    in->AddScaleTrack("", {{0, Uniform(1.8f)}, {0.6f, Uniform(1)}},
                      engine::KeyInterpolation::Smooth);
    auto pulse = std::make_shared<engine::AnimationClip>("VignettePulse", 1.6f);
    // Begins and ends at 1, where VignetteIn stops, so neither the hand-over nor the loop jumps.
    // At the 1.08 peak the clear part widens from 0.76 to about 0.82 of the way to the edge.
    pulse->AddScaleTrack("", {{0, Uniform(1)}, {0.8f, Uniform(1.08f)}, {1.6f, Uniform(1)}},
                         engine::KeyInterpolation::Smooth);
    auto controller = std::make_shared<engine::AnimatorController>("HotwireVignette");
    controller->AddTrigger("VignetteOn");
    controller->AddState({.name = "Off", .clip = off});
    controller->AddState({.name = "On", .clip = in});
    controller->AddState({.name = "Pulse", .loop = true, .clip = pulse});
    // The trigger starts a one-way path: Off to On, then to Pulse when the first clip has played
    // through. No transition leads back to Off.
    controller->AddTransition("Off", "On",
                              {.conditions = {engine::AnimatorCondition::Trigger("VignetteOn")}});
    controller->AddTransition("On", "Pulse", {.hasExitTime = true, .exitTime = 1});
    return controller;
}

// The countdown's red dot beats with the alarm.
engine::AnimatorControllerPtr AlarmDotAnimator() {
    auto beat = std::make_shared<engine::AnimationClip>("AlarmDotBeat", 0.8f);
    beat->AddScaleTrack("", {{0, Uniform(1)}, {0.4f, Uniform(1.4f)}, {0.8f, Uniform(1)}},
                        engine::KeyInterpolation::Smooth);
    auto controller = std::make_shared<engine::AnimatorController>("HotwireAlarmDot");
    controller->AddState({.name = "Beat", .loop = true, .clip = beat});
    return controller;
}

// A penalty number drops from under the countdown, shrinking as it goes.
engine::AnimatorControllerPtr FallingNumberAnimator() {
    // The track writes the number's own local position, starting at zero, so an offset set on the
    // number itself would be overwritten. Where it falls from has to come from its parent.
    auto fall = std::make_shared<engine::AnimationClip>("PenaltyFall", 1.8f);
    // A short drop: it stays above the engine-started banner's place.
    fall->AddPositionTrack("", {{0, {0, 0, 0}}, {1.8f, {0, -190, 0}}})
        .AddScaleTrack("", {{0, Uniform(0.6f)}, {0.15f, Uniform(1.3f)}, {1.8f, Uniform(0.8f)}});
    auto controller = std::make_shared<engine::AnimatorController>("HotwireFallingNumber");
    controller->AddState({.name = "Fall", .clip = fall});
    return controller;
}

// Adds the three templates in one pass, so finding the slot means the others are there too. Each
// template is a function that fills in a given root object. The animator controllers are captured
// once and shared by every object built from the template.
void RegisterTemplates(engine::TemplateRegistry& templates, engine::SpriteRegistry& sprites) {
    // The game scene is built again for every load; its templates stay registered.
    if (templates.Find(kSlotTemplate))
        return;
    // The socket is 136 wide and a step tile 124, which leaves a rim of 6 on each side when the
    // tile is centred in it.
    templates.Add(kSlotTemplate, [](GameObject& root) {
        root.AddComponent<engine::RectTransform>().sizeDelta = {136, 136};
        AddImage(root, "rounded_rect", kSocket);
    });
    // Works on a copy with its own name, so the stock ring keeps its shape for other users. The
    // step template captures a pointer to the stored copy, so that entry must stay in the registry
    // as long as the template does.
    engine::Sprite ring = *sprites.Find("ring");
    ring.name = "hotwire_step_glow";
    ring.innerRatio = 0.86f;
    ring.thickness = 0.07f;
    const engine::Sprite* glow = &sprites.Add(ring);
    // The children are made from back to front: glow, tile, icon, cover, then the check mark over
    // them all. StepAnimator scales the root and the child called Glow.
    templates.Add(kStepTemplate, [controller = StepAnimator(), glow](GameObject& root) {
        root.AddComponent<engine::RectTransform>().sizeDelta = {124, 124};
        auto& step = root.AddComponent<game::StepView>();
        step.animator = &root.AddComponent<engine::Animator>(controller);
        // At 150 against the tile's 124, the ring shows 13 units beyond each side.
        AddImage(UiObject(root, "Glow", {150, 150}), "ring", kSelectedGlow).sprite = glow;
        AddImage(UiObject(root, "Tile", {124, 124}), "rounded_rect", kTile);
        step.icon = &AddImage(UiObject(root, "Icon", {92, 92}), "step_button", kIconInk);
        GameObject& mask = UiObject(root, "HiddenMask", {124, 124});
        AddImage(mask, "rounded_rect", kMask);
        AddLabel(UiObject(mask, "Mark", {124, 124}), "?", 72, kIconInk);
        // Icons show what they are from the start; the cover is there for boxes that want it.
        mask.SetActive(false);
        step.hiddenMask = &mask;
        GameObject& highlight = UiObject(root, "Highlight", {46, 46});
        Anchor(highlight, {1, 1}, {-6, -6});
        AddImage(highlight, "circle", kCorrect);
        AddImage(UiObject(highlight, "Check", {30, 30}), "check", kIconInk);
        highlight.SetActive(false);
        step.highlight = &highlight;
    });
    // The animator sits on the root, so the pill and the number on it fall and shrink together.
    templates.Add(kNumberTemplate, [controller = FallingNumberAnimator()](GameObject& root) {
        root.AddComponent<engine::RectTransform>().sizeDelta = {240, 120};
        root.AddComponent<engine::Animator>(controller);
        // On a dark pill, in a light red: it falls over the box's grey and the car's paint.
        AddImage(UiObject(root, "Back", {170, 116}), "pill", {0.05f, 0.06f, 0.1f, 0.88f});
        AddLabel(UiObject(root, "Value", {240, 120}), "-0", 96, {1.0f, 0.36f, 0.34f, 1});
    });
}

// Fills the overlay with the red border and gives the view its animator. It is built before the
// other parts, so the clock and timeline draw over it.
void BuildVignette(GameObject& overlay, game::HotwireView& view, engine::AnimatorControllerPtr c) {
    GameObject& vignette = UiObject(overlay, "Vignette", {0, 0});
    engine::RectTransform::Of(vignette)->StretchToParent();
    view.vignetteAnimator = &vignette.AddComponent<engine::Animator>(std::move(c));
    // One soft falloff: the middle stays clear for the puzzle, red deepens towards the edges.
    engine::Sprite sprite = *overlay.scene().engine().ui.sprites.Find("vignette");
    // The copy gets its own name and clear share; the stock vignette is left as it was.
    sprite.name = "hotwire_vignette";
    sprite.innerRatio = kVignetteClear;
    AddImage(vignette, "vignette", kVignetteRed).sprite =
        &overlay.scene().engine().ui.sprites.Add(sprite);
}

}  // namespace

void BuildHotwireScreen(GameObject& canvas, game::HotwireController& controller) {
    engine::Engine& engine = canvas.scene().engine();
    // Must come before the lookups below, which would otherwise find no templates on the first
    // build.
    RegisterTemplates(engine.templates, engine.ui.sprites);

    GameObject& overlay = UiObject(canvas, "HotwireView", {0, 0});
    engine::RectTransform::Of(overlay)->StretchToParent();
    auto& group = overlay.AddComponent<engine::CanvasGroup>();
    // Applies to the whole group, so objects added under the overlay later let touches through as
    // well.
    group.blocksRaycasts = false;
    auto& view = overlay.AddComponent<game::HotwireView>();
    view.stepSlotPrefab = engine.templates.Find(kSlotTemplate);
    view.stepViewPrefab = engine.templates.Find(kStepTemplate);
    view.fallingNumberPrefab = engine.templates.Find(kNumberTemplate);
    // Up and back down across the swap: the mover clears the icons it passes.
    view.swapAnimCurve = [](float t) { return std::sin(3.14159265f * engine::math::Clamp01(t)); };
    view.slotSpacing = 150;

    BuildVignette(overlay, view, VignetteAnimator());

    GameObject& clock = UiObject(overlay, "CountDownPanel", {330, 130});
    Anchor(clock, {0.5f, 1}, {0, -150});
    AddImage(clock, "pill", kPanel);
    GameObject& bell = UiObject(clock, "AlarmDot", {34, 34});
    Anchor(bell, {0, 0.5f}, {48, 0});
    AddImage(bell, "circle", kAlarmRed);
    bell.AddComponent<engine::Animator>(AlarmDotAnimator());
    // Shifted 22 to the right of the centre to leave room for the dot at the left end.
    GameObject& label = UiObject(clock, "CountDown", {240, 110});
    Anchor(label, {0.5f, 0.5f}, {22, 0});
    view.countDown = &AddLabel(label, "", 84, Color{1, 1, 1, 1});
    view.countDownPanel = &clock;

    // Has no image: it only marks the place for the penalty numbers, and has the same size as
    // their template.
    GameObject& spawn = UiObject(overlay, "FallingNumbers", {240, 120});
    Anchor(spawn, {0.5f, 1}, {0, -300});
    view.fallingNumSpawnPoint = engine::RectTransform::Of(spawn);

    GameObject& panel = UiObject(overlay, "TimelinePanel", {900, 190});
    Anchor(panel, {0.5f, 0}, {0, 300});
    AddImage(panel, "rounded_rect", kPanel);
    view.panelAnchor = &panel;
    // Same size and place as the panel but a sibling of it, so the backing can be hidden without
    // hiding the steps. Being made later, the row draws above it.
    GameObject& row = UiObject(overlay, "Timeline", {900, 190});
    Anchor(row, {0.5f, 0}, {0, 300});
    view.timelineParent = &row.transform();

    controller.view = &view;
    // Hidden only after everything is wired, so the controller already holds a complete view.
    overlay.SetActive(false);
}

}  // namespace content
