/*
 * Turns a JSON list of names into the ordered template pointers of the collection, and can collect
 * every colour through short-lived instances. Loading checks from the outside in (root, keys,
 * list, then each entry) and stops at the first problem. The result holds plain pointers to the
 * registry's templates, so those must outlive it.
 */
#include "game/meta/CarCollectionConfig.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/data/DataError.h"
#include "game/data/DataReader.h"
#include "game/heist/Car.h"

namespace game {

namespace {

using nlohmann::json;

}  // namespace

CarCollectionConfig LoadCarCollectionConfig(
    const std::string& path, const engine::TemplateRegistry& templates,
    const std::map<std::string, CarDetails, std::less<>>& carDetails) {
    const DataReader reader(std::filesystem::path(path).filename().string());
    // Must not return: the code below dereferences `list` and stores `tmpl` without a further
    // check.
    const auto fail = [&reader](const std::string& field, const std::string& problem) {
        reader.Fail(field, problem);
    };
    const json root = reader.ParseFile(path);
    if (!root.is_object())
        fail("", ShowJson(root) + " is not an object");
    // Runs before the search for the list, so a misspelt {"car": []} is reported as an unknown
    // field, not as a missing `cars`.
    for (const auto& item : root.items()) {
        if (item.key() != "cars")
            fail(DataReader::Join("", item.key()), "unknown field");
    }
    const auto list = root.find("cars");
    if (list == root.end())
        fail("cars", "missing");
    if (!list->is_array())
        fail("cars", ShowJson(*list) + " is not an array");
    if (list->empty())
        fail("cars", "must hold at least one car");

    CarCollectionConfig config;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        const std::string field = "cars[" + std::to_string(i) + "]";
        const engine::Template* tmpl = nullptr;
        // The string test comes first because get<std::string>() throws on other JSON types. A
        // name lacking either its details or a template leaves `tmpl` null and fails below.
        if (entry.is_string() && carDetails.count(entry.get<std::string>()) != 0)
            tmpl = templates.Find(entry.get<std::string>());
        if (!tmpl)
            fail(field, ShowJson(entry) + " is not a car template");
        // The colour keys are per model: a second stand would only show the same car again.
        if (std::find(config.cars.begin(), config.cars.end(), tmpl) != config.cars.end())
            fail(field, ShowJson(entry) + " is already in the collection");
        config.cars.push_back(tmpl);
    }
    return config;
}

void CarCollectionConfig::UnlockAllCars(engine::Transform& scratch) const {
    engine::Scene& scene = scratch.scene();
    for (const engine::Template* tmpl : cars) {
        engine::GameObject& model = scene.Instantiate(*tmpl, &scratch);
        if (Car* car = model.GetComponent<Car>())
            car->UnlockAllColors();
        // Gone before the next model is built, so this loop keeps one model at most under
        // `scratch`.
        scene.engine().scenes.DestroyImmediate(model);
    }
}

}  // namespace game
