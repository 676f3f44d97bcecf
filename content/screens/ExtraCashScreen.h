#pragma once

namespace engine {
class GameObject;
}

namespace game {
class ExtraCashController;
}

namespace content {

// The briefcase offer under the UI canvas, hidden until shown: the finished day, a briefcase of
// cash with its amount, the video button that takes it and the button that leaves it; wired
// into `controller`.
void BuildExtraCashScreen(engine::GameObject& ui, game::ExtraCashController& controller);

}  // namespace content
