#pragma once

namespace engine {
class GameObject;
}

namespace game {
class PlayerController;
class ToolsHolder;
}  // namespace game

namespace content {

// The player's hand under the main camera: the ToolsHolder with one entry per tool the missions
// ask for (the empty hand included) and the three landing poses, wired into `player`.
game::ToolsHolder& BuildHand(engine::GameObject& camera, game::PlayerController& player);

}  // namespace content
