#include "game/data/DataReader.h"

#include <algorithm>

#include "engine/base/JsonFile.h"

namespace game {

using nlohmann::json;

std::string ShowJson(const json& value) {
    return engine::ShortJson(value);
}

void DataReader::Fail(const std::string& path, const std::string& problem) const {
    // Names come from the file too: a key holding a line break must not break the line.
    throw DataError(
        engine::ShortText(fileName_, 4 * engine::kMaxShownChars) + ": " +
        (path.empty() ? "" : engine::ShortText(path, 2 * engine::kMaxShownChars) + ": ") +
        engine::ShortText(problem, 3 * engine::kMaxShownChars));
}

std::string DataReader::Join(const std::string& path, const std::string& key) {
    // An empty key would vanish from the path; quoted, it shows.
    const std::string shown = key.empty() ? "\"\"" : key;
    return path.empty() ? shown : path + "." + shown;
}

void DataReader::OnlyFields(const json& value, const std::string& path,
                            std::initializer_list<const char*> known) const {
    if (!value.is_object())
        Fail(path, ShowJson(value) + " is not an object");
    for (const auto& item : value.items()) {
        if (std::none_of(known.begin(), known.end(),
                         [&](const char* name) { return item.key() == name; }))
            Fail(Join(path, item.key()), "unknown field");
    }
}

const json& DataReader::Required(const json& object, const std::string& path,
                                 const char* key) const {
    auto it = object.find(key);
    if (it == object.end())
        Fail(Join(path, key), "missing");
    return *it;
}

json DataReader::ParseFile(const std::string& path) const {
    const engine::FileText file = engine::ReadFileText(path, kMaxFileBytes);
    if (file.status != engine::FileReadStatus::Ok)
        Fail("", "cannot be read (" + engine::ShortText(path) + ": " + file.reason + ")");
    json root;
    engine::JsonError error;
    if (!engine::ParseJson(file.text, root, error)) {
        std::string where =
            "line " + std::to_string(error.line) + ", column " + std::to_string(error.column);
        // A plain syntax error is told by its place alone; anything else says what it was.
        if (error.reason.rfind("syntax error", 0) != 0)
            where += ": " + error.reason;
        Fail("", "not valid JSON (" + where + ")");
    }
    return root;
}

}  // namespace game
