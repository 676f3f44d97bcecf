#include "content/screens/FadeScreen.h"

#include <memory>

#include "content/screens/ScreenKit.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ColorTarget.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/flow/GameManager.h"
#include "game/meta/FadeController.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;

// The change of scene is the garage's roller door: it rolls down over the garage and rolls up
// again on the street, so the wait between them shows the door, never a black screen.
constexpr float kFadeSeconds = 0.35f;
constexpr float kRiseSeconds = 0.45f;
// A game scene loaded for a mission starts with the door down and lifts it once the street is in.
constexpr float kHoldSeconds = 0.3f;
constexpr Color kClear{0, 0, 0, 0};
constexpr Color kShade{0.01f, 0.01f, 0.03f, 0.55f};
constexpr Color kSlat{0.42f, 0.46f, 0.55f, 1};
constexpr Color kSlatDark{0.3f, 0.33f, 0.41f, 1};
constexpr Color kRail{0.16f, 0.17f, 0.21f, 1};
constexpr Color kHazard{1.0f, 0.78f, 0.2f, 1};
constexpr const char* kTint = "color";
// Taller and wider than any phone's canvas, so the door covers every screen shape.
constexpr engine::Vector2 kDoorSize{1500, 2800};
const engine::Vector3 kDown{0, 0, 0};
const engine::Vector3 kUp{0, kDoorSize.y, 0};

// Lets the animator drive the curtain image's colour.
class CurtainTint : public engine::Component, public engine::ColorTarget {
public:
    engine::Handle<engine::Image> image;

    // Returns false and leaves the output untouched for another property name or when the image is
    // gone; writes are ignored in the same cases.
    bool GetAnimatedColor(std::string_view property, Color& out) const override {
        if (property != kTint || !image)
            return false;
        out = image->color;
        return true;
    }
    void SetAnimatedColor(std::string_view property, Color value) override {
        if (property == kTint && image)
            image->color = value;
    }
};

// The door is drawn only while some of it is on the screen: up, its slats would cost a draw
// every frame for nothing.
class DoorInSight : public engine::Component {
public:
    engine::Handle<engine::GameObject> door;

    void LateUpdate() override {
        if (!door)
            return;
        const bool down = door->transform().localPosition().y < kUp.y - 1;
        if (door->activeSelf() != down)
            door->SetActive(down);
    }
};

engine::AnimatorControllerPtr FadeAnimations(bool startClosed) {
    auto fadeOut = std::make_shared<engine::AnimationClip>("FadeOut", kFadeSeconds);
    fadeOut->AddColorTrack("", kTint, {{0, kClear}, {kFadeSeconds, kShade}});
    fadeOut->AddPositionTrack("Door", {{0, kUp}, {kFadeSeconds, kDown}},
                              engine::KeyInterpolation::Smooth);
    auto fadeIn = std::make_shared<engine::AnimationClip>("FadeIn", kRiseSeconds);
    fadeIn->AddColorTrack("", kTint, {{0, kShade}, {kRiseSeconds, kClear}});
    fadeIn->AddPositionTrack("Door", {{0, kDown}, {kRiseSeconds, kUp}},
                             engine::KeyInterpolation::Smooth);
    auto closed = std::make_shared<engine::AnimationClip>("Closed", kHoldSeconds);
    closed->AddColorTrack("", kTint, {{0, kShade}});
    closed->AddPositionTrack("Door", {{0, kDown}});
    auto c = std::make_shared<engine::AnimatorController>("Fade");
    // No clip: the door rests up where it was built, and nothing is written frame after frame.
    c->AddState({"Clear", 1.0f});
    // Each fade holds its last pose until the other one plays.
    c->AddState({"FadeOut", 0, 1, false, false, fadeOut});
    c->AddState({"FadeIn", 0, 1, false, false, fadeIn});
    c->AddState({"Closed", 0, 1, false, true, closed});
    c->AddTransition("Closed", "FadeIn", {{}, true, 1.0f});
    if (startClosed)
        c->SetDefaultState("Closed");
    return c;
}

// The door: steel slats with dark seams, a bottom rail with its hazard stripes.
GameObject& BuildDoor(GameObject& curtain, bool down) {
    GameObject& door = screenkit::Ui(curtain, "Door", {0.5f, 0.5f}, kDoorSize);
    const engine::Sprite* rect = screenkit::Builtin(curtain, "rect");
    screenkit::Paint(door, rect, kRail);
    constexpr int kSlats = 20;
    constexpr float kPitch = kDoorSize.y / kSlats;
    for (int i = 0; i < kSlats; ++i) {
        const float y = -kDoorSize.y * 0.5f + kPitch * (static_cast<float>(i) + 0.5f);
        GameObject& slat =
            screenkit::Ui(door, "Slat", {0.5f, 0.5f}, {kDoorSize.x, kPitch - 14}, {0, y});
        screenkit::Paint(slat, rect, i % 2 ? kSlat : kSlatDark);
        screenkit::Paint(
            screenkit::Ui(slat, "Ridge", {0.5f, 1}, {kDoorSize.x, 10}, {0, -8}, {0.5f, 1}), rect,
            {1, 1, 1, 0.12f});
    }
    // The bottom edge with its warning stripes, what the player sees roll up first.
    GameObject& rail = screenkit::Ui(door, "Rail", {0.5f, 0}, {kDoorSize.x, 70}, {0, 0}, {0.5f, 0});
    screenkit::Paint(rail, rect, kRail);
    for (int i = 0; i < 24; ++i) {
        GameObject& stripe = screenkit::Ui(rail, "Stripe", {0, 0.5f}, {36, 110},
                                           {30 + 64 * static_cast<float>(i), 0});
        screenkit::Paint(stripe, rect, kHazard).transform().SetLocalEulerAngles({0, 0, 35});
    }
    // A plate on the door: the crew is off to the next job.
    GameObject& plate = screenkit::Ui(door, "Plate", {0.5f, 0.5f}, {620, 150}, {0, 120});
    screenkit::Paint(plate, screenkit::Rounded(curtain, "door_plate", 24), kRail);
    screenkit::Label(screenkit::Stretch(plate, "Caption"), "NEXT JOB", 84, kHazard);
    door.transform().SetLocalPosition(down ? kDown : kUp);
    door.SetActive(down);
    return door;
}

}  // namespace

void BuildFadeScreen(GameObject& ui, game::FadeController& controller) {
    GameObject& curtain = screenkit::Stretch(ui, "Fade");
    // Never in the way of a touch, even while down.
    auto& image = screenkit::Paint(curtain, nullptr, kClear);
    curtain.AddComponent<CurtainTint>().image = &image;
    // The scene is loaded anew for every mission after the first (the home's start, a retry):
    // the door the old scene rolled down is still down as the street comes in.
    const bool reloaded = !game::GameManager::showHome;
    curtain.AddComponent<DoorInSight>().door = &BuildDoor(curtain, reloaded);
    controller.anim = &curtain.AddComponent<engine::Animator>(FadeAnimations(reloaded));
}

}  // namespace content
