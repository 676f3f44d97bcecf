#pragma once

namespace engine {
class GameObject;
}

namespace game {
class LevelCompleteController;
class LevelCompleteView;
}  // namespace game

namespace content {

// The level-complete overlay under the UI canvas: the rev gauge, the cash panel with its
// pop-in, exit and coin burst, the progress panel and the unlock toast, wired into
// `controller`. The caller adds the music manager, the getaway's sound and the garage figures
// to the returned view once they exist.
game::LevelCompleteView& BuildLevelCompleteScreen(engine::GameObject& ui,
                                                  game::LevelCompleteController& controller);

}  // namespace content
