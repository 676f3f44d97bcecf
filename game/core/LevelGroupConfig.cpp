/*
 * Hands out missions by value, so edits to a returned mission never reach the group.
 */
#include "game/core/LevelGroupConfig.h"

namespace game {

LevelCars LevelGroupConfig::GetMission(int index) const {
    if (index < 0 || index >= Count())
        throw ArgumentOutOfRange("index");
    return carLevels[static_cast<std::size_t>(index)];
}

}  // namespace game
