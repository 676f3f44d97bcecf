/*
 * Turns a JSON file into the ordered list of unlocks, checking each field before it is stored.
 * LoadUnlocksConfig checks the outer shape and hands each entry to ReadUnlock with its path, so
 * that an error can name the exact field. The first fault ends the load, so no partial list is
 * returned.
 */
#include "game/meta/UnlocksConfig.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/ui/SpriteRegistry.h"
#include "game/data/DataError.h"
#include "game/data/DataReader.h"

namespace game {

namespace {

using nlohmann::json;

using Reader = DataReader;

UnlockInfo ReadUnlock(const Reader& reader, const json& value, const std::string& path,
                      const engine::SpriteRegistry& sprites) {
    reader.OnlyFields(value, path, {"name", "progNeeded", "icon"});
    UnlockInfo info;

    const json& name = reader.Required(value, path, "name");
    if (!name.is_string() || name.get<std::string>().empty())
        reader.Fail(Reader::Join(path, "name"), ShowJson(name) + " is not a non-empty string");
    info.name = name.get<std::string>();

    // The bar's fill divides by the requirement: zero or less would never draw or never fill.
    const json& needed = reader.Required(value, path, "progNeeded");
    // Accepts 1 to 2147483647, the range of a 32-bit int, so the conversion below cannot overflow.
    // 0, -5, 50.0 and 2147483648 are all refused.
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    bool positiveInt = false;
    if (needed.is_number_unsigned())
        positiveInt = needed.get<std::uint64_t>() > 0 && needed.get<std::uint64_t>() <= kMax;
    else if (needed.is_number_integer())
        positiveInt = needed.get<std::int64_t>() > 0 &&
                      static_cast<std::uint64_t>(needed.get<std::int64_t>()) <= kMax;
    if (!positiveInt)
        reader.Fail(Reader::Join(path, "progNeeded"),
                    ShowJson(needed) + " is not a positive integer");
    info.progNeeded = needed.get<int>();

    const json& icon = reader.Required(value, path, "icon");
    // A value that is not a string and a name without a sprite both end as null and share one
    // error. The pointer is not owned, so the sprite must outlive the config.
    info.icon = icon.is_string() ? sprites.Find(icon.get<std::string>()) : nullptr;
    if (!info.icon)
        reader.Fail(Reader::Join(path, "icon"), ShowJson(icon) + " is not a sprite");
    return info;
}

}  // namespace

UnlocksConfig LoadUnlocksConfig(const std::string& path, const engine::SpriteRegistry& sprites) {
    // Errors carry only the file name, without its folders.
    const Reader reader(std::filesystem::path(path).filename().string());
    const json root = reader.ParseFile(path);
    reader.OnlyFields(root, "", {"unlocks"});
    const json& list = reader.Required(root, "", "unlocks");
    if (!list.is_array())
        reader.Fail("unlocks", ShowJson(list) + " is not an array");
    // An empty list is refused, so a loaded config has a first and a last unlock.
    if (list.empty())
        reader.Fail("unlocks", "must hold at least one unlock");
    UnlocksConfig config;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Indexes in error paths count from 0: the second entry is unlocks[1]. File order is kept,
        // and it is the order in which unlocks are earned.
        config.unlocks.push_back(
            ReadUnlock(reader, list[i], "unlocks[" + std::to_string(i) + "]", sprites));
    }
    return config;
}

}  // namespace game
