#pragma once

#include <string_view>

#include "game/puzzles/IgnitionBox.h"

namespace engine {
class GameObject;
}

namespace content {

// The ignition under a stealable car's steering column, built in `mount` (whose +Z faces the
// driver's seat): a covered box with the car model's cable loom, the key hole for the
// screwdriver, the hack panel with its lamps and engine button, the three camera poses and the
// colliders the player switches on when arriving there. Each car model has its own loom
// (three or four cables, up to two false starts).
game::IgnitionBox& AddIgnitionParts(engine::GameObject& mount, std::string_view carModel);

}  // namespace content
