#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A control that clicks: a touch that begins on it and is released over it, wherever it went
// in between. Released elsewhere, it does nothing.
class Button : public Selectable {
public:
    UIEvent<> onClick;
    // A close or back button: the back key clicks it while it is the top-most one a finger
    // could tap (see UISystem).
    bool backKey = false;

    // A click from code (autoplay, a keyboard shortcut): the listeners run if interactable.
    void Click();

protected:
    void OnPointerClick() override;
};

}  // namespace engine
