#pragma once

namespace engine {
class Log;
class PrefsStore;
}  // namespace engine

namespace game {

// Looks over the save once at start, before anything reads it, for values of the wrong type (a
// hand-edited file): each is reported with its key. Where the meaning is plain (an integer
// written as decimal text, a balance written as a number) the value is kept, in the type the
// game reads; otherwise the game uses the key's default and the stored value stays in the file
// until the game itself changes that key.
void CheckSavedTypes(engine::PrefsStore& prefs, engine::Log& log);

}  // namespace game
