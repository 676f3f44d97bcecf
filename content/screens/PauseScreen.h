#pragma once

namespace engine {
class GameObject;
}

namespace game {
class PauseController;
}

namespace content {

// The pause panel's canvas: over the phone's screen (1) and the hints (2); the settings it opens
// come over it.
inline constexpr int kPauseCanvasOrder = 3;

// The mission's pause panel and the home's question whether to leave the game, under the UI
// canvas and both hidden; wired into `controller`.
void BuildPauseScreen(engine::GameObject& ui, game::PauseController& controller);

}  // namespace content
