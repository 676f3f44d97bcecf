#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Types.h"
#include "game/meta/GarageUpgrades.h"

namespace game {

// One thing a garage upgrade shows: its scene name, the model it draws and where it stands in
// the garage (metres and Euler degrees, garage space).
struct GarageUpgradeObjectInfo {
    std::string id;
    std::string model;
    engine::Vector3 position{0, 0, 0};
    engine::Vector3 euler{0, 0, 0};
    float scale = 1;
};

// One step of a section: the camera pose that frames it, where the puff plays, what it shows and
// which earlier things (by id) it takes away.
struct GarageUpgradeStepInfo {
    engine::Vector3 cameraPosition{0, 0, 0};
    engine::Vector3 cameraEuler{0, 0, 0};
    engine::Vector3 puff{0, 0, 0};
    std::vector<GarageUpgradeObjectInfo> show;
    std::vector<std::string> hide;
};

// A section: its base price, the things standing before any step is bought, and its steps.
struct GarageUpgradeSectionInfo {
    int basePrice = 0;
    std::vector<GarageUpgradeObjectInfo> start;
    std::vector<GarageUpgradeStepInfo> steps;
};

// The garage upgrade data asset, checked once loaded: positive base prices, a non-negative
// increment, at least one step per section (a section of n steps sells n - 1 and tops out at
// level n), ids unique across the file, models known, and every hidden id shown earlier in its own
// section.
struct GarageUpgradesConfig {
    float incrementMult = 0;
    std::array<GarageUpgradeSectionInfo, 3> sections;

    const GarageUpgradeSectionInfo& Section(GarageUpgradeType type) const {
        return sections[static_cast<std::size_t>(type)];
    }
};

// Reads `path`; `models` names the models a garage object may draw. A broken file throws
// DataError naming the file and the field:
// `upgrades.json: sections.Decor.steps[1].show[0].model: "Sofa" is not a garage model`.
GarageUpgradesConfig LoadGarageUpgradesConfig(const std::string& path,
                                              const std::vector<std::string_view>& models);

}  // namespace game
