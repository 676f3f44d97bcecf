#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "engine/ui/ControlLock.h"
#include "game/core/GameEvents.h"

namespace game {

class HomeView;
class MissionBriefController;

// The garage home screen: starts the next mission (in this scene, or by reloading it after a
// win), opens the garage, collection and crew menus, and keeps their badges and the crew lock.
class HomeViewController : public engine::Component {
public:
    static constexpr float kStartDelay = 1.0f;
    static constexpr float kShowLoadingSeconds = 2.0f;
    // Shown under a finger (the tap that closed a menu), the home waits this long for taps, so
    // the second tap of a double tap does not land on the tile that came up beneath it.
    static constexpr float kReadySeconds = 0.3f;

    // Authored.
    engine::Handle<HomeView> view;
    engine::Handle<MissionBriefController> missionController;

    // A won mission left its level-complete screen in this scene: the next start reloads.
    bool toStreetView = false;

    // Start: the bus of this load exists (the game manager made it when it woke).
    void Start() override;

    // Waits `time` seconds, then takes the loading cover away.
    void HideLoading(float time);

    void OnShowHomeView();
    void OnStartTapped();
    void OnGarageTapped();
    void OnCollectionTapped();
    void OnCrewTapped();

private:
    engine::Task HideLoadingAfter(float time);
    engine::Task StartAfterFade();
    engine::Task ReadyAfter(float seconds);
    // A tap that leaves the home starts one thing: the four buttons wait for the next show.
    void Leave();

    engine::ControlLock leavingLock_;
    engine::TaskHandle ready_;
};

}  // namespace game
