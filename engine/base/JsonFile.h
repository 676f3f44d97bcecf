#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The one way the game reads a JSON file, its save and its data assets alike: the file must be
// a regular file under a size limit, and its text JSON nested no deeper than kMaxJsonDepth.
// Every failure, whatever its cause, comes back as a status and a one-line reason, never as an
// exception: a hand-edited or damaged file must not crash the game or end it unexplained.

// Far deeper than any file of ours, far shallower than what printing or copying a value (both
// recursive) can survive.
inline constexpr int kMaxJsonDepth = 64;
// A value or a name quoted in a message is cut to about this many characters.
inline constexpr std::size_t kMaxShownChars = 60;

enum class FileReadStatus {
    Ok,
    Missing,
    NotAFile,    // a folder, a device, a socket...
    TooLarge,    // larger than the limit the caller set
    Unreadable,  // it exists, but reading it failed: permission, I/O error
};

struct FileText {
    FileReadStatus status = FileReadStatus::Missing;
    std::string text;
    // For anything but Ok, why: "is a folder", "Permission denied", "is 52428800 bytes...".
    std::string reason;
};

// Reads a whole file (following symlinks) if it is a regular file of at most maxBytes.
FileText ReadFileText(const std::filesystem::path& path, std::size_t maxBytes);

struct JsonError {
    std::size_t line = 0;    // from 1; 0 when the position is not known
    std::size_t column = 0;  // from 1, in bytes
    std::string reason;      // "syntax error while parsing value...", "nested deeper than 64"
};

// Parses `text`. On failure leaves `out` alone and fills `error`.
bool ParseJson(std::string_view text, nlohmann::json& out, JsonError& error,
               int maxDepth = kMaxJsonDepth);

// `text` on one line: control characters escaped (\n, \t, \x01), cut to about `max` characters
// with "..." (never inside a UTF-8 sequence).
std::string ShortText(std::string_view text, std::size_t max = kMaxShownChars);
// A value's JSON text, shortened the same way.
std::string ShortJson(const nlohmann::json& value, std::size_t max = kMaxShownChars);

}  // namespace engine
