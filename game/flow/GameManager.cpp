/*
 * Runs one load of the game scene from bus setup to mission result. Awake sets up the bus, the
 * wallet and the menus, and Start picks the mission group and loads a street additively; two
 * one-shot scene events then find the street's references and choose the first view. From there
 * bus messages drive the flow: a chosen car is built with its seat box, the closed brief starts
 * the attempt, and the game-over message stores the result and leads to the outro or the failure
 * screen. The handlers share targetCar, puzzleBox, lvlRefs and currentLvl, so the street must be
 * active before a car can be placed.
 */
#include "game/flow/GameManager.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/platform/Engine.h"
#include "engine/scene/Scene.h"
#include "game/core/AudioManager.h"
#include "game/core/CameraShaker.h"
#include "game/core/Equipment.h"
#include "game/core/LevelGroupConfig.h"
#include "game/core/MusicManager.h"
#include "game/core/PrefKeys.h"
#include "game/flow/LevelReferences.h"
#include "game/getaway/OutroManager.h"
#include "game/heist/Car.h"
#include "game/heist/HeadBob.h"
#include "game/heist/PlayerController.h"
#include "game/heist/ToolsHolder.h"
#include "game/hotwire/HotwireController.h"
#include "game/hotwire/PuzzleBox.h"
#include "game/meta/DaySystemController.h"
#include "game/meta/GameOverController.h"
#include "game/meta/GarageUpgrades.h"
#include "game/meta/HomeViewController.h"
#include "game/meta/LevelCompleteController.h"
#include "game/meta/MissionBriefController.h"
#include "game/meta/SettingsController.h"
#include "game/meta/StartScreenController.h"
#include "game/meta/TopViewController.h"
#include "game/meta/UpgradesController.h"
#include "game/services/SDKInitializer.h"

