/*
 * Tracks a control's own flag, its locks, the canvas groups above and the press, and turns them
 * into one tint on the target graphic. The groups' answer is cached in groupsAllow_ for tinting,
 * while IsInteractable walks the parents afresh.
 */
#include "engine/ui/Selectable.h"

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    // Refreshes the cached answer first, so the tint does not rest on an outdated group state.
    groupsAllow_ = CanvasGroup::StateAt(gameObject()).interactable;
    UpdateTint();
}

bool Selectable::IsInteractable() const {
    return interactable() && isActiveAndEnabled() &&
           CanvasGroup::StateAt(gameObject()).interactable;
}

void Selectable::Awake() {
    if (!RectTransform::Of(gameObject()))
        gameObject().AddComponent<RectTransform>();
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    if (auto* rt = RectTransform::Of(gameObject()))
        rt->selectable_ = this;
    groupsAllow_ = CanvasGroup::StateAt(gameObject()).interactable;
    UpdateTint();
    engine().ui.Invalidate();
}

void Selectable::OnDisable() {
    if (auto* rt = RectTransform::Of(gameObject()); rt && rt->selectable_ == this)
        rt->selectable_ = nullptr;
    // Dropped here so that a control disabled in mid-press does not come back looking pressed.
    pressed_ = false;
    // The graphic may stay visible without its control, so it gets the normal tint back, even if
    // the control was locked.
    if (Graphic* g = targetGraphic.get())
        g->SetTint(normalColor);
    engine().ui.Invalidate();
}

void Selectable::SetPressed(bool value) {
    if (pressed_ == value)
        return;
    pressed_ = value;
    UpdateTint();
}

void Selectable::SetGroupsAllow(bool value) {
    if (groupsAllow_ == value)
        return;
    groupsAllow_ = value;
    UpdateTint();
}

void Selectable::UpdateTint() {
    Graphic* g = targetGraphic.get();
    if (!g)
        return;
    // Tested before the press, so a control locked while held down shows disabled.
    if (!interactable() || !groupsAllow_)
        g->SetTint(disabledColor);
    else if (pressed_)
        g->SetTint(pressedColor);
    else
        g->SetTint(normalColor);
}

}  // namespace engine
