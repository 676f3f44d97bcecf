/*
 * Switches the look of one timeline icon, with isSelected keeping the animator from replaying a
 * state it already shows.
 */
#include "game/hotwire/StepView.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"

namespace game {

void StepView::Select() {
    if (isSelected)
        return;
    isSelected = true;
    if (animator)
        animator->Play(kSelectedState);
}

void StepView::Unselect() {
    if (!isSelected)
        return;
    isSelected = false;
    // Reached only when the icon was selected; otherwise the guard above returns first.
    SetHighlight(false);
    if (animator)
        animator->Play(kUnselectedState);
}

void StepView::Reveal() {
    if (hiddenMask)
        hiddenMask->SetActive(false);
}

void StepView::SetHighlight(bool on) {
    if (highlight)
        highlight->SetActive(on);
}

}  // namespace game
