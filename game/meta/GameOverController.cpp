/*
 * Shows the lost-mission panel and reloads the game scene when the player retries.
 */
#include "game/meta/GameOverController.h"

#include "engine/platform/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/core/DebugSwitches.h"
#include "game/core/GameEvents.h"
#include "game/meta/GameOverView.h"

namespace game {

void GameOverController::Start() {
    if (view && view->replayBtn) {
        view->replayBtn->onClick.RemoveAllListeners();
        view->replayBtn->onClick.AddListener([this] { Retry(); });
        retryLock_.SetControls({view->replayBtn});
    }
}

void GameOverController::Init() {
    if (!view)
        return;
    // Done before Show, so the panel does not appear opaque first.
    if (DebugSwitches::hideUI)
        view->MakeTransparent();
    view->Show();
}

void GameOverController::Retry() {
    // A second tap must not load the scene again.
    if (retryLock_.held())
        return;
    retryLock_.Hold();
    // Subscriptions end before the load, so none carries over into the new scene.
    GameEvents::Dispose();
    engine().scenes.LoadScene(kGameSceneIndex);
}

}  // namespace game
