#pragma once

#include <functional>
#include <map>
#include <string>

#include "game/core/StepTypes.h"

namespace game {

// The descriptive card of one car model. Only CarInfoName drives logic: it is the display name
// and the prefix of the model's colour-unlock preference keys.
struct CarDetails {
    DifficultyLevel difficultyLevel = DifficultyLevel::Easy;
    std::string CarInfoName;
    std::string CarInfoYear;
    std::string CarInfoModel;
    std::string CarInfoSpeed;
    std::string CarInfoFuel;
    std::string CarInfoCondition;

    DifficultyLevel Difficulty() const { return difficultyLevel; }
};

// Car descriptions keyed by the car model's template name.
using CarDetailsByTemplate = std::map<std::string, CarDetails, std::less<>>;

}  // namespace game
