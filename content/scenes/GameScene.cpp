#include "content/GameContent.h"
#include "content/Palette.h"
#include "content/audio/GameAudio.h"
#include "content/audio/GameClips.h"
#include "content/models/CrewFigures.h"
#include "content/models/GarageShell.h"
#include "content/models/GarageUpgradeObjects.h"
#include "content/scenes/GetawayObject.h"
#include "content/scenes/NightLighting.h"
#include "content/scenes/Scenes.h"
#include "content/screens/BriefScreen.h"
#include "content/screens/CarCollectionScreen.h"
#include "content/screens/CrewScreen.h"
#include "content/screens/DaySystemScreen.h"
#include "content/screens/EngineStartScreen.h"
#include "content/screens/ExtraCashScreen.h"
#include "content/screens/FadeScreen.h"
#include "content/screens/GameOverScreen.h"
#include "content/screens/HomeScreen.h"
#include "content/screens/HotwireScreen.h"
#include "content/screens/LevelCompleteScreen.h"
#include "content/screens/MessagesScreen.h"
#include "content/screens/OnboardingScreen.h"
#include "content/screens/PauseScreen.h"
#include "content/screens/SettingsScreen.h"
#include "content/screens/StartScreen.h"
#include "content/screens/TopBarScreen.h"
#include "content/screens/UpgradesScreen.h"
#include "content/tools/Hand.h"
#include "content/tools/PhoneTool.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/core/AudioManager.h"
#include "game/core/CameraShaker.h"
#include "game/core/MusicManager.h"
#include "game/flow/GameManager.h"
#include "game/getaway/OutroManager.h"
#include "game/heist/HeadBob.h"
#include "game/heist/PlayerController.h"
#include "game/heist/WorkLamp.h"
#include "game/hotwire/HotwireController.h"
#include "game/meta/CarCollectionController.h"
#include "game/meta/CarInfoController.h"
#include "game/meta/CrewController.h"
#include "game/meta/DaySystemController.h"
#include "game/meta/ExtraCashController.h"
#include "game/meta/FadeController.h"
#include "game/meta/GameOverController.h"
#include "game/meta/GarageUpgrades.h"
#include "game/meta/HomeView.h"
#include "game/meta/HomeViewController.h"
#include "game/meta/LevelCompleteController.h"
#include "game/meta/LevelCompleteView.h"
#include "game/meta/MessagesController.h"
#include "game/meta/MissionBriefController.h"
#include "game/meta/PauseController.h"
#include "game/meta/SettingsController.h"
#include "game/meta/StartScreenController.h"
#include "game/meta/TopViewController.h"
#include "game/meta/UpgradesController.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Scene;

// Gives the component an object of its own under `parent`. The scene owns both, so callers may
// keep the address but must not delete it.
template <class T>
T& Controller(Scene& scene, GameObject& parent, const char* name) {
    return scene.CreateGameObject(name, &parent.transform()).AddComponent<T>();
}

// An empty object that marks a place and a direction, both local to `parent`; the manager moves
// its view by such poses without a camera standing at each.
engine::Transform& Pose(Scene& scene, GameObject& parent, const char* name, engine::Vector3 pos,
                        engine::Vector3 euler) {
    GameObject& go = scene.CreateGameObject(name, &parent.transform());
    go.transform().SetLocalPosition(pos);
    go.transform().SetLocalEulerAngles(euler);
    return go.transform();
}

