#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/flow/LevelCars.h"

namespace game {

class Car;

// The first-person player.
// Not built yet beyond placing the player: walking, looking, moves and touch handling come with
// the player work.
class PlayerController : public engine::Component {
public:
    // Puts the player at the pose of `target` (position and rotation).
    void SetPlayerTransform(const engine::Transform& target) {
        transform().SetPositionAndRotation(target.position(), target.rotation());
    }
    virtual void MissionStart(engine::Handle<Car> /*car*/, const LevelCars& /*missionData*/) {}
    virtual void LookDown() {}
    void LookUp(float /*angle*/, float /*duration*/) {}
    void MovePlayer(const engine::Transform& /*target*/, bool /*headBob*/, float /*fov*/,
                    float /*duration*/) {}
};

}  // namespace game
