#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Task.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace game {

class Car;
class LevelCompleteController;
class MusicManager;
class Wallet;

// The reward scene after a won mission: the player revs the stolen car on the rev gauge, it
// burns out and drives an endless street under three cameras while the cash panel is open,
// then rolls into the garage for the progress panel.
class OutroManager : public engine::Component {
public:
    static constexpr float kRevRate = 0.85f;     // needle per second, up and down
    static constexpr float kLaunchValue = 0.8f;  // lifting the finger from here launches
    static constexpr float kFlashValue = 0.65f;  // the gauge's green zone
    static constexpr float kHeavyValue = 0.66f;  // rev rumble thresholds
    static constexpr float kMediumValue = 0.33f;
    static constexpr float kHeldWobbleRate = 20;   // body wobbles per needle unit, revving
    static constexpr float kIdleWobbleRate = 30;   // and falling back
    static constexpr float kWobbleDegrees = 0.2f;  // body roll each way
    static constexpr float kPanelBeforeBurnoutEnds = 0.6f;
    static constexpr float kRollRate = 0.5f;   // garage roll-in
    static constexpr float kRollSteps = 20;    // its lerp divisor
    static constexpr float kRollLength = 2;    // its counter's end
    static constexpr float kCameraSteps = 10;  // garage drift lerp divisor
    static constexpr float kCameraLength = 2;
    static constexpr float kProgressPanelAt = 0.7f;
    static constexpr float kDriftDelay = 1;
    static constexpr float kGarageVolume = 0.5f;
    static constexpr float kGarageYaw = 180;
    static constexpr const char* kReleaseText = "RELEASE TO GO!";
    // Indices into `clips`.
    static constexpr int kRevClip = 1;
    static constexpr int kLaunchClip = 2;
    static constexpr int kGarageClip = 3;
    static constexpr int kMinClips = 4;

    // Authored.
    float stepDuration = 2;  // seconds per driving shot
    engine::Handle<engine::Transform> outroStartPos;
    float carSpeed = 1;  // units per second
    engine::Handle<engine::Transform> carGaragePos;
    engine::Handle<engine::Transform> garageEndPos;
    engine::Handle<MusicManager> musicManager;
    engine::Handle<engine::AudioSource> outroAS;
    engine::Handle<engine::AudioSource> CarEngineAS;
    std::vector<engine::AudioClipPtr> clips;  // 1 rev, 2 launch, 3 garage ambience; 0 unused
    engine::Handle<engine::GameObject> garageCharacters;

    // Handed in by Init.
    engine::Handle<Car> car;
    engine::Handle<LevelCompleteController> completeController;
    Wallet* wallet = nullptr;
    int currentLvl = 0;

    // Driving state.
    bool isMoving = false;
    bool isLooping = false;

    // Revving state: the rev amount before clamping (may go negative), the needle value, and
    // whether the finger has let the car go.
    float elapsed = 0;
    float currentValue = 0;
    bool finished = false;
    engine::Handle<engine::Text> revText;
    engine::Handle<engine::Transform> carBody;

    // Awake: checks the authored clip list.
    void Awake() override;
    // Drives the car forward while the driving stage runs.
    void Update() override;

    // From the game manager once the engine has started: takes the car to the start position,
    // shows the rev gauge and starts revving. A car of an earlier getaway is destroyed.
    void Init(LevelCompleteController* completeController, Wallet* wallet, engine::Handle<Car> car,
              int currentLvl);
    // The driving stage; the revving stage calls it when the car launches.
    void StartOutro();
    // The cash panel closed: every sequence of the getaway stops and the garage stage begins.
    void StopSequence();

private:
    engine::Task RevEngine();
    engine::Task RevPass();
    engine::Task OutroSequence();
    engine::Task StepOne();
    engine::Task StepOneVibrate();
    engine::Task VibrationSlowDown();
    engine::Task StepTwo();
    engine::Task StepThree();
    engine::Task StepFour();
    engine::Task StepFive();
    engine::Task MoveCar();
    engine::Task MoveCamera();

    void VibrateBy(float value);
    void WobbleBody(float rate);
    void SetWheelsSpinning(bool on);
    void PlayTireSmoke();
    void StopTireSmoke();
    void PlayClip(int index);
};

}  // namespace game
