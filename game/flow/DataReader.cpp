/*
 * Reads JSON data files and checks their objects, turning each problem it finds into a DataError
 * through Fail, so the first one ends the read. ParseFile supplies the document; OnlyFields
 * rejects unknown keys and Required demands a key, each naming the field's path.
 */
#include "game/flow/DataReader.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace game {

using nlohmann::json;

std::string ShowJson(const json& value) {
    constexpr std::size_t kMaxLength = 40;
    std::string text = value.dump();
    if (text.size() <= kMaxLength)
        return text;
    // Leaves room for the dots, so a long text becomes at most 37 bytes plus three.
    std::size_t cut = kMaxLength - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;  // never split a UTF-8 sequence
    return text.substr(0, cut) + "...";
}

void DataReader::Fail(const std::string& path, const std::string& problem) const {
    throw DataError(fileName_ + ": " + (path.empty() ? "" : path + ": ") + problem);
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
    // A value that is not an object also gives end here and is reported as missing. The returned
    // reference points into the caller's object.
    auto it = object.find(key);
    if (it == object.end())
        Fail(Join(path, key), "missing");
    return *it;
}

json DataReader::ParseFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Fail("", "cannot be read (" + path + ")");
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
        Fail("", "not valid JSON (line " + std::to_string(line) + ", column " +
                     std::to_string(offending - lineStart + 1) + ")");
    }
}

}  // namespace game
