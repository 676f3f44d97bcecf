#pragma once

namespace engine {
class GameObject;
}

namespace game {
class FadeController;
}

namespace content {

// The full-screen fade over every other screen: black in a third of a second on "FadeOut",
// clear again on "FadeIn"; wired into `controller`. Build it after the other screens.
void BuildFadeScreen(engine::GameObject& ui, game::FadeController& controller);

}  // namespace content
