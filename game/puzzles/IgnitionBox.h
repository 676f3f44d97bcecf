#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/flow/StepTypes.h"

namespace game {

class Car;

// The ignition puzzle holder under the steering column.
// Not built yet beyond what the car calls: Init keeps the mission's ignition kind and the car;
// the puzzles themselves come with the ignition work.
class IgnitionBox : public engine::Component {
public:
    IgnitionStepType type = IgnitionStepType::None;
    engine::Handle<Car> car;

    void Init(IgnitionStepType stepType, engine::Handle<Car> owner, Difficulty /*ringDifficulty*/) {
        type = stepType;
        car = owner;
    }
};

}  // namespace game
