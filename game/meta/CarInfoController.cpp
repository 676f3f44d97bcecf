/*
 * Connects the pop-up's close button to Hide, replacing the listeners added to it before, and
 * passes Show and Hide on to the view if there is one.
 */
#include "game/meta/CarInfoController.h"

#include "engine/ui/Button.h"
#include "game/meta/CarInfoView.h"

namespace game {

void CarInfoController::Start() {
    if (!view || !view->closeBtn)
        return;
    view->closeBtn->onClick.RemoveAllListeners();
    view->closeBtn->onClick.AddListener([this] { Hide(); });
}

void CarInfoController::Show() {
    if (view)
        view->Show();
}

void CarInfoController::Hide() {
    if (view)
        view->Hide();
}

}  // namespace game
