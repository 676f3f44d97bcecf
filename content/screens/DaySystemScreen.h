#pragma once

namespace engine {
class GameObject;
}

namespace game {
class DaySystemController;
struct DayPatternConfig;
}  // namespace game

namespace content {

// The day card on the garage home, under `home` (the home view's background, so it shows with
// the home): the day's title over a road of mission pips from the current day's number to the
// next one's, with as many pips as the longest day of `patterns`; wired into `controller`.
void BuildDaySystemScreen(engine::GameObject& home, game::DaySystemController& controller,
                          const game::DayPatternConfig& patterns);

}  // namespace content
