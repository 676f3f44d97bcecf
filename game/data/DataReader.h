#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/data/DataError.h"

namespace game {

// A value as an error message quotes it: its JSON on one line, cut to about 60 characters
// (never inside a UTF-8 sequence).
std::string ShowJson(const nlohmann::json& value);

// What every data asset's loader checks, with errors that name the file and the field path:
// `unlocks.json: unlocks[1].progNeeded: 0 is not a positive integer`. Loaders derive their own
// readers from it for the kinds of value they hold.
class DataReader {
public:
    explicit DataReader(std::string fileName) : fileName_(std::move(fileName)) {}

    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const;

    // The object's fields, refusing any other: a misspelt field would otherwise go unseen.
    void OnlyFields(const nlohmann::json& value, const std::string& path,
                    std::initializer_list<const char*> known) const;
    const nlohmann::json& Required(const nlohmann::json& object, const std::string& path,
                                   const char* key) const;

    // "cars[2]" + "car" -> "cars[2].car"; an empty key shows as "".
    static std::string Join(const std::string& path, const std::string& key);
    const std::string& fileName() const { return fileName_; }

    // Far above any asset of ours; a larger file is refused before it is read.
    static constexpr std::size_t kMaxFileBytes = 8u << 20;

    // The file at `path` parsed; a missing, unreadable, oversized or nested too deep file, or
    // broken JSON, fails with the reason (and the line and column).
    nlohmann::json ParseFile(const std::string& path) const;

private:
    std::string fileName_;
};

}  // namespace game
