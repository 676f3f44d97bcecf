/*
 * Holds a number in a range and lays out the bar that shows it. Touches become a share of the
 * slider's rectangle, then a value, and pass through the same Assign() as values set by code.
 * Assign() limits and stores the value, and only a real change moves the visuals and lets
 * SetValue() call the listeners.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine {

void Slider::SetValue(float v) {
    if (Assign(v))
        onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    Assign(v);
}

bool Slider::Assign(float v) {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    // std::clamp would let NaN through, and NaN equals nothing, so each such set would count as a
    // change.
    if (std::isnan(v))
        v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers)
        v = std::round(v);
    if (v == value_)
        return false;
    value_ = v;
    UpdateVisuals();
    return true;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue)
        return 0;
    // A reversed range works because both differences change sign: min 10, max 0 and value 7 give
    // -3 / -10 = 0.3.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // The limits are public and may have changed since the last set.
    UpdateVisuals();
}

void Slider::OnPointerDown(Vector2 screenPoint) {
    DragTo(screenPoint);
}

void Slider::OnDrag(Vector2 screenPoint) {
    DragTo(screenPoint);
}

void Slider::DragTo(Vector2 screenPoint) {
    if (!draggable)
        return;
    const RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt)
        return;
    const Vector2 at = rt->ScreenPointToNormalized(screenPoint);
    switch (direction) {
        case Direction::LeftToRight:
            SetNormalizedValue(at.x);
            break;
        case Direction::RightToLeft:
            SetNormalizedValue(1 - at.x);
            break;
        case Direction::BottomToTop:
            SetNormalizedValue(at.y);
            break;
        case Direction::TopToBottom:
            SetNormalizedValue(1 - at.y);
            break;
    }
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.get()) {
        // Only the anchors along the bar are written. At a share of 0.3 a right-to-left fill spans
        // 0.7 to 1 and the handle sits at 0.7.
        fill->anchorMin[axis] = reversed ? 1 - t : 0;
        fill->anchorMax[axis] = reversed ? 1 : t;
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reversed ? 1 - t : t;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

}  // namespace engine
