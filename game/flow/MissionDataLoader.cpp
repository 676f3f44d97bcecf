/*
 * Turns two JSON assets into typed mission data and gives up at the first value that does not fit.
 * Each loader parses its file, wraps objects of known shape in ObjectFields, which vets the field
 * names, and hands each value with its textual path to a Reader method, which checks type and
 * range before converting. The path grows on the way down, from list index to field name, so that
 * a message can point at the exact spot. Results are built in locals, so a failure hands nothing
 * half-filled to the caller.
 */
#include "game/flow/MissionDataLoader.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/data/DataReader.h"

namespace game {

namespace {

using nlohmann::json;

// "a BreakInStepType", "an IgnitionStepType".
std::string WithArticle(std::string_view noun) {
    // The empty test comes first because noun[0] may not be read on an empty view; an empty noun
    // gets "a ".
    const bool vowel =
        !noun.empty() && std::string_view("AEIOUaeiou").find(noun[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(noun);
}

std::string Index(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// Everything a field reader needs to say where it is: the file name and the path to the field.
class Reader : public DataReader {
public:
    using DataReader::DataReader;

    // Only JSON integers pass, so 2.0 is refused although its value is whole. The range is tested
    // at 64 bits before narrowing: 3000000000 is an integer but lies above 2147483647, so it fails
    // here instead of wrapping to a negative number.
    std::int32_t Int32(const json& value, const std::string& path) const {
        if (!value.is_number_integer())
            Fail(path, ShowJson(value) + " is not an integer");
        constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
        constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
        // The library keeps signed and unsigned integers apart. An unsigned value is compared as
        // unsigned, since reading a very large one as int64_t would make it negative; it needs no
        // lower bound.
        const bool fits =
            value.is_number_unsigned()
                ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
                : value.get<std::int64_t>() >= kMin && value.get<std::int64_t>() <= kMax;
        if (!fits)
            Fail(path, ShowJson(value) + " does not fit in a 32-bit integer");
        return value.get<std::int32_t>();
    }

    // Int32 runs first, so a value beyond 32 bits is reported as too large or too small and only
    // one that fits can be reported as negative. Zero passes.
    std::int32_t NonNegativeInt32(const json& value, const std::string& path) const {
        const std::int32_t result = Int32(value, path);
        if (result < 0)
            Fail(path, ShowJson(value) + " is negative");
        return result;
    }

    // The step enumerations all run from 0 to their last value without gaps.
    template <class Enum>
    Enum EnumValue(const json& value, const std::string& path, const char* typeName,
                   Enum last) const {
        const auto lastValue = static_cast<std::int64_t>(last);
        // The type test leads the chain because get on a string or an object would throw the
        // library's own error, without the field path. With a last value of 2, the numbers 0, 1
        // and 2 pass, while 3, -1, 1.0 and "1" fail.
        if (!value.is_number_integer() ||
            (value.is_number_unsigned() &&
             value.get<std::uint64_t>() > static_cast<std::uint64_t>(lastValue)) ||
            value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > lastValue) {
            Fail(path, ShowJson(value) + " is not " + WithArticle(typeName));
        }
        return static_cast<Enum>(value.get<std::int32_t>());
    }

    // Whole numbers are welcome too: 5 is read as 5.0f.
    float Float(const json& value, const std::string& path) const {
        if (!value.is_number())
            Fail(path, ShowJson(value) + " is not a number");
        return value.get<float>();
    }

    std::string String(const json& value, const std::string& path) const {
        if (!value.is_string())
            Fail(path, ShowJson(value) + " is not a string");
        return value.get<std::string>();
    }

    // Elements are checked one by one under their own index, so a number in third place is
    // reported at path[2]. An empty array is valid and gives an empty vector.
    std::vector<std::string> Strings(const json& value, const std::string& path) const {
        if (!value.is_array())
            Fail(path, ShowJson(value) + " is not an array of strings");
        std::vector<std::string> result;
        for (std::size_t i = 0; i < value.size(); ++i)
            result.push_back(String(value[i], Index(path, i)));
        return result;
    }

    const engine::Template* TemplateRef(const json& value, const std::string& path,
                                        const engine::TemplateRegistry& templates,
                                        const char* kind) const {
        // A value that is not a string and a name that is not registered both end as null here and
        // share one message. The lookup goes by name alone; kind only words that message.
        const engine::Template* found =
            value.is_string() ? templates.Find(value.get<std::string>()) : nullptr;
        if (found == nullptr)
            Fail(path, ShowJson(value) + " is not " + WithArticle(kind) + " template");
        return found;
    }
};

// One JSON object whose fields are all known in advance: a field outside that list is rejected
// before any is read, so a misspelt field is reported as itself rather than as a missing one.
class ObjectFields {
public:
    // The object test has to precede the loop and the later find calls, which count on named
    // members. The list of known names is used only during construction, so a braced list at the
    // call is enough.
    ObjectFields(const Reader& reader, const json& value, std::string path,
                 std::initializer_list<std::string_view> known)
        : reader_(reader), value_(value), path_(std::move(path)) {
        if (!value.is_object())
            reader.Fail(path_, ShowJson(value) + " is not an object");
        for (const auto& item : value.items()) {
            bool isKnown = false;
            for (std::string_view name : known)
                isKnown = isKnown || item.key() == name;
            if (!isKnown)
                reader.Fail(PathOf(item.key()), "unknown field");
        }
    }

    std::string PathOf(std::string_view key) const {
        return DataReader::Join(path_, std::string(key));
    }

    // The reference points into the parsed document, not to a copy. A field present with the value
    // null counts as found and is then refused by the Reader method that converts it.
    const json& Required(const char* key) const {
        auto it = value_.find(key);
        if (it == value_.end())
            reader_.Fail(PathOf(key), "missing");
        return *it;
    }

    // Null means the field is absent. A field written as JSON null is still returned, and its type
    // check then fails, so leaving the field out is the way to get the default.
    const json* Optional(const char* key) const {
        auto it = value_.find(key);
        return it == value_.end() ? nullptr : &*it;
    }

private:
    // The reader and the JSON value are borrowed and must outlive this object; only the path is
    // its own copy.
    const Reader& reader_;
    const json& value_;
    std::string path_;
};

// Both numbers may be 0 but not negative. Fields are read in the order below, so with several bad
// ones the first in this order is reported.
CarData ReadCarData(const Reader& reader, const json& value, const std::string& path,
                    const engine::TemplateRegistry& templates) {
    const ObjectFields fields(reader, value, path, {"car", "carColorIndex", "carReward"});
    CarData car;
    car.car = reader.TemplateRef(fields.Required("car"), fields.PathOf("car"), templates, "car");
    car.carColorIndex =
        reader.NonNegativeInt32(fields.Required("carColorIndex"), fields.PathOf("carColorIndex"));
    car.carReward =
        reader.NonNegativeInt32(fields.Required("carReward"), fields.PathOf("carReward"));
    return car;
}

LevelCars ReadLevelCars(const Reader& reader, const json& value, const std::string& path,
                        const engine::TemplateRegistry& templates) {
    // This list and the reads below must change together: a field that is read but not listed
    // fails as unknown when present and, if required, as missing when absent.
    const ObjectFields fields(
        reader, value, path,
        {"startTexts", "endTexts", "car1", "car2", "hideSpeed", "wheelFixStep", "breakInStep",
         "openLidStep", "puzzleBoxPrefab", "IgnitionStep", "ringHackPuzzle", "sliderHackPuzzle",
         "pipesPuzzle"});
    // The return type is spelled out because the lambda would otherwise deduce a plain json and
    // copy the whole value on each call.
    auto required = [&](const char* key) -> const json& { return fields.Required(key); };
    auto at = [&](const char* key) { return fields.PathOf(key); };

    LevelCars level;
    level.startTexts = reader.Strings(required("startTexts"), at("startTexts"));
    // When an optional field is absent the member keeps the value that LevelCars gives it.
    if (const json* endTexts = fields.Optional("endTexts"))
        level.endTexts = reader.Strings(*endTexts, at("endTexts"));
    level.car1 = ReadCarData(reader, required("car1"), at("car1"), templates);
    level.car2 = ReadCarData(reader, required("car2"), at("car2"), templates);
    if (const json* hideSpeed = fields.Optional("hideSpeed"))
        level.hideSpeed = reader.Float(*hideSpeed, at("hideSpeed"));
    // The last argument is the highest enumerator accepted. An enumerator added after it in the
    // enum is refused until the argument here is moved on as well; the same goes for the other
    // EnumValue calls.
    level.wheelFixStep = reader.EnumValue(required("wheelFixStep"), at("wheelFixStep"),
                                          "WheelFixStep", WheelFixStep::WheelBoot);
    level.breakInStep = reader.EnumValue(required("breakInStep"), at("breakInStep"),
                                         "BreakInStepType", BreakInStepType::SliderHack);
    level.openLidStep = reader.EnumValue(required("openLidStep"), at("openLidStep"),
                                         "OpenLidStepType", OpenLidStepType::None);
    level.puzzleBoxPrefab = reader.TemplateRef(required("puzzleBoxPrefab"), at("puzzleBoxPrefab"),
                                               templates, "seat-box");
    level.IgnitionStep = reader.EnumValue(required("IgnitionStep"), at("IgnitionStep"),
                                          "IgnitionStepType", IgnitionStepType::CircleHack);
    level.ringHackPuzzle = reader.EnumValue(required("ringHackPuzzle"), at("ringHackPuzzle"),
                                            "Difficulty", Difficulty::Hard);
    level.sliderHackPuzzle = reader.EnumValue(required("sliderHackPuzzle"), at("sliderHackPuzzle"),
                                              "Difficulty", Difficulty::Hard);
    level.pipesPuzzle = reader.EnumValue(required("pipesPuzzle"), at("pipesPuzzle"), "Difficulty",
                                         Difficulty::Hard);
    return level;
}

CarDetails ReadCarDetails(const Reader& reader, const json& value, const std::string& path) {
    const ObjectFields fields(reader, value, path,
                              {"difficultyLevel", "CarInfoName", "CarInfoYear", "CarInfoModel",
                               "CarInfoSpeed", "CarInfoFuel", "CarInfoCondition"});
    auto text = [&](const char* key) {
        return reader.String(fields.Required(key), fields.PathOf(key));
    };
    CarDetails details;
    details.difficultyLevel =
        reader.EnumValue(fields.Required("difficultyLevel"), fields.PathOf("difficultyLevel"),
                         "DifficultyLevel", DifficultyLevel::Hard);
    details.CarInfoName = text("CarInfoName");
    // The name prefixes the model's preference keys, so an empty one would collide.
    if (details.CarInfoName.empty())
        reader.Fail(fields.PathOf("CarInfoName"), "\"\" is empty");
    details.CarInfoYear = text("CarInfoYear");
    details.CarInfoModel = text("CarInfoModel");
    details.CarInfoSpeed = text("CarInfoSpeed");
    details.CarInfoFuel = text("CarInfoFuel");
    details.CarInfoCondition = text("CarInfoCondition");
    return details;
}

// Messages carry the bare file name: "data/missions_a.json" becomes "missions_a.json".
std::string FileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace

LevelGroupConfig LoadLevelGroup(const std::string& path,
                                const engine::TemplateRegistry& templates) {
    const Reader reader(FileNameOf(path));
    // The document must live until the end of the function, because fields and levels refer into
    // it. The finished group does not: its strings are copied out, and its template pointers come
    // from the registry.
    const json root = reader.ParseFile(path);
    const ObjectFields fields(reader, root, "", {"carLevels"});
    const json& levels = fields.Required("carLevels");
    if (!levels.is_array())
        reader.Fail("carLevels", ShowJson(levels) + " is not an array");
    if (levels.empty())
        reader.Fail("carLevels", "must hold at least one mission");

    LevelGroupConfig group;
    for (std::size_t i = 0; i < levels.size(); ++i)
        group.carLevels.push_back(
            ReadLevelCars(reader, levels[i], Index("carLevels", i), templates));
    return group;
}

CarDetailsByTemplate LoadCarDetails(const std::string& path) {
    const Reader reader(FileNameOf(path));
    const json root = reader.ParseFile(path);
    // The keys here are data, not a fixed set of fields, so ObjectFields does not suit the root
    // and the object test is made directly. No registry is passed in, so the template names are
    // not resolved. An empty object gives an empty result.
    if (!root.is_object())
        reader.Fail("", ShowJson(root) + " is not an object of car details by template name");
    CarDetailsByTemplate result;
    for (const auto& item : root.items()) {
        const std::string at = DataReader::Join("", item.key());
        CarDetails details = ReadCarDetails(reader, item.value(), at);
        // The name prefixes the car's colour keys: two cars of one name would share them.
        for (const auto& [other, otherDetails] : result) {
            // Each new name is compared with those already accepted, so the later entry is
            // reported and the earlier one named in the message. The library's default object is
            // sorted by key, so "later" means by template name, not by position in the file.
            if (otherDetails.CarInfoName == details.CarInfoName)
                reader.Fail(DataReader::Join(at, "CarInfoName"),
                            ShowJson(details.CarInfoName) + " is already the name of " + other);
        }
        // The details are moved away here, so the duplicate check above has to come first.
        result.emplace(item.key(), std::move(details));
    }
    return result;
}

}  // namespace game
