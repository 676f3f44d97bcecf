/*
 * Switches the offer's root object on and off and makes its two buttons live or inert, skipping
 * any handle that is not set.
 */
#include "game/meta/ExtraCashView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

void ExtraCashView::Show() {
    if (bg)
        bg->SetActive(true);
}

void ExtraCashView::Hide() {
    if (bg)
        bg->SetActive(false);
}

void ExtraCashView::SetButtonsInteractable(bool value) {
    for (engine::Button* b : {extraCashBtn.get(), loseItBtn.get()}) {
        if (b)
            b->SetInteractable(value);
    }
}

}  // namespace game
