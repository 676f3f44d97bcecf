#pragma once

#include "engine/scene/Component.h"

namespace game {

// Not built yet: the garage upgrade data comes later.
class GarageUpgrades : public engine::Component {
public:
    void LoadGarageUpgradeData() {}
};

}  // namespace game
