/*
 * Sets both offer buttons live or inert together, skipping either one that is missing.
 */
#include "game/meta/VIPView.h"

#include "engine/ui/Button.h"

namespace game {

void VIPView::SetButtonsInteractable(bool value) {
    for (engine::Button* b : {takeJobBtn.get(), noThanksBtn.get()}) {
        if (b)
            b->SetInteractable(value);
    }
}

}  // namespace game
