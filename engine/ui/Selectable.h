#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Base of the controls that take presses (Button, Slider). A touch on any raycast-target
// graphic at or below the control's object goes to the nearest enabled control above it. The
// control tints its target graphic by state: disabled while it or a canvas group above is not
// interactable, pressed while a touch that began on it is held over it, normal otherwise. The
// tints switch at once.
class Selectable : public Component {
public:
    // Null: the graphic on this object, taken when the control wakes.
    Handle<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    // The control's own flag, false while a ControlLock holds the control.
    bool interactable() const { return interactable_ && locks_ == 0; }
    // A ControlLock holds the control, whatever its own flag says.
    bool isLocked() const { return locks_ > 0; }
    void SetInteractable(bool value);
    // The control's own flag and every enabled canvas group above it.
    bool IsInteractable() const;
    // A touch that began on this control is held over it.
    bool isPressed() const { return pressed_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Selectable() = default;

    // Pointer events from the UI system, only while the control is interactable.
    virtual void OnPointerDown(Vector2) {}
    // Each frame the touch that began here moves, wherever it is.
    virtual void OnDrag(Vector2) {}
    // Released over the control it began on.
    virtual void OnPointerClick() {}

    void UpdateTint();

private:
    friend class ControlLock;
    friend class Graphic;
    friend class UISystem;

    void SetPressed(bool value);
    void SetGroupsAllow(bool value);

    bool interactable_ = true;
    bool groupsAllow_ = true;
    bool pressed_ = false;
    int locks_ = 0;  // ControlLocks holding the control inert
};

}  // namespace engine
