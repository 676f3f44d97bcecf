/*
 * Shows and hides the pop-up by switching its holder object's active state.
 */
#include "game/meta/CarInfoView.h"

#include "engine/scene/GameObject.h"

namespace game {

void CarInfoView::Show() {
    if (holder)
        holder->SetActive(true);
}

void CarInfoView::Hide() {
    if (holder)
        holder->SetActive(false);
}

}  // namespace game
