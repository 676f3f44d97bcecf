/*
 * Builds a small but complete getaway in an empty scene and gives tests the controls to play it.
 * SetUp wires the screen, music, garage and an inactive getaway object; Win then adds a car, wakes
 * the getaway and hands it the screen, wallet and car. From there Press, Release, Launch and Run
 * feed input and time through engine steps, so game code advances only when a helper steps the
 * engine. Tests read the results from the scene pointers, the gauge and the counters that SetUp's
 * bus subscriptions raise.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/OneScene.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/core/MusicManager.h"
#include "game/core/Wallet.h"
#include "game/getaway/OutroManager.h"
#include "game/getaway/WheelRotator.h"
#include "game/heist/Car.h"
#include "game/meta/LevelCompleteController.h"
#include "game/meta/LevelCompleteView.h"

namespace getaway_test {

inline constexpr float kDt = 1.0f / 60;
// Half of the 540 by 960 screen set in SetUp; change the two together.
inline constexpr engine::Vector2 kScreenMiddle{270, 480};

// 800 samples at 8000 a second make a tenth of a second of mono sound.
inline engine::AudioClipPtr Clip(const char* name) {
    return std::make_shared<engine::AudioClip>(name, 8000, 1, std::vector<float>(800, 0.1f));
}

// The gauge's green light: idle until "Flash" plays it once.
inline engine::AnimatorControllerPtr FlashController() {
    auto c = std::make_shared<engine::AnimatorController>("TestFlash");
    c->AddTrigger("Flash");
    c->AddState({.name = "Idle", .length = 1, .loop = true});
    c->AddState({.name = "Flash", .length = 0.25f});
    c->AddAnyStateTransition("Flash",
                             {.conditions = {engine::AnimatorCondition::Trigger("Flash")}});
    // Returns by itself once the flash has played out: 0.25 s, or 15 frames at kDt.
    c->AddTransition("Flash", "Idle", {.hasExitTime = true, .exitTime = 1});
    return c;
}

// What one getaway needs: a car with its getaway references, the level-complete screen with
// the panels it shows, the music, the start and garage positions; the getaway object built
// hidden and woken as the game manager does on a win.
struct GetawayScene : ::testing::Test {
    // The first member, so it is built before the others and destroyed after them: the wallet
    // takes its prefs and log from it, and the raw pointers below refer to objects in its scene.
    engine::Engine engine{engine::Engine::Options{}};
    engine::Scene* scene = nullptr;
    game::Wallet wallet;
    game::OutroManager* outro = nullptr;
    game::LevelCompleteController* screen = nullptr;
    game::LevelCompleteView* view = nullptr;
    engine::GameObject* garageCharacters = nullptr;
    // The whole list goes to the outro, so the order matters: the first entry holds index 0 and
    // keeps "rev" at 1.
    std::vector<engine::AudioClipPtr> clips = {Clip("unused"), Clip("rev"), Clip("launch"),
                                               Clip("garage")};
    engine::AudioClipPtr getawayMusic = Clip("getawayMusic");
    game::MusicManager* music = nullptr;
    int topViews = 0;
    int cashPanels = 0;  // each InitView1 unlocks the car's colour, which says so on the bus
    // Counts UpdateProgress messages whose isBonus is false; bonus ones are left out.
    int progressSteps = 0;

    void SetUp() override {
        // The bus must be up before the subscriptions below. Their lambdas capture this, and
        // TearDown disposes the bus while the fixture still exists.
        game::GameEvents::Init();
        scene = &testutil::LoadEmptyScene(engine, 1, "Game");
        engine.input.SetScreenSize(540, 960);
        wallet.Init(engine.prefs(), engine.log);
        game::GameEvents::Receive<game::GameEvents::ShowTopView>()
            ->Subscribe([this] { ++topViews; })
            .Release();
        game::GameEvents::Receive<game::GameEvents::EnableCollectionBadge>()
            ->Subscribe([this] { ++cashPanels; })
            .Release();
        game::GameEvents::Receive<game::GameEvents::UpdateProgress>()
            ->Subscribe([this](const game::GameEvents::UpdateProgress& m) {
                if (!m.isBonus)
                    ++progressSteps;
            })
            .Release();

        BuildScreen();
        engine::GameObject& musicObject = scene->CreateGameObject("Music");
        music = &musicObject.AddComponent<game::MusicManager>();
        // Index 1 is the same clip object as the getawayMusic member, so a test can compare the
        // playing clip with it.
        music->musicClips = {Clip("gameMusic"), getawayMusic};
        music->musicSource = &musicObject.AddComponent<engine::AudioSource>();

        engine::GameObject& garage = scene->CreateGameObject("Garage");
        garage.transform().SetPosition({0, 0, -60});
        garageCharacters = &scene->CreateGameObject("Crew", &garage.transform());
        garageCharacters->SetActive(false);

        engine::GameObject& getaway = scene->CreateGameObject("Getaway");
        // Made inactive before the OutroManager is added, so that the component does not wake
        // until Win, when all the references below are filled in.
        getaway.SetActive(false);
        getaway.transform().SetPosition({400, 0, 0});
        outro = &getaway.AddComponent<game::OutroManager>();
        outro->outroStartPos = &Place(getaway, "Start", {1.3f, 0, 0});
        // With the garage at z = -60 this place is at z = -46 in the world and the end position at
        // z = -58, 12 units further in.
        outro->carGaragePos = &Place(garage, "CarGaragePos", {0, 0, 14});
        outro->garageEndPos = &Place(garage, "GarageEndPos", {0, 0, 2});
        outro->carSpeed = 12;
        outro->musicManager = music;
        outro->outroAS = &getaway.AddComponent<engine::AudioSource>();
        auto& idle = scene->CreateGameObject("Engine", &getaway.transform())
                         .AddComponent<engine::AudioSource>();
        idle.SetClip(Clip("idle"));
        idle.loop = true;
        outro->CarEngineAS = &idle;
        outro->clips = clips;
        outro->garageCharacters = garageCharacters;
        // One frame runs with the scene in place and the getaway still inactive, so tests begin
        // with the other objects already stepped once.
        engine.Step(kDt);
    }
    void TearDown() override { game::GameEvents::Dispose(); }

    // The position is relative to the parent. The scene owns the new object, so callers may keep
    // the returned transform's address for as long as that object lives.
    engine::Transform& Place(engine::GameObject& parent, const char* name, engine::Vector3 at) {
        engine::GameObject& go = scene->CreateGameObject(name, &parent.transform());
        go.transform().SetLocalPosition(at);
        return go.transform();
    }

    // The level-complete screen with every control its panels have.
    void BuildScreen() {
        engine::GameObject& root = scene->CreateGameObject("LevelComplete");
        view = &root.AddComponent<game::LevelCompleteView>();
        auto text = [&](engine::GameObject& parent, const char* name) {
            return &scene->CreateGameObject(name, &parent.transform()).AddComponent<engine::Text>();
        };
        auto button = [&](engine::GameObject& parent, const char* name) {
            return &scene->CreateGameObject(name, &parent.transform())
                        .AddComponent<engine::Button>();
        };
        auto image = [&](engine::GameObject& parent, const char* name) {
            return &scene->CreateGameObject(name, &parent.transform())
                        .AddComponent<engine::Image>();
        };
        auto& v0 = view->view0Data;
        v0.bg = &scene->CreateGameObject("View0", &root.transform());
        v0.needle = image(*v0.bg, "Needle");
        v0.trailMask = image(*v0.bg, "TrailMask");
        v0.trail = image(*v0.bg, "Trail");
        v0.obText = text(*v0.bg, "Hint");
        // Launch watches this label for kReleaseText, so the starting hint has to be a different
        // text.
        v0.obText->text = "HOLD TO REV";
        view->greenObject = &scene->CreateGameObject("Green", &v0.bg->transform())
                                 .AddComponent<engine::Animator>(FlashController());
        // All three panels start hidden, so one that is active later was opened by the code under
        // test.
        v0.bg->SetActive(false);

        auto& v1 = view->view1Data;
        v1.bg = &scene->CreateGameObject("View1", &root.transform());
        v1.currentMoney = text(*v1.bg, "Money");
        v1.reward = text(*v1.bg, "Reward");
        v1.cardName = text(*v1.bg, "CarName");
        v1.timeLeft = text(*v1.bg, "TimeLeft");
        v1.multiplyBtn = button(*v1.bg, "Multiply");
        v1.multiplyText = text(v1.multiplyBtn->gameObject(), "Caption");
        v1.nextBtn = button(*v1.bg, "Collect");
        v1.moneyVfx = &scene->CreateGameObject("MoneyVfx", &v1.bg->transform());
        // Hidden separately from its panel, so that showing View1 does not show the effect as
        // well.
        v1.moneyVfx->SetActive(false);
        v1.bg->SetActive(false);

        auto& v2 = view->view2Data;
        v2.bg = &scene->CreateGameObject("View2", &root.transform());
        v2.nextBtn = button(*v2.bg, "Next");
        v2.bonusProgBtn = button(*v2.bg, "Bonus");
        v2.bg->SetActive(false);

        // Added after the panels are filled, but its view is set only once AddComponent has
        // returned; no frame is stepped in between.
        screen = &root.AddComponent<game::LevelCompleteController>();
        screen->view = view;
    }

    // A car with what the getaway works with: a body tagged "CarGO" under the first child,
    // four spinning wheels, rear tyre smoke with skid trails, the six cameras and its body for
    // the street blocks.
    game::Car& MakeCar(const char* name = "Car") {
        engine::GameObject& root = scene->CreateGameObject(name);
        root.transform().SetPosition({3.45f, 0, 8});
        auto& car = root.AddComponent<game::Car>();
        car.carDetails.CarInfoName = "Pipit";
        car.carColors = {{1, 0, 0, 1}};
        car.reward = 1000;
        // Created before the cameras and the other children, since the tagged body has to sit
        // under the root's first child. An object created earlier under the root would take that
        // place.
        engine::GameObject& model = scene->CreateGameObject("Model", &root.transform());
        scene->CreateGameObject("Body", &model.transform()).SetTag("CarGO");
        game::OutroReferences& refs = car.outroReferences;
        // Points at the handles inside the car's own references, so that assigning through slot in
        // the loop fills the car itself.
        engine::Handle<game::WheelRotator>* wheels[] = {&refs.wheelFR, &refs.wheelFL, &refs.wheelRL,
                                                        &refs.wheelRR};
        for (auto* slot : wheels) {
            auto& wheel = scene->CreateGameObject("Wheel", &model.transform())
                              .AddComponent<game::WheelRotator>();
            wheel.rotationSpeed = {900, 0, 0};
            // Wheels start disabled, as do the cameras and the collider below, so that a test can
            // tell when the getaway switches them on.
            wheel.SetEnabled(false);
            *slot = &wheel;
        }
        for (auto* slot : {&refs.tireScreechRL, &refs.tireScreechRR}) {
            auto& smoke = scene->CreateGameObject("Smoke", &model.transform())
                              .AddComponent<engine::ParticleSystem>();
            // Keeps the smoke from starting by itself, so a playing system was started by the
            // getaway.
            smoke.playOnAwake = false;
            smoke.maxParticles = 8;
            // The trail hangs under its smoke object, so it can be reached from the tireScreech
            // handle as a child.
            scene->CreateGameObject("Skid", &smoke.transform())
                .AddComponent<engine::TrailRenderer>();
            *slot = &smoke;
        }
        engine::Handle<engine::Camera>* cameras[] = {&refs.overheadCamera, &refs.wheelCamera,
                                                     &refs.sideCamera,     &refs.frontCamera,
                                                     &refs.backCamera,     &refs.garageCam};
        for (auto* slot : cameras) {
            auto& camera =
                scene->CreateGameObject("Camera", &root.transform()).AddComponent<engine::Camera>();
            camera.SetEnabled(false);
            *slot = &camera;
        }
        // Start and end are both local to the car's root, so they travel with it: from here the
        // end lies 2 further back and 0.1 higher.
        refs.garageCam->transform().SetLocalPosition({0, 1.5f, -4});
        refs.garageCamEndPos = &Place(root, "GarageCamEnd", {0, 1.6f, -6});
        // Unlike the 900 the wheels are built with, so a test can see which of the two speeds a
        // wheel has.
        refs.garageWheelSpeed = {120, 0, 0};
        auto& body = root.AddComponent<engine::BoxCollider>();
        body.isTrigger = true;
        body.SetEnabled(false);
        return car;
    }

    // As the game manager hands over on a win.
    game::Car& Win() {
        // Each call builds another car, while the outro, screen and wallet are the ones from
        // SetUp.
        game::Car& car = MakeCar();
        // Activated before Init, so the component has woken by the time it receives the screen,
        // wallet and car.
        outro->gameObject().SetActive(true);
        outro->Init(screen, &wallet, &car, 1);
        return car;
    }

    void Run(float seconds) {
        // Adding a half rounds to the nearest frame, so a quotient just under a whole number does
        // not lose one. 0.25 s gives 15 frames; 0.005 s is 0.3 of a frame and gives none.
        const int frames = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < frames; ++i)
            engine.Step(kDt);
    }
    // The pointer stays down after this frame, so a Run that follows is time spent holding, until
    // Release.
    void Press() {
        engine.input.PointerDown(kScreenMiddle);
        engine.Step(kDt);
    }
    void Release() {
        engine.input.PointerUp(kScreenMiddle);
        engine.Step(kDt);
    }
    // Holds until the gauge says to let go, then lets go: the car launches.
    void Launch() {
        // Needs a getaway started by Win: the loop ends only when the hint changes to the release
        // text. The time it takes depends on the gauge, so no frame count is fixed here.
        Press();
        while (view->view0Data.obText->text != game::OutroManager::kReleaseText)
            engine.Step(kDt);
        Release();
    }

    // The cast is to a reference, so it throws std::bad_cast if the engine runs with another kind
    // of backend.
    engine::RecordingHapticsBackend& haptics() {
        return dynamic_cast<engine::RecordingHapticsBackend&>(engine.haptics.backend());
    }
    // What the gauge shows, 0 at rest to 1 at full revs: its trail fills from half to whole.
    float Gauge() const { return (view->view0Data.trailMask->fillAmount() - 0.5f) * 2; }
};

}  // namespace getaway_test
