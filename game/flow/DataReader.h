#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/flow/DataError.h"

namespace game {

// A value as an error message quotes it: its JSON, cut to 40 characters (never inside a UTF-8
// sequence).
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

    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }
    const std::string& fileName() const { return fileName_; }

    // The file at `path` parsed; unreadable or broken JSON fails with the line and column.
    nlohmann::json ParseFile(const std::string& path) const;

private:
    std::string fileName_;
};

}  // namespace game
