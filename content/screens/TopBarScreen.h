#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class TopViewController;
}

namespace content {

// The top bar of the game scene under the UI canvas: for now a strip with the cash balance,
// wired into `controller`.
void BuildTopBarScreen(engine::Scene& scene, engine::GameObject& ui,
                       game::TopViewController& controller);

}  // namespace content
