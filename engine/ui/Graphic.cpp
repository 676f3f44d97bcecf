/*
 * Links an enabled graphic to its object's rect transform and multiplies its colour by the tint a
 * control sets. Enabling and disabling both invalidate the UI system.
 */
#include "engine/ui/Graphic.h"

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace engine {

Color Graphic::finalColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

void Graphic::Awake() {
    if (!RectTransform::Of(gameObject()))
        gameObject().AddComponent<RectTransform>();
}

void Graphic::OnEnable() {
    if (auto* rt = RectTransform::Of(gameObject())) {
        rt->graphic_ = this;
        // A control added before its graphic found nothing to tint when it woke.
        if (Selectable* control = rt->selectable_; control && !control->targetGraphic) {
            // Only an empty target is filled, so a graphic chosen explicitly stays. The tint is
            // applied now because the control's earlier updates had no graphic to reach.
            control->targetGraphic = this;
            control->UpdateTint();
        }
    }
    engine().ui.Invalidate();
}

void Graphic::OnDisable() {
    if (auto* rt = RectTransform::Of(gameObject()); rt && rt->graphic_ == this)
        rt->graphic_ = nullptr;
    engine().ui.Invalidate();
}

}  // namespace engine
