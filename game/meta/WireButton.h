#pragma once

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"

namespace game {

// Makes `handler` the button's one click listener (a screen wired again replaces, never adds);
// a missing button is skipped.
template <class F>
void WireButton(const engine::Handle<engine::Button>& button, F handler) {
    if (!button)
        return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(handler);
}

}  // namespace game