void BuildGameScene(Scene& scene, const GameContent& content) {
    // The street that loads next keeps the same night; the moon lights both.
    ApplyNightLighting(scene.engine().render.settings);
    AddMoonlight(scene);

    GameObject& managerObject = scene.CreateGameObject("GameManager");
    auto& gm = managerObject.AddComponent<game::GameManager>();
    gm.carsConfigA = &content.groupA;
    gm.carsConfigB = &content.groupB;
    for (int i = 0; i < kStreetSceneCount; ++i)
        gm.levelBuilderIndex.push_back(kFirstStreetScene + i);

    GameObject& player = scene.CreateGameObject("Player");
    auto& playerController = player.AddComponent<game::PlayerController>();
    gm.player = &playerController;
    auto& winSound = player.AddComponent<engine::AudioSource>();
    winSound.SetClip(SharedGameClips().missionWon);
    playerController.playerAS = &winSound;
    // The pivot pitches the view for the brief and the walk; the camera under it bobs.
    GameObject& camHolder = scene.CreateGameObject("CamHolder", &player.transform());
    playerController.camHolder = &camHolder.transform();
    GameObject& camera = scene.CreateGameObject("Main Camera", &camHolder.transform());
    camera.SetTag("MainCamera");
    // Past a hundred metres the night fog has swallowed everything: nothing there is drawn.
    auto& view = camera.AddComponent<engine::Camera>();
    view.farClipPlane = 100;
    // A taller phone sees more above and below, never less across: the garage's crew beside
    // the bay and a puzzle's width stay in view as on a 9:16 screen.
    view.narrowestAspect = 9.0f / 16.0f;
    gm.bobScript = &camera.AddComponent<game::HeadBob>();
    playerController.headBob = gm.bobScript;
    AddHackingPhone(BuildHand(camera, playerController));
    auto& shaker = camera.AddComponent<game::CameraShaker>();
    shaker.shakeDuration = 0.25f;
    shaker.shakeVal = 0.06f;
    gm.cameraShaker = &shaker;
    // The player's torch, a hand above and to the right of the eye so the parts it lights keep
    // some shape; it reaches the car's side from the door position and no further.
    GameObject& torch = scene.CreateGameObject("WorkLamp", &camera.transform());
    torch.transform().SetLocalPosition({0.25f, 0.3f, 0});
    auto& torchLight = torch.AddComponent<engine::Light>();
    torchLight.type = engine::LightType::Point;
    torchLight.color = palette::kWorkTorch;
    torchLight.intensity = palette::kWorkTorchIntensity;
    torchLight.range = palette::kWorkTorchRange;
    torch.AddComponent<game::WorkLamp>().lamp = &torchLight;

    // The garage sits well behind the street; the camera poses look into it.
    GameObject& garage = scene.CreateGameObject("Garage");
    garage.transform().SetLocalPosition({0, 0, -60});
    // Far enough back that the crew beside the bay stand in the frame with the car.
    gm.garageHomeCam = &Pose(scene, garage, "GarageHomeCam", {0, 1.8f, -5.6f}, {9, 0, 0});
    gm.garageCam = &Pose(scene, garage, "GarageCam", {3, 2.4f, -3}, {20, -35, 0});
    // Facing the neon frame on the back wall: the backdrop the showroom stage is drawn over.
    gm.collectionCam = &Pose(scene, garage, "CollectionCam", {0, 1.6f, -1.2f}, {10, 180, 0});
    BuildGarageShell(garage);

    // Every screen of the game scene hangs under this one canvas; screen builders add their
    // panels here, each in its own file under content/screens/.
    GameObject& ui = scene.CreateGameObject("UI");
    ui.AddComponent<engine::Canvas>();
    (void)ui;

    GameObject& controllers = scene.CreateGameObject("Controllers");
    gm.carInfoController = &Controller<game::CarInfoController>(scene, controllers, "CarInfo");
    gm.hotWireController = &Controller<game::HotwireController>(scene, controllers, "Hotwire");
    BuildHotwireScreen(ui, *gm.hotWireController);
    gm.levelCompleteController =
        &Controller<game::LevelCompleteController>(scene, controllers, "LevelComplete");
    gm.gameOverController = &Controller<game::GameOverController>(scene, controllers, "GameOver");
    gm.startScreenController =
        &Controller<game::StartScreenController>(scene, controllers, "StartScreen");
    gm.missionBriefController =
        &Controller<game::MissionBriefController>(scene, controllers, "MissionBrief");
    // Under the top bar, which stays in sight above the level-complete panels.
    game::LevelCompleteView& levelCompleteView =
        BuildLevelCompleteScreen(ui, *gm.levelCompleteController);
    gm.topViewController = &Controller<game::TopViewController>(scene, controllers, "TopView");
    BuildTopBarScreen(scene, ui, *gm.topViewController, content.unlocks);
    gm.homeViewController = &Controller<game::HomeViewController>(scene, controllers, "HomeView");
    gm.UpgradesController = &Controller<game::UpgradesController>(scene, controllers, "Upgrades");
    gm.daySystemController =
        &Controller<game::DaySystemController>(scene, controllers, "DaySystem");
    gm.settingsController = &Controller<game::SettingsController>(scene, controllers, "Settings");
    gm.garageUpgrades = &Controller<game::GarageUpgrades>(scene, controllers, "GarageUpgrades");
    gm.audioManager = &Controller<game::AudioManager>(scene, controllers, "Audio");
    gm.musicManager = &Controller<game::MusicManager>(scene, controllers, "Music");
    SetUpGameAudio(*gm.audioManager, *gm.musicManager, SharedGameClips());
    BuildBriefScreen(ui, *gm.missionBriefController, *gm.musicManager, content.carDetails);
    BuildHomeScreen(ui, *gm.homeViewController, *gm.missionBriefController);
    BuildGarageUpgrades(garage, *gm.garageUpgrades, content.upgrades, *gm.musicManager);
    BuildUpgradesScreen(ui, *gm.UpgradesController);
    BuildDaySystemScreen(*gm.homeViewController->view->bg, *gm.daySystemController,
                         content.dayPatterns);
    BuildCarCollectionScreen(
        ui, garage, Controller<game::CarCollectionController>(scene, controllers, "CarCollection"),
        content.carCollection);
    BuildCarInfoScreen(ui, *gm.carInfoController);
    BuildStartScreen(ui, *gm.startScreenController, *gm.musicManager);
    BuildGameOverScreen(ui, *gm.gameOverController);
    // Over the garage, under the settings panel the top bar opens.
    BuildExtraCashScreen(ui,
                         Controller<game::ExtraCashController>(scene, controllers, "ExtraCash"));
    BuildCrewScreen(ui, Controller<game::CrewController>(scene, controllers, "Crew"),
                    AddCrewFigures(garage));
    // Over every screen of the game, under the settings its pause panel opens.
    auto& pause = Controller<game::PauseController>(scene, controllers, "Pause");
    pause.gameManager = &gm;
    pause.home = gm.homeViewController->view;
    pause.settings = gm.settingsController;
    BuildPauseScreen(ui, pause);
    BuildSettingsScreen(ui, *gm.settingsController);
    BuildMessagesScreen(ui, Controller<game::MessagesController>(scene, controllers, "Messages"));
    // Over the mission's screens, under the fade.
    BuildOnboardingScreen(ui, controllers);
    BuildFadeScreen(ui, Controller<game::FadeController>(scene, controllers, "Fade"));

    gm.outroManager = &BuildGetaway(scene, garage, *gm.musicManager, SharedGameClips());

    levelCompleteView.musicManager = gm.musicManager;
    levelCompleteView.outroAS = gm.outroManager->outroAS;
    levelCompleteView.garageCharacters = gm.outroManager->garageCharacters;

    gm.engineStartView = &BuildEngineStartScreen(ui);
}

}  // namespace

void RegisterGameScene(engine::SceneRegistry& scenes, const GameContent& content) {
    // The builder runs after this function has returned, so it captures a pointer to the content;
    // the caller must keep the content alive for as long as the scene can be loaded.
    const GameContent* data = &content;
    scenes.Add(kGameScene, "Game", [data](Scene& scene) { BuildGameScene(scene, *data); });
}

}  // namespace content
