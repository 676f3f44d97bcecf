/*
 * Lays one full-screen image over the interface and gives the controller an animator that tints it
 * between clear and near black. The animator reaches the image through a small component that
 * exposes its colour as a named property. The states have no transitions between them, so a fade
 * runs when its state is played by name.
 */
#include "content/screens/FadeScreen.h"

#include <memory>

#include "content/screens/ScreenKit.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ColorTarget.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/meta/FadeController.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;

constexpr float kFadeSeconds = 0.35f;
constexpr Color kClear{0, 0, 0, 0};
constexpr Color kBlack{0.01f, 0.01f, 0.03f, 1};
constexpr const char* kTint = "color";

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

engine::AnimatorControllerPtr FadeAnimations() {
    auto fadeOut = std::make_shared<engine::AnimationClip>("FadeOut", kFadeSeconds);
    // The empty path means the tint component must sit on the animator's own object, and the
    // property name must be the one it answers to.
    fadeOut->AddColorTrack("", kTint, {{0, kClear}, {kFadeSeconds, kBlack}});
    auto fadeIn = std::make_shared<engine::AnimationClip>("FadeIn", kFadeSeconds);
    fadeIn->AddColorTrack("", kTint, {{0, kBlack}, {kFadeSeconds, kClear}});

    auto c = std::make_shared<engine::AnimatorController>("Fade");
    // This state has no clip, so the curtain keeps the clear colour it was painted with.
    c->AddState({"Clear", 1.0f});
    // Each fade holds its last colour until the other one plays.
    c->AddState({"FadeOut", 0, 1, false, false, fadeOut});
    c->AddState({"FadeIn", 0, 1, false, false, fadeIn});
    return c;
}

}  // namespace

void BuildFadeScreen(GameObject& ui, game::FadeController& controller) {
    GameObject& curtain = screenkit::Stretch(ui, "Fade");
    // Never in the way of a touch, even while black.
    auto& image = screenkit::Paint(curtain, nullptr, kClear);
    curtain.AddComponent<CurtainTint>().image = &image;
    controller.anim = &curtain.AddComponent<engine::Animator>(FadeAnimations());
}

}  // namespace content
