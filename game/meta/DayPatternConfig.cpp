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

#include "game/flow/DataError.h"

namespace game {

namespace {

using nlohmann::json;

std::string Show(const json& value) {
    constexpr std::size_t kMaxLength = 40;
    std::string text = value.dump();
    if (text.size() <= kMaxLength)
        return text;
    std::size_t cut = kMaxLength - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;  // never split a UTF-8 sequence
    return text.substr(0, cut) + "...";
}

class Reader {
public:
    explicit Reader(std::string fileName) : fileName_(std::move(fileName)) {}

    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw DataError(fileName_ + ": " + (path.empty() ? "" : path + ": ") + problem);
    }

    // The object's fields, refusing any other: a misspelt field would otherwise go unseen.
    void OnlyFields(const json& value, const std::string& path,
                    std::initializer_list<const char*> known) const {
        if (!value.is_object())
            Fail(path, Show(value) + " is not an object");
        for (const auto& item : value.items()) {
            if (std::none_of(known.begin(), known.end(),
                             [&](const char* name) { return item.key() == name; }))
                Fail(Join(path, item.key()), "unknown field");
        }
    }

    const json& Required(const json& object, const std::string& path, const char* key) const {
        auto it = object.find(key);
        if (it == object.end())
            Fail(Join(path, key), "missing");
        return *it;
    }

    // An integer from `low` to `high`; `what` words the range in the error.
    int Int(const json& object, const std::string& path, const char* key, int low, int high,
            const std::string& what) const {
        const json& value = Required(object, path, key);
        std::optional<std::int64_t> number;
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                number = static_cast<std::int64_t>(u);
        } else if (value.is_number_integer()) {
            number = value.get<std::int64_t>();
        }
        if (!number || *number < low || *number > high)
            Fail(Join(path, key), Show(value) + " is not " + what);
        return static_cast<int>(*number);
    }

    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

private:
    std::string fileName_;
};

json ParseFile(const Reader& reader, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        reader.Fail("", "cannot be read (" + path + ")");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        const std::size_t offending = std::min<std::size_t>(e.byte, text.size() + 1) - 1;
        std::size_t line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < offending && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        reader.Fail("", "not valid JSON (line " + std::to_string(line) + ", column " +
                            std::to_string(offending - lineStart + 1) + ")");
    }
}

DayPattern ReadPattern(const Reader& reader, const json& value, const std::string& path) {
    reader.OnlyFields(value, path, {"fromDay", "toDay", "missionsPerDay"});
    constexpr int kMaxDay = std::numeric_limits<std::int32_t>::max();
    DayPattern pattern;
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
    int most = 0;
    for (const DayPattern& pattern : dayPatterns)
        most = std::max(most, pattern.missionsPerDay);
    return most;
}

DayPatternConfig LoadDayPatternConfig(const std::string& path) {
    const Reader reader(std::filesystem::path(path).filename().string());
    const json root = ParseFile(reader, path);
    reader.OnlyFields(root, "", {"dayPatterns"});
    const json& list = reader.Required(root, "", "dayPatterns");
    if (!list.is_array())
        reader.Fail("dayPatterns", Show(list) + " is not an array");
    if (list.empty())
        reader.Fail("dayPatterns", "must hold at least one pattern");
    DayPatternConfig config;
    for (std::size_t i = 0; i < list.size(); ++i)
        config.dayPatterns.push_back(
            ReadPattern(reader, list[i], "dayPatterns[" + std::to_string(i) + "]"));
    return config;
}

}  // namespace game
