/*
 * Switches the menu's bg object on and off; without a bg the menu counts as hidden.
 */
#include "game/meta/UpgradesView.h"

#include "engine/scene/GameObject.h"

namespace game {

void UpgradesView::Show() {
    if (bg)
        bg->SetActive(true);
}

void UpgradesView::Hide() {
    if (bg)
        bg->SetActive(false);
}

bool UpgradesView::IsShown() const {
    return bg && bg->activeSelf();
}

}  // namespace game
