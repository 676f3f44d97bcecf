#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Template.h"
#include "game/core/CarDetails.h"

namespace engine {
class Transform;
}

namespace game {

// The models of the car collection, in showroom order; never empty once loaded. They are the
// mission car templates themselves, so a model's colours and their unlock keys are the mission
// car's.
struct CarCollectionConfig {
    std::vector<const engine::Template*> cars;

    // Collects every colour of every model (a debug switch). Each model is built under `scratch`
    // for a moment to learn its name and colours.
    void UnlockAllCars(engine::Transform& scratch) const;
};

// Reads `path` ({"cars": ["Hatchback", ...]}); every entry names a car template of `templates`
// that has its details in `carDetails`, at most once. A broken file throws DataError naming the
// file and the field: `car_collection.json: cars[1]: "Bus" is not a car template`.
CarCollectionConfig LoadCarCollectionConfig(
    const std::string& path, const engine::TemplateRegistry& templates,
    const std::map<std::string, CarDetails, std::less<>>& carDetails);

}  // namespace game
