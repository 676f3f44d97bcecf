/*
 * Switches the menu through its holder; without one the menu counts as hidden.
 */
#include "game/meta/CrewView.h"

#include "engine/scene/GameObject.h"

namespace game {

void CrewView::Show() {
    if (holder)
        holder->SetActive(true);
}

void CrewView::Hide() {
    if (holder)
        holder->SetActive(false);
}

bool CrewView::IsShown() const {
    return holder && holder->activeSelf();
}

}  // namespace game
