#pragma once

#include "game/puzzles/CircleHackController.h"

namespace engine {
class Transform;
}

namespace game {
class HackingPhone;
class ToolsHolder;
struct SliderHackMinigameConfig;
}  // namespace game

namespace content {

// The slider hack's round tables: the sweep time and the win zone of each round, per
// difficulty.
const game::SliderHackMinigameConfig& SliderHackRounds();

// The rings and key positions the phone's ring screen is built with: every ring hack of the
// missions must be one it finishes.
game::RingHackPhone PhoneRingHack();

// The hacking phone as a child of the hand: the handset model and its two screens, the slider
// hack of the door and the ring hack of the ignition, each with its controller, sounds and
// effects. The phone stands straight before the eye a little further out than the hand, so
// the near clip plane of the street view keeps all of it.
game::HackingPhone& BuildHackingPhone(engine::Transform& hand);

// Builds the phone into `holder` (hidden, as every tool starts) on the hand's tool layer.
game::HackingPhone& AddHackingPhone(game::ToolsHolder& holder);

}  // namespace content
