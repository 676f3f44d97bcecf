#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/LevelCars.h"

namespace game {

// An out-of-range argument; what() is the argument's name so callers can tell which one.
class ArgumentOutOfRange : public std::out_of_range {
public:
    explicit ArgumentOutOfRange(const std::string& argumentName)
        : std::out_of_range(argumentName) {}
    const char* paramName() const noexcept { return what(); }
};

// One group of missions in playing order (a data asset; see LoadLevelGroup). Never empty once
// loaded.
class LevelGroupConfig {
public:
    std::vector<LevelCars> carLevels;

    int Count() const { return static_cast<int>(carLevels.size()); }

    // A copy of the mission at `index`. Never wraps: an index outside [0, Count) throws
    // ArgumentOutOfRange("index").
    [[nodiscard]] LevelCars GetMission(int index) const;
};

}  // namespace game
