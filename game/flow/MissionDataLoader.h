#pragma once

#include <string>

#include "engine/scene/Template.h"
#include "game/core/CarDetails.h"
#include "game/core/LevelGroupConfig.h"
#include "game/data/DataError.h"

namespace game {

// Loads a mission group from a JSON data asset. Enumerations are stored as their integer
// values; `car` and `puzzleBoxPrefab` are template names resolved through `templates`, which
// must outlive the group. Every field is required except `endTexts` and `hideSpeed`, and an
// unknown field is an error so that typos surface. Throws DataError naming the file, the field
// path and the bad value, e.g. `missions_a.json: carLevels[3].breakInStep: 7 is not a
// BreakInStepType`.
[[nodiscard]] LevelGroupConfig LoadLevelGroup(const std::string& path,
                                              const engine::TemplateRegistry& templates);

// Loads the car descriptions: one object of CarDetails fields per car template name, all
// fields required. Throws DataError like LoadLevelGroup.
[[nodiscard]] CarDetailsByTemplate LoadCarDetails(const std::string& path);

}  // namespace game
