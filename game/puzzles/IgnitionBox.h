#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/core/CarBody.h"
#include "game/core/StepTypes.h"

namespace game {

class CablesPuzzle;
class IgnitionHack;
class IgnitionJam;

// The ignition under the steering column: shows the one puzzle the mission asks for (cables,
// key hole or hack panel), tells the player where to stand for it and wins the mission when
// that puzzle reports the ignition step done.
class IgnitionBox : public engine::Component {
public:
    // Authored.
    engine::Handle<IgnitionJam> ignitionJam;
    engine::Handle<CablesPuzzle> ignitionCables;
    engine::Handle<IgnitionHack> ignitionHack;
    engine::Handle<engine::Transform> keyJammingPos;
    engine::Handle<engine::Transform> digitalCablesPos;
    engine::Handle<engine::Transform> hackPhonePos;
    // A lamp over the work, off until the player arrives so it never lights the street.
    engine::Handle<engine::GameObject> workLight;

    // Set by Init.
    IgnitionStepType type = IgnitionStepType::None;
    engine::Handle<CarBody> car;

    // By the car at mission set-up: shows the chosen puzzle, sets it up and listens, for this
    // component's life, to the arrival, the wheel switch and the step's completion.
    void Init(IgnitionStepType stepType, engine::Handle<CarBody> owner, Difficulty ringDifficulty);
    // Where the camera stands for this kind of ignition; null for None.
    engine::Handle<engine::Transform> GetCamPosition() const;

    void OnReachedIgnition();
    void OnTurnOffWheel();
    void OnIgnitionStepComplete();
};

}  // namespace game
