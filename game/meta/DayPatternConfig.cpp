/*
 * Loads the day patterns from JSON and rejects a file that breaks their rules, so users of the
 * list need not check ranges again. LoadDayPatternConfig checks the root and the array, then
 * ReadPattern turns each entry into a DayPattern through Reader::Int, which holds the range check.
 * The path text passed down is what lets an error name the exact entry and field.
 */
#include "game/meta/DayPatternConfig.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/data/DataError.h"
#include "game/data/DataReader.h"

namespace game {

namespace {

using nlohmann::json;

class Reader : public DataReader {
public:
    using DataReader::DataReader;

    // An integer from `low` to `high`; `what` words the range in the error.
    int Int(const json& object, const std::string& path, const char* key, int low, int high,
            const std::string& what) const {
        const json& value = Required(object, path, key);
        std::optional<std::int64_t> number;
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            // A larger value leaves `number` empty and fails below, so it cannot turn negative or
            // wrap into the range. A fraction such as 2.5 matches neither branch and fails the
            // same way.
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                number = static_cast<std::int64_t>(u);
        } else if (value.is_number_integer()) {
            number = value.get<std::int64_t>();
        }
        if (!number || *number < low || *number > high)
            Fail(Join(path, key), ShowJson(value) + " is not " + what);
        return static_cast<int>(*number);
    }
};

DayPattern ReadPattern(const Reader& reader, const json& value, const std::string& path) {
    reader.OnlyFields(value, path, {"fromDay", "toDay", "missionsPerDay"});
    constexpr int kMaxDay = std::numeric_limits<std::int32_t>::max();
    DayPattern pattern;
    // fromDay is read first because it is the lower bound for toDay: with fromDay 5, a toDay of 5
    // passes as a single day and 4 is refused.
    pattern.fromDay = reader.Int(value, path, "fromDay", 1, kMaxDay, "a day number from 1");
    // A range that ends before it starts covers nothing: surely a slip of the pen.
    pattern.toDay =
        reader.Int(value, path, "toDay", pattern.fromDay, kMaxDay,
                   "a day number from fromDay (" + std::to_string(pattern.fromDay) + ") on");
    // A day of no missions could never be completed.
    constexpr int kMost = DayPatternConfig::kMaxMissionsPerDay;
    pattern.missionsPerDay = reader.Int(value, path, "missionsPerDay", 1, kMost,
                                        "an integer from 1 to " + std::to_string(kMost));
    return pattern;
}

}  // namespace

int DayPatternConfig::MostMissionsPerDay() const {
    // Stays 0 for a config that was not loaded and has no patterns.
    int most = 0;
    for (const DayPattern& pattern : dayPatterns)
        most = std::max(most, pattern.missionsPerDay);
    return most;
}

DayPatternConfig LoadDayPatternConfig(const std::string& path) {
    // Errors carry the bare file name, not the whole path.
    const Reader reader(std::filesystem::path(path).filename().string());
    const json root = reader.ParseFile(path);
    reader.OnlyFields(root, "", {"dayPatterns"});
    const json& list = reader.Required(root, "", "dayPatterns");
    if (!list.is_array())
        reader.Fail("dayPatterns", ShowJson(list) + " is not an array");
    if (list.empty())
        reader.Fail("dayPatterns", "must hold at least one pattern");
    DayPatternConfig config;
    // File order is kept and overlaps are not checked: DaySystemController takes the first pattern
    // that covers the day, and the last one when a fresh scene finds none.
    for (std::size_t i = 0; i < list.size(); ++i)
        config.dayPatterns.push_back(
            ReadPattern(reader, list[i], "dayPatterns[" + std::to_string(i) + "]"));
    return config;
}

}  // namespace game
