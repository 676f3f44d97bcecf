/*
 * Shows or hides the title card by switching its whole game object.
 */
#include "game/meta/StartScreenView.h"

#include "engine/scene/GameObject.h"

namespace game {

void StartScreenView::Show() {
    gameObject().SetActive(true);
}

void StartScreenView::Hide() {
    gameObject().SetActive(false);
}

}  // namespace game
