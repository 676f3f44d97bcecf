#pragma once

#include <cstdint>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/flow/CarDetails.h"
#include "game/flow/LevelCars.h"
#include "game/flow/StepTypes.h"

namespace engine {
class Collider;
}

namespace game {

class ScrewsPuzzle;

// The player's work positions around a car.
struct NavigationPositions {
    engine::Handle<engine::Transform> wheelFix;
    engine::Handle<engine::Transform> outsideDoor;
    engine::Handle<engine::Transform> underDriverSide;
    engine::Handle<engine::Transform> wedgingPosition;
    engine::Handle<engine::Transform> closerToBox;  // replaced by the seat box's at car selection
};

// References the getaway uses; the game manager's garage move reads garageCam.
struct OutroReferences {
    engine::Handle<engine::Camera> garageCam;
    engine::Handle<engine::Transform> garageCamEndPos;
};

// The stealable car at the root of every car model template.
// Not built yet beyond what the game manager relies on: the puzzles, the door sequence, painting
// and the engine purr come with the car work. Init keeps the mission values it is given.
class Car : public engine::Component {
public:
    // Authored.
    float alarmTime = 60;
    CarDetails carDetails;
    NavigationPositions carPositions;
    engine::Handle<ScrewsPuzzle> puzzleBoxLid;
    engine::Handle<engine::Collider> puzzleBoxCollider;
    engine::Handle<engine::Transform> puzzleBoxPosition;
    OutroReferences outroReferences;

    // Copied from the mission by the game manager before Init.
    WheelFixStep wheelFixStep = WheelFixStep::None;
    BreakInStepType breakInStep = BreakInStepType::None;
    OpenLidStepType openLidStep = OpenLidStepType::None;
    IgnitionStepType IgnitionStep = IgnitionStepType::None;
    float hideSpeed = 0;

    // Set by Init.
    LevelCars missionData;
    std::int32_t reward = 0;
    std::int32_t colorToUnlock = 0;

    void Init(const LevelCars& mission, std::int32_t carColor, std::int32_t carReward) {
        missionData = mission;
        colorToUnlock = carColor;
        reward = carReward;
    }
    void InitializeSteps() {}
    void CarPurr() {}
};

}  // namespace game
