#pragma once

#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace content {

// The low-poly things the garage upgrades put in the garage (posters, a neon sign, a couch, an
// arcade cabinet, a tool chest, a tyre rack...), by name. Wall pieces hang with their back on
// local +Z and face -Z; floor pieces stand on y = 0 facing +Z.
const std::vector<std::string_view>& GarageUpgradeModelNames();

// Adds the model `name` (one of the names above) as a drawn child of `parent`.
engine::GameObject& AddGarageUpgradeModel(engine::GameObject& parent, std::string_view name);

}  // namespace content
