#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace game {
class HotwireController;
}  // namespace game

namespace content {

// The hotwire overlay under the game scene's canvas: countdown, step timeline, falling
// penalty numbers and the red vignette, handed to `controller` as its view. Hidden until the
// controller shows it.
void BuildHotwireScreen(engine::GameObject& canvas, game::HotwireController& controller);

}  // namespace content
