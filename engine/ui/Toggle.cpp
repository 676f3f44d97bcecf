/*
 * Keeps a switch's value and its graphics in step: both setters end in the same redraw, and a tap
 * goes through the one that notifies.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Toggle::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn_)
        return;
    SetIsOnWithoutNotify(value);
    // Last, because a listener may destroy this toggle.
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    UpdateVisuals();
}

void Toggle::OnPointerClick() {
    SetIsOn(!isOn_);
}

void Toggle::UpdateVisuals() {
    if (onGraphic)
        onGraphic->SetEnabled(isOn_);
    if (knob) {
        const float x = isOn_ ? 1.0f : 0.0f;
        knob->anchorMin = knob->anchorMax = {x, 0.5f};
        knob->pivot = {x, 0.5f};
        knob->SetAnchoredPosition({0, 0});
    }
}

}  // namespace engine
