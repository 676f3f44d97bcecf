#pragma once

namespace engine {
class GameObject;
}

namespace game {
class GarageUpgrades;
class MusicManager;
struct GarageUpgradesConfig;
}  // namespace game

namespace content {

// The garage upgrades' things under `garage`: those standing before any purchase shown, every
// step's things hidden (each with its "BounceIn" pop), the steps' camera poses and puff points,
// and `upgrades` filled from `config` with the shared puff effect and `music` for its sounds.
void BuildGarageUpgrades(engine::GameObject& garage, game::GarageUpgrades& upgrades,
                         const game::GarageUpgradesConfig& config, game::MusicManager& music);

}  // namespace content
