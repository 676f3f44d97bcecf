#include "game/meta/PauseController.h"

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/core/DebugSwitches.h"
#include "game/core/GameEvents.h"
#include "game/meta/HomeView.h"
#include "game/meta/PauseView.h"
#include "game/meta/SettingsController.h"
#include "game/meta/WireButton.h"

namespace game {

void PauseController::Start() {
    if (!view)
        return;
    WireButton(view->resumeBtn, [this] { OnResumeTapped(); });
    WireButton(view->settingsBtn, [this] { OnSettingsTapped(); });
    WireButton(view->quitBtn, [this] { OnQuitToHomeTapped(); });
    WireButton(view->quitYesBtn, [this] { OnQuitYesTapped(); });
    WireButton(view->quitNoBtn, [this] { OnQuitNoTapped(); });
    leaving_.SetControls(
        {view->resumeBtn, view->settingsBtn, view->quitBtn, view->quitYesBtn, view->quitNoBtn});
}

void PauseController::Update() {
    engine::UISystem& ui = engine().ui;
    if (!ui.backKeyLeft() || paused_ || leaving_.held())
        return;
    // A dialog over the game has the screen: the key is its business.
    if (ui.topTargetOrder(0) >= kDialogsOrder)
        return;
    if (gameManager && gameManager->missionUnderWay()) {
        Pause();
        return;
    }
    if (home && home->startBtn && ui.Reachable(*home->startBtn))
        AskToQuit();
}

void PauseController::OnDestroy() {
    // The panel goes with this scene; the clock and the pointer are the
    // engine's and outlive it.
    if (!paused_)
        return;
    paused_ = false;
    engine().time.SetTimeScale(scaleBefore_);
    engine().input.HoldGamePointer(false);
    engine().audio.SetGamePaused(false);
}

void PauseController::Pause() {
    if (paused_ || !view)
        return;
    paused_ = true;
    // Scaled time stops: the countdown, the walks, every timed sequence of the mission.
    scaleBefore_ = engine().time.timeScale();
    engine().time.SetTimeScale(0);
    // Nothing of the mission may be worked on behind the panel.
    engine().input.HoldGamePointer(true);
    // The torch's hiss and the engine's hum hold with it; the music and the panel's clicks
    // go on.
    engine().audio.SetGamePaused(true);
    view->ShowPause(true);
    engine().log.Debug("paused");
}

void PauseController::Unpause() {
    if (!paused_)
        return;
    paused_ = false;
    engine().time.SetTimeScale(scaleBefore_);
    engine().input.HoldGamePointer(false);
    engine().audio.SetGamePaused(false);
    if (view)
        view->ShowPause(false);
}

void PauseController::OnResumeTapped() {
    Unpause();
}

void PauseController::OnSettingsTapped() {
    // The settings open over the pause panel; closing them comes back to it.
    if (paused_ && settings)
        settings->OnOpenSettings();
}

void PauseController::OnQuitToHomeTapped() {
    if (!paused_ || leaving_.held())
        return;
    leaving_.Hold();
    Unpause();
    // Left unfinished, the mission is lost: "Level Failed", no pip, the save of a loss.
    GameEvents::EndAttempt(false);
    NextLoad::showHome = true;
    GameEvents::Dispose();
    engine().scenes.LoadScene(kGameSceneIndex);
}

void PauseController::AskToQuit() {
    if (view)
        view->ShowQuitQuestion(true);
}

void PauseController::OnQuitYesTapped() {
    if (leaving_.held())
        return;
    leaving_.Hold();
    engine().prefs().Save();
    engine().application.quitRequested = true;
}

void PauseController::OnQuitNoTapped() {
    if (view)
        view->ShowQuitQuestion(false);
}

}  // namespace game
