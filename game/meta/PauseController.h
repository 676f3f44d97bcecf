#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/ControlLock.h"
#include "game/core/MissionStatus.h"

namespace game {

class HomeView;
class PauseView;
class SettingsController;

// What the back key (Escape, a phone's back button) does where no close button takes it: in a
// mission under way it pauses the game behind a panel (resume, settings, quit to home, which
// ends the attempt as a loss); on the garage home it asks whether to leave the game. Anywhere
// else (the brief, the getaway, the result screens, a dialog of the services over the game) it
// does nothing.
class PauseController : public engine::Component {
public:
    static constexpr int kGameSceneIndex = 1;
    // Canvases from this sorting order up hold the services' dialogs over the game (the
    // sponsor break, consent, the rating dialog, the splash).
    static constexpr int kDialogsOrder = 100;

    // Authored.
    engine::Handle<PauseView> view;
    engine::Handle<MissionStatus> gameManager;
    engine::Handle<HomeView> home;
    engine::Handle<SettingsController> settings;

    void Start() override;
    void Update() override;
    // Leaving the scene while paused gives the clock and the pointer back.
    void OnDestroy() override;

    bool paused() const { return paused_; }

    void Pause();
    void OnResumeTapped();
    void OnSettingsTapped();
    void OnQuitToHomeTapped();
    void AskToQuit();
    void OnQuitYesTapped();
    void OnQuitNoTapped();

private:
    void Unpause();

    bool paused_ = false;
    float scaleBefore_ = 1;
    // Quitting (to the home or out of the game) happens once, whatever is tapped after.
    engine::ControlLock leaving_;
};

}  // namespace game
