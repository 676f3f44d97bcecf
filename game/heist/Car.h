#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Types.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Task.h"
#include "game/core/CarBody.h"
#include "game/core/CarDetails.h"
#include "game/core/LevelCars.h"
#include "game/core/StepTypes.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace game {

class Door;
class IgnitionBox;
class ScrewsPuzzle;
class WheelBoot;
class WheelRotator;

// The player's work positions around a car.
struct NavigationPositions {
    engine::Handle<engine::Transform> wheelFix;
    engine::Handle<engine::Transform> outsideDoor;
    engine::Handle<engine::Transform> underDriverSide;
    engine::Handle<engine::Transform> wedgingPosition;
    engine::Handle<engine::Transform> closerToBox;  // replaced by the seat box's at car selection
};

// What the getaway films and spins; the game manager's garage move reads garageCam.
struct OutroReferences {
    engine::Handle<WheelRotator> wheelFR;
    engine::Handle<WheelRotator> wheelFL;
    engine::Handle<WheelRotator> wheelRL;
    engine::Handle<WheelRotator> wheelRR;
    // Tyre smoke at the rear wheels, each with a skid-mark trail among its children.
    engine::Handle<engine::ParticleSystem> tireScreechRL;
    engine::Handle<engine::ParticleSystem> tireScreechRR;
    engine::Handle<engine::Camera> overheadCamera;
    engine::Handle<engine::Camera> wheelCamera;
    engine::Handle<engine::Camera> sideCamera;
    engine::Handle<engine::Camera> frontCamera;
    engine::Handle<engine::Camera> backCamera;
    engine::Handle<engine::Camera> garageCam;
    engine::Handle<engine::Transform> garageCamEndPos;
    engine::Vector3 garageWheelSpeed{0, 0, 0};  // degrees per second
};

// The stealable car at the root of every car model template: wires its protections to the
// puzzles it holds, opens its door, paints itself in the mission's colour, unlocks that colour
// in the collection and purrs when its engine starts. Its alarm time and steering wheel are on
// CarBody, which is all its puzzles and the hotwire countdown know of it.
class Car : public CarBody {
public:
    // Authored.
    CarDetails carDetails;
    NavigationPositions carPositions;
    engine::Handle<engine::Animator> animator;  // triggers "OpenDoor" and "CloseDoor"
    const engine::Template* doorOpenVFX = nullptr;
    engine::Handle<engine::AudioSource> carAudioSource;
    engine::AudioClipPtr doorOpeningAudio;
    engine::Handle<Door> door;
    engine::Handle<WheelBoot> wheelBoot;
    engine::Handle<IgnitionBox> ignition;
    std::vector<engine::Color> carColors;
    engine::Handle<ScrewsPuzzle> puzzleBoxLid;           // replaced by the seat box's
    engine::Handle<engine::Collider> puzzleBoxCollider;  // replaced by the seat box's
    engine::Handle<engine::Transform> puzzleBoxPosition;
    std::vector<engine::Handle<engine::MeshRenderer>> carPartRenderers;
    OutroReferences outroReferences;

    // Copied from the mission by the game manager before Init.
    WheelFixStep wheelFixStep = WheelFixStep::None;
    BreakInStepType breakInStep = BreakInStepType::None;
    OpenLidStepType openLidStep = OpenLidStepType::None;
    IgnitionStepType IgnitionStep = IgnitionStepType::None;
    float hideSpeed = 0;  // kept, not used

    // Set by Init.
    LevelCars missionData;
    std::int32_t reward = 0;
    std::int32_t colorToUnlock = 0;

    // Filled by CheckUnlockedColors.
    std::vector<engine::Color> unlockedColors;
    std::vector<engine::Color> lockedColors;

    // At car selection, after the steps were copied in.
    void Init(const LevelCars& evntMissionData, std::int32_t carColor, std::int32_t carReward);
    // At mission start, once the brief has closed.
    void InitializeSteps();
    void SetWheelFixMechanic();
    void SetDoorOpeningMechanic();
    void SetBoxOpeningMechanic();
    void SetIgnitionMechanic();

    void OnDoorUnlocked();
    void OnWindowBroken();
    void OnDoorHacked();
    void OnBootBroken();
    // The door is beaten (or needs no beating): the player drops the tool and the door opens.
    void CarOpened();
    // For the getaway.
    void CloseDoor();

    // The engine-start rumble, owned by the car.
    void CarPurr();
    void StartCar() { CarPurr(); }
    std::int32_t GetRewardValue() const { return reward; }

    void SetCarColor(std::int32_t colorIndex);
    void SetCarColor(engine::Color color);
    void SelectRandomColor();

    void CheckUnlockedColors();
    const std::vector<engine::Color>& GetUnlockedColors() const { return unlockedColors; }
    const std::vector<engine::Color>& GetLockedColors() const { return lockedColors; }
    void UnlockCarColor();
    void UnlockColor();
    void UnlockAllColors();

private:
    engine::Task OpenDoor();
    engine::Task PurrSequence();
    void OnReachedIgnition();
    void UnlockIndex(int index);
};

}  // namespace game
