/*
 * Switches the offer's bg object on and off; without one, both calls do nothing.
 */
#include "game/meta/ExtraCashView.h"

#include "engine/scene/GameObject.h"

namespace game {

void ExtraCashView::Show() {
    if (bg)
        bg->SetActive(true);
}

void ExtraCashView::Hide() {
    if (bg)
        bg->SetActive(false);
}

}  // namespace game
