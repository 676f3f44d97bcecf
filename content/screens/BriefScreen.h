#pragma once

#include <functional>
#include <map>
#include <string>

#include "game/core/CarDetails.h"

namespace engine {
class GameObject;
}

namespace game {
class MissionBriefController;
class MusicManager;
}  // namespace game

namespace content {

// The mission brief under the UI canvas: the blurred street behind, the client's speech
// bubble, the car card and the VIP offer, with the "ShowCars" and "Close" animations; wired
// into `controller`.
void BuildBriefScreen(engine::GameObject& ui, game::MissionBriefController& controller,
                      game::MusicManager& music,
                      const std::map<std::string, game::CarDetails, std::less<>>& carDetails);

}  // namespace content
