#pragma once

#include <map>
#include <string>

#include "engine/scene/Template.h"
#include "game/core/CarDetails.h"
#include "game/core/LevelGroupConfig.h"
#include "game/meta/CarCollectionConfig.h"
#include "game/meta/DayPatternConfig.h"
#include "game/meta/GarageUpgradesConfig.h"
#include "game/meta/UnlocksConfig.h"
#include "game/puzzles/CircleHackController.h"

namespace engine {
class Engine;
}

namespace content {

// The game's authored data assets, loaded and validated once at start-up. Scenes and templates
// built later point into it, so it outlives the engine's scenes.
struct GameContent {
    std::map<std::string, game::CarDetails, std::less<>> carDetails;
    game::LevelGroupConfig groupA;
    game::LevelGroupConfig groupB;
    game::UnlocksConfig unlocks;
    game::GarageUpgradesConfig upgrades;
    game::DayPatternConfig dayPatterns;
    game::CarCollectionConfig carCollection;
};

// The data assets that come with the program: share/joyride/data beside its bin folder when
// installed, or beside the program itself in the build tree. Throws game::DataError saying where
// it looked when neither holds them.
std::string DefaultDataDir();

// A short fingerprint of the data assets in `dataDir` (every file's name and bytes), so that a
// run's output says which data it played. Throws game::DataError naming a file it cannot read.
std::string DataVersion(const std::string& dataDir);

// Fails with a DataError naming the field when a mission's car has no colour of its
// carColorIndex.
void CheckCarColors(const game::LevelGroupConfig& group, const char* fileName);

// Fails with a DataError naming the field when a mission's ring hack is one `phone` cannot
// finish (its key would come home a ring early, or never).
void CheckRingHacks(const game::LevelGroupConfig& group, const char* fileName,
                    const game::RingHackPhone& phone);

// Registers every template and scene with the engine and loads the data assets from `dataDir`.
// A broken asset throws game::DataError naming the file, the field and the value.
void Install(engine::Engine& engine, GameContent& content, const std::string& dataDir);

}  // namespace content
