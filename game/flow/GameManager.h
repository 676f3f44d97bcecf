#pragma once

#include <string>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Signal.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "game/core/DebugSwitches.h"
#include "game/core/GameEvents.h"
#include "game/core/MissionStatus.h"
#include "game/core/Wallet.h"

namespace engine {
class Scene;
}

namespace game {

class AudioManager;
class Car;
class CameraShaker;
class CarInfoController;
class DaySystemController;
class GameOverController;
class GarageUpgrades;
class HeadBob;
class HomeViewController;
class HotwireController;
class LevelCompleteController;
class LevelGroupConfig;
class LevelReferences;
class MissionBriefController;
class MusicManager;
class OutroManager;
class PlayerController;
class PuzzleBox;
class SettingsController;
class StartScreenController;
class TopViewController;
class UpgradesController;

// Owns the message bus for one load of the game scene; loads the street, places the chosen car
// and its seat box, starts and ends each mission with its bookkeeping, and moves the camera
// between the street, the garage and its menus.
class GameManager : public MissionStatus {
public:
    // Survives scene reloads: the next load shows the garage home menu instead of the brief.
    static inline bool& showHome = NextLoad::showHome;

    // Authored references.
    Wallet wallet;
    // Scene indices the random street is drawn from; must not be empty unless a debug switch picks
    // the street.
    std::vector<int> levelBuilderIndex;
    const LevelGroupConfig* carsConfigA = nullptr;
    const LevelGroupConfig* carsConfigB = nullptr;
    engine::Handle<PlayerController> player;
    engine::Handle<HeadBob> bobScript;
    engine::Handle<engine::Transform> garageHomeCam;
    engine::Handle<engine::Transform> garageCam;
    engine::Handle<engine::Transform> collectionCam;
    engine::Handle<CarInfoController> carInfoController;
    engine::Handle<HotwireController> hotWireController;
    engine::Handle<LevelCompleteController> levelCompleteController;
    engine::Handle<GameOverController> gameOverController;
    engine::Handle<StartScreenController> startScreenController;
    engine::Handle<MissionBriefController> missionBriefController;
    engine::Handle<TopViewController> topViewController;
    engine::Handle<HomeViewController> homeViewController;
    engine::Handle<::game::UpgradesController> UpgradesController;  // named as authored
    engine::Handle<DaySystemController> daySystemController;
    engine::Handle<SettingsController> settingsController;
    engine::Handle<GarageUpgrades> garageUpgrades;
    engine::Handle<AudioManager> audioManager;
    engine::Handle<OutroManager> outroManager;
    engine::Handle<MusicManager> musicManager;
    engine::Handle<CameraShaker> cameraShaker;  // on the main camera
    engine::Handle<engine::GameObject> engineStartView;

    // Run-time state.
    const LevelGroupConfig* cars = nullptr;
    // Empty until the street scene has become active.
    engine::Handle<LevelReferences> lvlRefs;
    // Zero-based index of the mission being played; OnGameOver moves it one past the stored index
    // on a win, without wrapping.
    int currentLvl = 0;
    // The latest car spawned by OnCarSelected, which destroys the one before it; empty until a car
    // is chosen.
    engine::Handle<Car> targetCar;
    engine::Handle<PuzzleBox> puzzleBox;
    // Set at the wheel so that reaching the door does not start the highjack a second time.
    bool highjackStarted = false;
    int ab_config = 0;
    // Lowest CurProg at which the rating prompt is requested.
    int review_prompt = 0;
    bool playerInGarage = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Message handlers.
    void OnStartScreenClicked();
    void OnMissionBriefClosed(const GameEvents::MissionBriefClosed& msg);
    void OnGameOver(const GameEvents::GameOver& msg);
    void OnReachedWheel();
    void OnReachedDoor();
    void OnReachedCableBox();
    void OnReachedIgnition();
    void OnReachedUnderSeat();
    void OnCarSelected(const GameEvents::CarSelected& msg);
    void OnLevelComplete1Closed();
    void MoveToGarageHome();
    void MoveToGarageUpgrading();
    void MoveToCollection();
    void OnSetStreetView();
    void OnRemoteVariable(const std::string& key, const std::string& value);
    // "Level Started" went out for the attempt in play, which has no result yet.
    bool missionUnderWay() const override { return levelStarted_ && !GameEvents::AttemptOver(); }

private:
    void LoadBackgroundLevel();
    void OnSceneLoaded(engine::Scene& scene);
    void OnActiveSceneChanged(engine::Scene* previous, engine::Scene* next);
    void UseGroup(const LevelGroupConfig* group);
    void SendPhaseEvent(const char* eventName);
    void SendLevelEvent(const char* eventName);
    engine::Task StartSequence();
    engine::Task EndSequence(bool win);
    // On a loss: stops every timed sequence of the attempt (the start sequence, the car, the
    // seat box, the player's walks, the tools, also one that has left the hand).
    void StopAttemptWork();

    engine::TaskHandle startSequence_;
    int storedLvl_ = 0;
    bool briefInitialised_ = false;
    bool levelStarted_ = false;
    engine::Scene* loadedScene_ = nullptr;
    engine::Connection sceneLoaded_;
    engine::Connection activeSceneChanged_;
};

}  // namespace game
