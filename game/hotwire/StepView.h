#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Animator;
class GameObject;
class Image;
}  // namespace engine

namespace game {

// One icon of the hotwire timeline: the step's picture, a cover that hides it, a highlight for
// a step standing at its correct position, and the selected look.
class StepView : public engine::Component {
public:
    static constexpr const char* kSelectedState = "Selected";
    static constexpr const char* kUnselectedState = "Unselected";

    engine::Handle<engine::Image> icon;
    engine::Handle<engine::GameObject> hiddenMask;
    engine::Handle<engine::GameObject> highlight;
    engine::Handle<engine::Animator> animator;
    bool isSelected = false;
    // Run-time: the latest swap of the timeline that moves this icon; an earlier one that is
    // still under way lets go of it.
    unsigned swapFlight = 0;

    // Each only acts on a change, so repeated calls replay no animation.
    void Select();
    // Also puts the highlight out: an unselected icon stands at no position.
    void Unselect();
    void Reveal();
    void SetHighlight(bool on);
};

}  // namespace game
