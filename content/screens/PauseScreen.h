#pragma once

namespace engine {
class GameObject;
}

namespace game {
class PauseController;
}

namespace content {

// The mission's pause panel and the home's question whether to leave the game, under the UI
// canvas and both hidden; wired into `controller`.
void BuildPauseScreen(engine::GameObject& ui, game::PauseController& controller);

}  // namespace content
