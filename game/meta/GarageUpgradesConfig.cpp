/*
 * Turns a JSON file of garage upgrades into a GarageUpgradesConfig, checking each value as it is
 * read, so a config comes back only once the whole file has passed. Reading goes top down: the
 * root, then one section per upgrade type, then that section's start objects and its steps in list
 * order. A path string grows along with the descent and names the field in a failure. The id sets
 * in Ids are shared by the whole load and make the reading order matter: a hide list can name only
 * ids read before it.
 */
#include "game/meta/GarageUpgradesConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "game/data/DataError.h"
#include "game/data/DataReader.h"

namespace game {

namespace {

using nlohmann::json;

std::string Join(const std::string& path, const std::string& key) {
    return DataReader::Join(path, key);
}

// Positions count from zero: "sections.Decor.steps" with 1 gives "sections.Decor.steps[1]".
std::string Index(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// Adds this asset's typed checks to DataReader. A reading method returns a value that already
// meets its rule or else calls Fail; the lines after a Fail rely on it not returning.
class Reader : public DataReader {
public:
    Reader(std::string fileName, const std::vector<std::string_view>& models)
        : DataReader(std::move(fileName)), models_(models) {}

    // Hands on a reference, not a copy, so the parsed document must outlive the use of the result.
    const json& Array(const json& object, const std::string& path, const char* key) const {
        const json& value = Required(object, path, key);
        if (!value.is_array())
            Fail(Join(path, key), ShowJson(value) + " is not an array");
        return value;
    }

    float Number(const json& value, const std::string& path) const {
        if (!value.is_number())
            Fail(path, ShowJson(value) + " is not a number");
        const double d = value.get<double>();
        // The range is checked on the double, before narrowing to float. Sizes up to 1e6 pass;
        // 1000001 is refused with the same message as a non-finite value.
        if (!std::isfinite(d) || std::fabs(d) > 1e6)
            Fail(path, ShowJson(value) + " is not a finite number");
        return static_cast<float>(d);
    }

    engine::Vector3 Vector(const json& value, const std::string& path) const {
        if (!value.is_array() || value.size() != 3)
            Fail(path, ShowJson(value) + " is not an [x, y, z] array");
        // Each component carries its own index in the path, so a bad y is reported as
        // "position[1]" and not just as "position".
        return {Number(value[0], Index(path, 0)), Number(value[1], Index(path, 1)),
                Number(value[2], Index(path, 2))};
    }

    int PositiveInt(const json& value, const std::string& path) const {
        constexpr auto kMax = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max());
        bool ok = false;
        // The library also counts unsigned values as integers, so the unsigned case must come
        // first: read as signed, a huge value could wrap and look like a different number.
        // 2147483647 passes and 2147483648 fails. A value written as 100.0 is a float, matches
        // neither branch and is refused.
        if (value.is_number_unsigned())
            ok = value.get<std::uint64_t>() > 0 &&
                 value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax);
        else if (value.is_number_integer())
            ok = value.get<std::int64_t>() > 0 && value.get<std::int64_t>() <= kMax;
        if (!ok)
            Fail(path, ShowJson(value) + " is not a positive integer");
        return value.get<int>();
    }

    std::string Name(const json& value, const std::string& path) const {
        if (!value.is_string() || value.get<std::string>().empty())
            Fail(path, ShowJson(value) + " is not a non-empty string");
        return value.get<std::string>();
    }

    // An exact, case-sensitive match against the list the caller supplied.
    bool IsModel(const std::string& name) const {
        return std::find(models_.begin(), models_.end(), name) != models_.end();
    }

private:
    // Held by reference, so the vector must outlive the reader.
    const std::vector<std::string_view>& models_;
};

// Ids seen so far: across the file (they name scene objects) and in the section (what its
// steps may hide).
struct Ids {
    // Not cleared between sections, so an id used in one section cannot come back in another.
    std::set<std::string, std::less<>> file;
    // Cleared at the start of each section. Hiding an id does not take it out, so a later step may
    // name it again.
    std::set<std::string, std::less<>> section;
};

// Serves both "start" and "show", which share one object format. The caller has already checked
// that the list is an array.
std::vector<GarageUpgradeObjectInfo> ReadObjects(const Reader& reader, const json& list,
                                                 const std::string& path, Ids& ids) {
    std::vector<GarageUpgradeObjectInfo> objects;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = Index(path, i);
        const json& value = list[i];
        reader.OnlyFields(value, at, {"id", "model", "position", "euler", "scale"});
        GarageUpgradeObjectInfo info;
        info.id = reader.Name(reader.Required(value, at, "id"), Join(at, "id"));
        // insert reports false in its second member when the id was there already, so one call
        // both tests and records it.
        if (!ids.file.insert(info.id).second)
            reader.Fail(Join(at, "id"), "\"" + info.id + "\" is used twice");
        ids.section.insert(info.id);
        info.model = reader.Name(reader.Required(value, at, "model"), Join(at, "model"));
        if (!reader.IsModel(info.model))
            reader.Fail(Join(at, "model"), "\"" + info.model + "\" is not a garage model");
        info.position = reader.Vector(reader.Required(value, at, "position"), Join(at, "position"));
        // Euler and scale may be left out; the struct's defaults then stand, no rotation and a
        // scale of 1.
        if (auto it = value.find("euler"); it != value.end())
            info.euler = reader.Vector(*it, Join(at, "euler"));
        if (auto it = value.find("scale"); it != value.end()) {
            info.scale = reader.Number(*it, Join(at, "scale"));
            // Tested after narrowing to float, so a positive number too small for a float, such as
            // 1e-60, becomes 0 and is refused too.
            if (!(info.scale > 0))
                reader.Fail(Join(at, "scale"), ShowJson(*it) + " is not above 0");
        }
        objects.push_back(std::move(info));
    }
    return objects;
}

