/*
 * Switches the toast on and off by activating its own game object.
 */
#include "game/meta/UnlockToastView.h"

#include "engine/scene/GameObject.h"

namespace game {

void UnlockToastView::Show() {
    gameObject().SetActive(true);
}

void UnlockToastView::Hide() {
    gameObject().SetActive(false);
}

}  // namespace game
