#pragma once

namespace engine {
class GameObject;
}

namespace game {
class UpgradesController;
}

namespace content {

// The garage upgrade menu under the UI canvas: a panel along the bottom with a card per section
// (decor, furniture, tools) showing its icon, level and price with a coin or a video mark, and a
// back button; wired into `controller`. Hidden until the garage button opens it.
void BuildUpgradesScreen(engine::GameObject& ui, game::UpgradesController& controller);

}  // namespace content
