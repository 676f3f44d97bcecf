#pragma once

namespace engine {
class GameObject;
}

namespace game {
class SettingsController;
}

namespace content {

// The settings panel under the UI canvas: vibration, sound and music switches, privacy and
// close; hidden until opened; wired into `controller`.
void BuildSettingsScreen(engine::GameObject& ui, game::SettingsController& controller);

}  // namespace content
