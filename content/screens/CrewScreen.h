#pragma once

#include <vector>

namespace engine {
class GameObject;
}

namespace game {
class CrewController;
class CrewMember;
}  // namespace game

namespace content {

// The crew menu under the UI canvas, hidden until opened: a card along the bottom with the
// crew's cash bonus, the video button that hires the next member (or, once the day's hires are
// spent, the day hiring opens again) and the way back home; the garage and its crew figures
// (`members`, in list order) stay in sight above it. Wired into `controller`.
void BuildCrewScreen(engine::GameObject& ui, game::CrewController& controller,
                     const std::vector<game::CrewMember*>& members);

}  // namespace content
