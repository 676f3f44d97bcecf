#pragma once

namespace engine {
class Engine;
class FilePrefs;
}  // namespace engine

namespace content {

// A small line at the top of the window, over every screen, while the game cannot save: the
// player must not play on believing the progress is kept. It lives for the whole run.
void BuildSaveNotice(engine::Engine& engine, const engine::FilePrefs& prefs);

}  // namespace content
