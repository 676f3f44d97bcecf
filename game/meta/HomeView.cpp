/*
 * Switches the home screen's bg object on and off, if set.
 */
#include "game/meta/HomeView.h"

#include "engine/scene/GameObject.h"

namespace game {

void HomeView::Show() {
    if (bg)
        bg->SetActive(true);
}

void HomeView::Hide() {
    if (bg)
        bg->SetActive(false);
}

}  // namespace game