GarageUpgradeStepInfo ReadStep(const Reader& reader, const json& value, const std::string& path,
                               Ids& ids) {
    reader.OnlyFields(value, path, {"camera", "puff", "show", "hide"});
    GarageUpgradeStepInfo step;
    const std::string cameraPath = Join(path, "camera");
    const json& camera = reader.Required(value, path, "camera");
    // Unlike an object's, the camera's euler has no default: both fields must be present.
    reader.OnlyFields(camera, cameraPath, {"position", "euler"});
    step.cameraPosition = reader.Vector(reader.Required(camera, cameraPath, "position"),
                                        Join(cameraPath, "position"));
    step.cameraEuler =
        reader.Vector(reader.Required(camera, cameraPath, "euler"), Join(cameraPath, "euler"));
    step.puff = reader.Vector(reader.Required(value, path, "puff"), Join(path, "puff"));

    // What a step hides must already stand before it: the start set or an earlier step.
    if (auto it = value.find("hide"); it != value.end()) {
        if (!it->is_array())
            reader.Fail(Join(path, "hide"), ShowJson(*it) + " is not an array");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const std::string at = Index(Join(path, "hide"), i);
            std::string id = reader.Name((*it)[i], at);
            if (ids.section.find(id) == ids.section.end())
                reader.Fail(at, "\"" + id + "\" is not shown earlier in this section");
            step.hide.push_back(std::move(id));
        }
    }
    // Must stay after the hide list: these ids join the section only now. A step that shows "sofa"
    // and hides it as well is refused, while the next step may hide it.
    if (auto it = value.find("show"); it != value.end()) {
        if (!it->is_array())
            reader.Fail(Join(path, "show"), ShowJson(*it) + " is not an array");
        step.show = ReadObjects(reader, *it, Join(path, "show"), ids);
    }
    return step;
}

GarageUpgradeSectionInfo ReadSection(const Reader& reader, const json& value,
                                     const std::string& path, Ids& ids) {
    reader.OnlyFields(value, path, {"basePrice", "start", "steps"});
    GarageUpgradeSectionInfo section;
    ids.section.clear();
    section.basePrice =
        reader.PositiveInt(reader.Required(value, path, "basePrice"), Join(path, "basePrice"));
    // Start may be missing, which leaves the list empty. It is read before the steps because its
    // ids are the only ones the first step can hide.
    if (auto it = value.find("start"); it != value.end()) {
        if (!it->is_array())
            reader.Fail(Join(path, "start"), ShowJson(*it) + " is not an array");
        section.start = ReadObjects(reader, *it, Join(path, "start"), ids);
    }
    const json& steps = reader.Array(value, path, "steps");
    if (steps.empty())
        reader.Fail(Join(path, "steps"), "must hold at least one step");
    for (std::size_t i = 0; i < steps.size(); ++i)
        section.steps.push_back(ReadStep(reader, steps[i], Index(Join(path, "steps"), i), ids));
    return section;
}

}  // namespace

GarageUpgradesConfig LoadGarageUpgradesConfig(const std::string& path,
                                              const std::vector<std::string_view>& models) {
    // The reader gets the file name without its folders, which keeps failure messages short.
    const Reader reader(std::filesystem::path(path).filename().string(), models);
    const json root = reader.ParseFile(path);
    reader.OnlyFields(root, "", {"incrementMult", "sections"});
    GarageUpgradesConfig config;
    const json& mult = reader.Required(root, "", "incrementMult");
    config.incrementMult = reader.Number(mult, "incrementMult");
    if (config.incrementMult < 0)
        reader.Fail("incrementMult", ShowJson(mult) + " is below 0");

    const json& sections = reader.Required(root, "", "sections");
    // These names must agree with what GarageUpgradeTypeName returns, since the loop below
    // requires each section under that name. A new upgrade type has to be added here as well.
    reader.OnlyFields(sections, "sections", {"Decor", "Furniture", "Tools"});
    Ids ids;
    for (GarageUpgradeType type : kGarageUpgradeTypes) {
        const std::string name(GarageUpgradeTypeName(type));
        // The enum value is the array index, as in GarageUpgradesConfig::Section, so each type's
        // value must stay below the array's size of 3.
        config.sections[static_cast<std::size_t>(type)] = ReadSection(
            reader, reader.Required(sections, "sections", name.c_str()), "sections." + name, ids);
    }
    return config;
}

}  // namespace game
