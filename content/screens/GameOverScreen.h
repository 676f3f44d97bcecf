#pragma once

namespace engine {
class GameObject;
}

namespace game {
class GameOverController;
}

namespace content {

// The lost-mission panel under the UI canvas with its retry button, hidden until a loss;
// wired into `controller`.
void BuildGameOverScreen(engine::GameObject& ui, game::GameOverController& controller);

}  // namespace content
