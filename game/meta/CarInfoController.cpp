/*
 * Passes show and hide requests to the view, doing nothing without one.
 */
#include "game/meta/CarInfoController.h"

#include "game/meta/CarInfoView.h"

namespace game {

void CarInfoController::Show() {
    if (view)
        view->Show();
}

void CarInfoController::Hide() {
    if (view)
        view->Hide();
}

}  // namespace game