namespace game {

namespace {
// Remote values that do not parse count as 0.
int ParseInt(const std::string& text) {
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars accepts neither leading spaces nor a plus sign, so both are skipped by hand: "
    // +12" gives 12.
    while (begin < end && *begin == ' ')
        ++begin;
    if (begin < end && *begin == '+')
        ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole text must be used up: "12abc" stops early at "a" and gives 0, as do an empty text
    // and a number too large for int.
    if (ec != std::errc() || ptr != end)
        return 0;
    return value;
}

// Gives a reference so that callers need no null check; a missing instance ends in an exception
// here instead.
SDKInitializer& Services() {
    SDKInitializer* front = SDKInitializer::Instance();
    if (!front)
        throw std::logic_error("the services front must exist before the game scene");
    return *front;
}
}  // namespace

// The order matters: the bus must be up before anything subscribes, the wallet comes next, and the
// upgrade data is loaded before the upgrades menu receives it together with the wallet.
void GameManager::Awake() {
    auto& prefs = engine().prefs();
    // Written only when the key is absent, so an existing count survives each later load.
    if (!prefs.HasKey(PrefKeys::LevelsComplete.name))
        WritePref(prefs, PrefKeys::LevelsComplete, 0);

    GameEvents::Dispose();
    if (!GameEvents::IsInitialized()) {
        engine().log.Debug("INITIALIZING GAME EVENTS");
        GameEvents::Init();
    }

    wallet.Init(engine().prefs(), engine().log);
    if constexpr (DebugSwitches::useDebugMoneyBalance) {
        wallet.SetWalletBalance(DebugSwitches::moneyBalance);
        topViewController->Init(std::to_string(wallet.StandardCurrency()));
    }

    garageUpgrades->LoadGarageUpgradeData();
    UpgradesController->Init(garageUpgrades.get(), &wallet);
    daySystemController->Init();
    settingsController->Init();

    // No connection from this block is kept in a member; OnDestroy disposes of the whole bus
    // instead of undoing the subscriptions one by one.
    GameEvents::Receive<GameEvents::StartScreenClosed>()
        ->Subscribe(this, &GameManager::OnStartScreenClicked)
        .Release();
    GameEvents::Receive<GameEvents::MissionBriefClosed>()
        ->Subscribe(this, &GameManager::OnMissionBriefClosed)
        .Release();
    GameEvents::Receive<GameEvents::GameOver>()
        ->Subscribe(this, &GameManager::OnGameOver)
        .Release();
    GameEvents::Receive<GameEvents::ReachedWheel>()
        ->Subscribe(this, &GameManager::OnReachedWheel)
        .Release();
    GameEvents::Receive<GameEvents::ReachedDoor>()
        ->Subscribe(this, &GameManager::OnReachedDoor)
        .Release();
    GameEvents::Receive<GameEvents::ReachedCableBox>()
        ->Subscribe(this, &GameManager::OnReachedCableBox)
        .Release();
    GameEvents::Receive<GameEvents::ReachedIgnition>()
        ->Subscribe(this, &GameManager::OnReachedIgnition)
        .Release();
    // The lid message leads to the under-seat handler, which reports the "Phase-CableBoxLid"
    // event.
    GameEvents::Receive<GameEvents::ReachedBoxLid>()
        ->Subscribe(this, &GameManager::OnReachedUnderSeat)
        .Release();
    GameEvents::Receive<GameEvents::CarSelected>()
        ->Subscribe(this, &GameManager::OnCarSelected)
        .Release();
    GameEvents::Receive<GameEvents::LevelComplete1Closed>()
        ->Subscribe(this, &GameManager::OnLevelComplete1Closed)
        .Release();
    GameEvents::Receive<GameEvents::MovePlayerToGarage>()
        ->Subscribe(this, &GameManager::MoveToGarageHome)
        .Release();
    GameEvents::Receive<GameEvents::OpenGarageMenu>()
        ->Subscribe(this, &GameManager::MoveToGarageUpgrading)
        .Release();
    GameEvents::Receive<GameEvents::OpenCollectionMenu>()
        ->Subscribe(this, &GameManager::MoveToCollection)
        .Release();
    GameEvents::Receive<GameEvents::SetStreetView>()
        ->Subscribe(this, &GameManager::OnSetStreetView)
        .Release();

    // Marks the player as already in the garage, so the next MoveToGarageHome skips the step
    // through the car's own garage camera.
    if (showHome)
        playerInGarage = true;
}

void GameManager::Start() {
    engine().log.Debug("Loading level");
    cars = carsConfigA;
    // Keep the raw stored index: if the remote group choice arrives before the brief takes the
    // group, the index is checked again against the group finally in use.
    storedLvl_ = ReadPref(engine().prefs(), PrefKeys::CurrentLvl);
    if (storedLvl_ < 0)
        engine().log.Error("game manager: preference " + std::string(PrefKeys::CurrentLvl.name) +
                           " is " + std::to_string(storedLvl_) +
                           ", not a mission index; playing the first mission");
    // An index outside the group falls back to the first mission: with 5 missions, stored values 0
    // to 4 are kept, while 5 or -1 becomes 0. The stored preference itself is not corrected here.
    currentLvl = storedLvl_ >= 0 && storedLvl_ < cars->Count() ? storedLvl_ : 0;

    LoadBackgroundLevel();
    musicManager->PlayMusic(0);
    // Registered before the brief's Init, so a group choice that arrives by then still decides
    // which group the brief gets.
    Services().AddVariableListener(*this, [this](const std::string& key, const std::string& value) {
        OnRemoteVariable(key, value);
    });
    missionBriefController->Init(cars);
    // From here on UseGroup no longer touches currentLvl, because the brief already holds its
    // group.
    briefInitialised_ = true;
    topViewController->Init(std::to_string(wallet.StandardCurrency()));
}

// Drops both scene connections, whose callbacks capture this object, and then the bus with its
// subscriptions.
void GameManager::OnDestroy() {
    sceneLoaded_.Disconnect();
    activeSceneChanged_.Disconnect();
    GameEvents::Dispose();
}

void GameManager::LoadBackgroundLevel() {
    auto& scenes = engine().scenes;
    // Connected before any load is requested, so the street's arrival cannot be missed.
    sceneLoaded_ = scenes.sceneLoaded.Connect(
        [this](engine::Scene& scene, engine::LoadSceneMode) { OnSceneLoaded(scene); });
    engine().log.Debug(std::string("USE GREEN SCREEN") +
                       (DebugSwitches::useGreenScreen ? "True" : "False"));
    if constexpr (DebugSwitches::useGreenScreen) {
        scenes.LoadSceneAsync("GreenScreen", engine::LoadSceneMode::Additive);
        return;
    }
    int index = DebugSwitches::debugBackground_2_to_9;
    if constexpr (!DebugSwitches::useSpecificBackground) {
        if (levelBuilderIndex.empty()) {
            throw std::out_of_range("Cannot select a random item from an empty list");
        }
        // The random number is a position in levelBuilderIndex; the entry found there is the scene
        // index that gets loaded.
        index = levelBuilderIndex[static_cast<std::size_t>(
            engine().random.Range(0, static_cast<int>(levelBuilderIndex.size())))];
    }
    engine().log.Debug("CALLED LOAD LEVEL" + std::to_string(index));
    scenes.LoadSceneAsync(index, engine::LoadSceneMode::Additive);
}

// Handles one load only: it disconnects first, so scenes loaded later do not replace the street.
void GameManager::OnSceneLoaded(engine::Scene& scene) {
    auto& scenes = engine().scenes;
    sceneLoaded_.Disconnect();
    // Both this pointer and the connection below must be in place before SetActiveScene, because
    // OnActiveSceneChanged reads loadedScene_ and ignores its own arguments.
    loadedScene_ = &scene;
    activeSceneChanged_ =
        scenes.activeSceneChanged.Connect([this](engine::Scene* previous, engine::Scene* next) {
            OnActiveSceneChanged(previous, next);
        });
    scenes.SetActiveScene(scene);
}

void GameManager::OnActiveSceneChanged(engine::Scene*, engine::Scene*) {
    activeSceneChanged_.Disconnect();
    // Searches the street just loaded. The start positions, the car's spawn place and the outro
    // all depend on this reference, so a street without it is refused at once.
    lvlRefs = loadedScene_->FindObjectOfType<LevelReferences>();
    if (!lvlRefs) {
        throw std::runtime_error("street scene \"" + loadedScene_->name() +
                                 "\" has no LevelReferences");
    }
    auto& prefs = engine().prefs();
    // Chooses the first view: the start screen while missionStartOB is 0, otherwise the next
    // mission's brief, or the garage home menu if showHome was set before the reload. The start
    // screen branch leaves showHome as it is.
    if (ReadPref(prefs, PrefKeys::missionStartOB) == 0) {
        WritePref(prefs, PrefKeys::Loading, 0);
        homeViewController->HideLoading(0);
        startScreenController->Init();
        player->SetPlayerTransform(*lvlRefs->playerStartPosition);
    } else if (!showHome) {
        player->SetPlayerTransform(*lvlRefs->playerStartPosition);
        missionBriefController->GetLevel(currentLvl);
        player->LookDown();
    } else {
        // The request is used up here; otherwise the load after this one would open the garage
        // again.
        showHome = false;
        GameEvents::Publish(GameEvents::ShowHomeView{});
        GameEvents::Publish(GameEvents::ShowTopView{});
        player->SetPlayerTransform(*garageHomeCam);
    }
}

// playerInGarage is tested for the fade before it is cleared, so the fade is published only when
// the player leaves the garage, not when already on the street.
void GameManager::OnStartScreenClicked() {
    if (playerInGarage)
        GameEvents::Publish(GameEvents::FadeIn{});
    playerInGarage = false;
    player->SetPlayerTransform(*lvlRefs->playerStartPosition);
    missionBriefController->GetLevel(DebugSwitches::useDebugLevel ? DebugSwitches::debugLevel_0_to_4
                                                                  : currentLvl);
    player->LookDown();
}

// Replaces any earlier car and seat box with fresh instances, then links the two. The work goes
// from placing, through linking and step settings, to Init, since Init should find the car
// complete.
void GameManager::OnCarSelected(const GameEvents::CarSelected& msg) {
    auto& scenes = engine().scenes;
    if (targetCar)
        scenes.DestroyImmediate(targetCar->gameObject());
    engine::Transform& spawn = *lvlRefs->carSpawnPos;
    // The car becomes a child of the spawn place, so a local position of zero puts it exactly
    // there.
    engine::GameObject& carObject = spawn.scene().Instantiate(*msg.car, &spawn);
    carObject.transform().SetLocalPosition(engine::Vector3(0));
    carObject.transform().SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    targetCar = carObject.GetComponent<Car>();
    if (!targetCar)
        throw std::runtime_error("template " + msg.car->name + " has no Car");
    engine().log.Debug("New car: " + carObject.name());

    if (puzzleBox)
        scenes.DestroyImmediate(puzzleBox->gameObject());
    // The box goes into the active scene, or into the manager's own scene when none is active.
    engine::Scene& active = scenes.GetActiveScene() ? *scenes.GetActiveScene() : scene();
    engine::GameObject& boxObject = active.Instantiate(*msg.missionData.puzzleBoxPrefab);
    puzzleBox = boxObject.GetComponent<PuzzleBox>();
    if (!puzzleBox) {
        throw std::runtime_error("template " + msg.missionData.puzzleBoxPrefab->name +
                                 " has no PuzzleBox");
    }
    // The box takes its pose from a marker on the car. Position and rotation are copied once, so
    // moving the marker later does not move the box through this code.
    const engine::Transform& boxPlace = *targetCar->puzzleBoxPosition;
    boxObject.transform().SetPosition(boxPlace.position());
    boxObject.transform().SetRotation(boxPlace.rotation());
    boxObject.transform().SetLocalScale(boxPlace.localScale());

    Car& car = *targetCar;
    // The lid, its collider and the close-up position belong to the box, but the car's steps use
    // them, so the car gets references to the new box's parts each time.
    car.puzzleBoxLid = puzzleBox->puzzleBoxLid;
    car.puzzleBoxCollider = puzzleBox->puzzleBoxCollider;
    car.carPositions.closerToBox = puzzleBox->closerToBoxPos;

    const LevelCars& mission = msg.missionData;
    car.wheelFixStep = mission.wheelFixStep;
    car.breakInStep = mission.breakInStep;
    car.openLidStep = mission.openLidStep;
    car.IgnitionStep = mission.IgnitionStep;
    car.hideSpeed = mission.hideSpeed;

    car.Init(mission, msg.carColor, msg.carReward);
    // Comes last because the controller receives both the car and the box, which must be linked by
    // then.
    hotWireController->Init(targetCar, puzzleBox);
}

// Clears levelStarted_ first, so missionUnderWay() stays false until StartSequence sets it.
// Without a car the extra cash is published as 0 and no sequence starts.
void GameManager::OnMissionBriefClosed(const GameEvents::MissionBriefClosed&) {
    levelStarted_ = false;
    GameEvents::Publish(GameEvents::SetExtraCashData{targetCar ? targetCar->reward : 0});
    if (!targetCar) {
        engine().log.Error("the mission brief closed before a car was chosen: no mission starts");
        return;
    }
    startSequence_ = StartCoroutine(StartSequence(), "GameManager.StartSequence");
}

// Prepares the car's steps at once, then gives the player 0.2 seconds before the mission begins.
// levelStarted_ turns true only after "Level Started" is sent, so an attempt stopped during the
// wait never counts as under way.
engine::Task GameManager::StartSequence() {
    targetCar->InitializeSteps();
    player->LookUp(5, 1);
    co_await engine::WaitSeconds(0.2f);
    player->MissionStart(targetCar, missionBriefController->missionData);
    SendLevelEvent("Level Started");
    levelStarted_ = true;
}

namespace {
// Walks the whole object tree, since sequences may run on components of nested children as well as
// on the root.
void StopSequencesUnder(engine::GameObject& root) {
    for (const auto& component : root.components())
        component->StopAllCoroutines();
    for (const auto& child : root.children())
        StopSequencesUnder(*child);
}
}  // namespace

void GameManager::StopAttemptWork() {
    // If the loss comes during the opening wait, this keeps MissionStart and the "Level Started"
    // event from following it.
    StopCoroutine(startSequence_);
    if (targetCar)
        StopSequencesUnder(targetCar->gameObject());
    if (puzzleBox)
        StopSequencesUnder(puzzleBox->gameObject());
    // The tools are reached through the player, so without one there is nothing further to stop.
    if (!player)
        return;
    player->StopAllCoroutines();
    if (ToolsHolder* hand = player->toolsHolder.get()) {
        StopSequencesUnder(hand->gameObject());
        // A tool at work may have left the hand (a slim jim pulling, a screwdriver in a lock).
        for (const engine::Handle<Equipment>& tool : hand->equipments) {
            if (tool)
                StopSequencesUnder(tool->gameObject());
        }
    }
}

void GameManager::SendPhaseEvent(const char* eventName) {
    // An arrival can decide the attempt on its own (no alarm time left): the phase is not
    // reached then.
    if (!GameEvents::AttemptOver())
        SendLevelEvent(eventName);
}

// Sends currentLvl as the zero-based mission index. A loss leaves it unchanged, so "Level Failed"
// carries the same index as "Level Started" unless a group change moved it in between.
void GameManager::SendLevelEvent(const char* eventName) {
    const AnalyticsParams params{{"Level", AnalyticsValue(std::int64_t{currentLvl})}};
    Services().SendAnalyticsEvent(eventName, params, false);
}

// Sets highjackStarted so that OnReachedDoor does not start the hijack a second time; a mission
// that reaches the door without the wheel step starts it there.
void GameManager::OnReachedWheel() {
    hotWireController->StartHighJack();
    highjackStarted = true;
    SendPhaseEvent("Phase-WheelFix");
}

void GameManager::OnReachedDoor() {
    if (!highjackStarted)
        hotWireController->StartHighJack();
    SendPhaseEvent("Phase-Door");
}

void GameManager::OnReachedUnderSeat() {
    SendPhaseEvent("Phase-CableBoxLid");
}

void GameManager::OnReachedCableBox() {
    SendPhaseEvent("Phase-CableBoxInterior");
}

void GameManager::OnReachedIgnition() {
    SendPhaseEvent("Phase-Ignition");
}

// The bus delivers this once per attempt (GameEvents::EndAttempt).
void GameManager::OnGameOver(const GameEvents::GameOver& msg) {
    // A lost car stays in view behind the game-over screen: nothing of it moves on or sounds.
    levelStarted_ = false;
    // Runs before EndSequence is started, and leaves this manager's other coroutines alone, so the
    // ending itself is not stopped.
    if (!msg.win)
        StopAttemptWork();
    auto& prefs = engine().prefs();
    int levelsComplete = ReadPref(prefs, PrefKeys::LevelsComplete);
    if (msg.win) {
        // A hand-edited index below 0 played the first mission; counts stop at their top.
        currentLvl = CountUp(std::max(ReadPref(prefs, PrefKeys::CurrentLvl), 0));
        // The stored index wraps while currentLvl does not: with 5 missions, winning the one at
        // index 4 sets currentLvl to 5 but stores 0, so the next load begins again at the first.
        WritePref(prefs, PrefKeys::CurrentLvl, currentLvl < cars->Count() ? currentLvl : 0);
        // Unlike the mission index, this count does not wrap. A loss writes back the value that
        // was read.
        levelsComplete = CountUp(std::max(levelsComplete, 0));
    }
    WritePref(prefs, PrefKeys::LevelsComplete, levelsComplete);
    StartCoroutine(EndSequence(msg.win), "GameManager.EndSequence");
    if (cameraShaker)
        cameraShaker->Shake();
}

engine::Task GameManager::EndSequence(bool win) {
    if (!win) {
        SendLevelEvent("Level Failed");
        gameOverController->Init();
        co_return;
    }
    engineStartView->SetActive(true);
    if (targetCar)
        targetCar->CarPurr();
    co_await engine::WaitSeconds(1.5f);
    engineStartView->SetActive(false);
    // The outro object is activated before its Init, and the street is hidden only once the outro
    // is active.
    outroManager->gameObject().SetActive(true);
    lvlRefs->gameObject().SetActive(false);
    // OnGameOver has already counted currentLvl up, so the outro receives the number after the
    // mission just won: 3 for the one at index 2.
    outroManager->Init(levelCompleteController.get(), &wallet, targetCar, currentLvl);
}

// Handles one remote value at a time, in whatever order they arrive. Unknown keys change nothing
// but the debug text, to which each pair is added.
void GameManager::OnRemoteVariable(const std::string& key, const std::string& value) {
    if (key == "review_prompt") {
        review_prompt = ParseInt(value);
    } else if (key == "ab_config") {
        ab_config = ParseInt(value);
        // Any nonzero number selects group B; 0 or a text that does not parse selects group A.
        UseGroup(ab_config != 0 ? carsConfigB : carsConfigA);
    } else if (key == "ab_experiment_group") {
        // The experiment group is reported only while OBDone is still 0.
        if (ReadPref(engine().prefs(), PrefKeys::OBDone) == 0) {
            const AnalyticsParams params{{"group_value", AnalyticsValue(value)}};
            Services().SendAnalyticsEvent("ab_experiment_group", params, false);
        }
    }
    missionBriefController->debugText += key + ": " + value + "\n";
}

// Checking the raw stored index again can restore a mission: a stored 7 becomes 0 in a group of 5,
// but is 7 again if a group of 10 replaces it in time.
void GameManager::UseGroup(const LevelGroupConfig* group) {
    cars = group;
    // Before the brief takes its group, the mission index must be valid in the group it will
    // read; afterwards the brief keeps its own group and only the win wrap-around follows.
    if (!briefInitialised_)
        currentLvl = storedLvl_ >= 0 && storedLvl_ < cars->Count() ? storedLvl_ : 0;
}

void GameManager::OnLevelComplete1Closed() {
    outroManager->StopSequence();
    // The limit is inclusive: with review_prompt at 3, a progress of 3 asks for a rating and 2
    // does not.
    if (ReadPref(engine().prefs(), PrefKeys::CurProg) >= review_prompt) {
        Services().ShowRatingPrompt();
    }
}

void GameManager::MoveToGarageHome() {
    // Coming from the street with a car that has a garage camera, the player first takes over that
    // camera's place, and the camera is then switched off, so the move to the garage view starts
    // from there.
    if (!playerInGarage && targetCar && targetCar->outroReferences.garageCam) {
        engine::Camera& cam = *targetCar->outroReferences.garageCam;
        player->SetPlayerTransform(cam.transform());
        cam.SetEnabled(false);
    }
    if (bobScript)
        bobScript->SetEnabled(true);
    player->LookUp(0, 0.5f);
    // MovePlayer needs the old value of playerInGarage, so the flag is set only after the call.
    player->MovePlayer(*garageHomeCam, playerInGarage, 60, 0.5f);
    playerInGarage = true;
}

// Head bobbing is off while this menu is open; MoveToGarageHome turns it on again. bobScript may
// be unset.
void GameManager::MoveToGarageUpgrading() {
    if (bobScript)
        bobScript->SetEnabled(false);
    player->MovePlayer(*garageCam, false, 85, 0.5f);
}

// Works like the upgrade view with its own camera place, and likewise leaves playerInGarage as it
// was.
void GameManager::MoveToCollection() {
    if (bobScript)
        bobScript->SetEnabled(false);
    player->MovePlayer(*collectionCam, false, 85, 1);
}

// Withdraws a pending garage request, so a later load goes to the street instead of the garage
// home menu.
void GameManager::OnSetStreetView() {
    showHome = false;
}

}  // namespace game
