#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class TopViewController;
struct UnlocksConfig;
}  // namespace game

namespace content {

// The top bar of the game scene under the UI canvas: the settings button and the cash balance
// in its first row, the progress bar towards the next unlock with that unlock's icon below,
// wired into `controller` with the unlock list.
void BuildTopBarScreen(engine::Scene& scene, engine::GameObject& ui,
                       game::TopViewController& controller, const game::UnlocksConfig& unlocks);

}  // namespace content
