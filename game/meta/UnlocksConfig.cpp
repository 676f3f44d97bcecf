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

    // The object's fields, refusing any other (a misspelt field would otherwise go unseen).
    void OnlyFields(const json& value, const std::string& path,
                    std::initializer_list<const char*> known) const {
        if (!value.is_object())
            Fail(path, Show(value) + " is not an object");
        for (const auto& item : value.items()) {
            bool isKnown = false;
            for (const char* name : known)
                isKnown = isKnown || item.key() == name;
            if (!isKnown)
                Fail(Join(path, item.key()), "unknown field");
        }
    }

    const json& Required(const json& object, const std::string& path, const char* key) const {
        auto it = object.find(key);
        if (it == object.end())
            Fail(Join(path, key), "missing");
        return *it;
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

UnlockInfo ReadUnlock(const Reader& reader, const json& value, const std::string& path,
                      const engine::SpriteRegistry& sprites) {
    reader.OnlyFields(value, path, {"name", "progNeeded", "icon"});
    UnlockInfo info;

    const json& name = reader.Required(value, path, "name");
    if (!name.is_string() || name.get<std::string>().empty())
        reader.Fail(Reader::Join(path, "name"), Show(name) + " is not a non-empty string");
    info.name = name.get<std::string>();

    // The bar's fill divides by the requirement: zero or less would never draw or never fill.
    const json& needed = reader.Required(value, path, "progNeeded");
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    bool positiveInt = false;
    if (needed.is_number_unsigned())
        positiveInt = needed.get<std::uint64_t>() > 0 && needed.get<std::uint64_t>() <= kMax;
    else if (needed.is_number_integer())
        positiveInt = needed.get<std::int64_t>() > 0 &&
                      static_cast<std::uint64_t>(needed.get<std::int64_t>()) <= kMax;
    if (!positiveInt)
        reader.Fail(Reader::Join(path, "progNeeded"), Show(needed) + " is not a positive integer");
    info.progNeeded = needed.get<int>();

    const json& icon = reader.Required(value, path, "icon");
    info.icon = icon.is_string() ? sprites.Find(icon.get<std::string>()) : nullptr;
    if (!info.icon)
        reader.Fail(Reader::Join(path, "icon"), Show(icon) + " is not a sprite");
    return info;
}

}  // namespace

UnlocksConfig LoadUnlocksConfig(const std::string& path, const engine::SpriteRegistry& sprites) {
    const Reader reader(std::filesystem::path(path).filename().string());
    const json root = ParseFile(reader, path);
    reader.OnlyFields(root, "", {"unlocks"});
    const json& list = reader.Required(root, "", "unlocks");
    if (!list.is_array())
        reader.Fail("unlocks", Show(list) + " is not an array");
    if (list.empty())
        reader.Fail("unlocks", "must hold at least one unlock");
    UnlocksConfig config;
    for (std::size_t i = 0; i < list.size(); ++i) {
        config.unlocks.push_back(
            ReadUnlock(reader, list[i], "unlocks[" + std::to_string(i) + "]", sprites));
    }
    return config;
}

}  // namespace game
