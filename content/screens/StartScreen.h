#pragma once

namespace engine {
class GameObject;
}

namespace game {
class MusicManager;
class StartScreenController;
}  // namespace game

namespace content {

// The first run's title card under the UI canvas, wired into `controller`. It is up only on a
// run whose first-mission hint is still to come, covering the street while it loads.
void BuildStartScreen(engine::GameObject& ui, game::StartScreenController& controller,
                      game::MusicManager& music);

}  // namespace content
