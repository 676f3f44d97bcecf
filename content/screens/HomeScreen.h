#pragma once

namespace engine {
class GameObject;
}

namespace game {
class HomeViewController;
class MissionBriefController;
}  // namespace game

namespace content {

// The garage home under the UI canvas: the start button over a row of garage, collection and
// crew tiles with their badges and the crew lock, and the loading cover; wired into
// `controller`, which reloads through `brief`.
void BuildHomeScreen(engine::GameObject& ui, game::HomeViewController& controller,
                     game::MissionBriefController& brief);

}  // namespace content
