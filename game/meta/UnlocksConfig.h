#pragma once

#include <string>
#include <vector>

namespace engine {
class SpriteRegistry;
struct Sprite;
}  // namespace engine

namespace game {

// One milestone of the top bar's progress: its name (sent when reached), the points that reach
// it counted from an empty bar, and the icon at the bar's end and in the unlock toast.
struct UnlockInfo {
    std::string name;
    int progNeeded = 0;
    const engine::Sprite* icon = nullptr;
};

// The authored, ordered list of unlocks; never empty and every requirement positive once
// loaded.
struct UnlocksConfig {
    std::vector<UnlockInfo> unlocks;
};

// Reads `path` ({"unlocks": [{"name", "progNeeded", "icon"}, ...]}); icons name sprites of
// `sprites`. A broken file throws DataError naming the file and the field:
// `unlocks.json: unlocks[1].progNeeded: 0 is not a positive integer`.
UnlocksConfig LoadUnlocksConfig(const std::string& path, const engine::SpriteRegistry& sprites);

}  // namespace game
