/*
 * Shows and at once hides the top bar so that it reloads its stored values, hides the start
 * screen, then a tenth of a second later plays a clip and announces the close.
 */
#include "game/meta/StartScreenController.h"

#include "game/core/GameEvents.h"
#include "game/core/MusicManager.h"
#include "game/meta/StartScreenView.h"

namespace game {

void StartScreenController::Init() {
    GameEvents::Publish(GameEvents::ShowTopView{});
    GameEvents::Publish(GameEvents::HideTopView{});
    if (view)
        view->Hide();
    StartCoroutine(CloseAfterDelay(), "StartScreen.Close");
}

engine::Task StartScreenController::CloseAfterDelay() {
    co_await engine::WaitSeconds(kCloseDelay);
    if (view && view->musicManager)
        view->musicManager->PlayUI(kCloseClip);
    GameEvents::Publish(GameEvents::StartScreenClosed{});
}

}  // namespace game
