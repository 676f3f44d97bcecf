#pragma once

#include "engine/scene/Component.h"
#include "game/core/Wallet.h"

namespace game {

class GarageUpgrades;

// Not built yet: the garage upgrade menu comes later.
class UpgradesController : public engine::Component {
public:
    void Init(GarageUpgrades* /*upgrades*/, Wallet* /*walletRef*/) {}
};

}  // namespace game
