/*
 * Keeps each enabled group linked from its object's rect transform, and works out the combined
 * state by following those links from an object up through its parents. Both enabling and
 * disabling invalidate the UI system.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void CanvasGroup::State::Combine(const CanvasGroup& group) {
    // Clamped per group, so an alpha of 3 cannot brighten a faded parent; 0.5 inside 0.5 gives
    // 0.25.
    alpha *= std::clamp(group.alpha, 0.0f, 1.0f);
    interactable = interactable && group.interactable;
    blocksRaycasts = blocksRaycasts && group.blocksRaycasts;
}

CanvasGroup::State CanvasGroup::StateAt(const GameObject& go) {
    State state;
    for (const GameObject* at = &go; at; at = at->parent()) {
        const RectTransform* rt = RectTransform::Of(*at);
        // Disabling a group clears this link, so it drops out here.
        if (rt && rt->group_)
            state.Combine(*rt->group_);
    }
    return state;
}

void CanvasGroup::Awake() {
    if (!RectTransform::Of(gameObject()))
        gameObject().AddComponent<RectTransform>();
}

void CanvasGroup::OnEnable() {
    if (auto* rt = RectTransform::Of(gameObject()))
        rt->group_ = this;
    engine().ui.Invalidate();
}

void CanvasGroup::OnDisable() {
    if (auto* rt = RectTransform::Of(gameObject()); rt && rt->group_ == this)
        rt->group_ = nullptr;
    engine().ui.Invalidate();
}

}  // namespace engine
