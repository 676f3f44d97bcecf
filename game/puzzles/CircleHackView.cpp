/*
 * Shows and hides the hack's screen by switching its own object.
 */
#include "game/puzzles/CircleHackView.h"

#include "engine/scene/GameObject.h"

namespace game {

void CircleHackView::Show() {
    gameObject().SetActive(true);
}

void CircleHackView::Hide() {
    gameObject().SetActive(false);
}

}  // namespace game
