#pragma once

#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

// An on/off switch: a tap flips it and tells its listeners the new value. `onGraphic` is shown
// only while on; `knob` (optional) sits at the left end of its parent when off, the right end
// when on.
class Toggle : public Selectable {
public:
    UIEvent<bool> onValueChanged;
    Handle<Graphic> onGraphic;
    Handle<RectTransform> knob;

    bool isOn() const { return isOn_; }
    // Sets the value and tells the listeners when it changed.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void Awake() override;

protected:
    void OnPointerClick() override;

private:
    void UpdateVisuals();
    bool isOn_ = true;
};

}  // namespace engine
