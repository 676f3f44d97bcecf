#pragma once

#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A value between minValue and maxValue shown as a bar: the fill rectangle's anchors and the
// handle's follow the value. With `draggable` a touch on the slider's rectangle sets the value
// where it lands and drags it; without, it only shows a value set by code (a progress bar, an
// on/off switch drawn as a slider).
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool draggable = true;
    Direction direction = Direction::LeftToRight;
    // Stretched from the start of the bar to the value.
    Handle<RectTransform> fillRect;
    // Anchored at the value along the bar.
    Handle<RectTransform> handleRect;
    // Called once for each change of the value, with the new value; not for a set that changes
    // nothing (the same value, or one clamped back to it).
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers).
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a share of the range, 0..1.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnEnable() override;

protected:
    void OnPointerDown(Vector2 screenPoint) override;
    void OnDrag(Vector2 screenPoint) override;

private:
    bool Assign(float v);
    void DragTo(Vector2 screenPoint);
    void UpdateVisuals();

    float value_ = 0;
};

}  // namespace engine
