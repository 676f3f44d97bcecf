/*
 * Keeps preferences in one JSON object file of integers and strings. The constructor loads it: an
 * unusable file is renamed aside, while single unusable values are logged and skipped. Save
 * serialises all values to a temporary file beside the real one, flushes it and renames it over
 * the old file, so a reader finds either the old content or the new. Two flags set during loading
 * govern saving: blocked_ forbids it, and keepOriginal_ demands a copy of the original first.
 */
#include "engine/prefs/FilePrefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

namespace engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Dumping the key as JSON adds the quotes and escapes; the replace handler keeps invalid UTF-8
// from throwing inside a log message.
std::string Quoted(const std::string& key) {
    return Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Short JSON text of a value for a message; long arrays and objects are cut.
std::string Describe(const Json& value) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    constexpr std::size_t kMax = 40;
    // The limit counts bytes before the dots: a 50-byte text becomes its first 40 bytes plus
    // "...", 43 in all.
    if (text.size() > kMax) {
        text = text.substr(0, kMax) + "...";
    }
    return text;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is the reason.
std::string ParseReason(const char* what) {
    std::string reason = what;
    const std::size_t bracket = reason.find("] ");
    // rfind with position 0 tests for the prefix alone. Text without it, or without a closing "]
    // ", is returned whole.
    if (reason.rfind("[json.exception", 0) == 0 && bracket != std::string::npos) {
        reason = reason.substr(bracket + 2);
    }
    return reason;
}

// Reads errno, so it has to run before any other call that may change it, such as the close on
// WriteFile's error paths.
std::string ErrnoText(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

}  // namespace

FilePrefs::FilePrefs(fs::path folder, Log& log)
    : folder_(std::move(folder)),
      file_(folder_ / kFileName),
      temp_(folder_ / (std::string(kFileName) + ".tmp")),
      log_(log) {
    Load();
}

void FilePrefs::Load() {
    std::error_code ec;
    if (fs::exists(temp_, ec)) {
        // A save was cut off before its rename; prefs.json still holds the last complete save.
        fs::remove(temp_, ec);
        log_.Info(std::string(kFileName) +
                  ".tmp: left by an interrupted save; ignored and removed");
    }
    // No file is the normal first run: nothing is logged and nothing blocks a later save.
    if (!fs::exists(file_, ec)) {
        return;
    }

    std::ifstream in(file_, std::ios::binary);
    std::string text;
    if (in.is_open()) {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (!in.is_open() || in.bad()) {
        SetAside("cannot be read");
        return;
    }
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& error) {
        SetAside("not valid JSON (" + ParseReason(error.what()) + ")");
        return;
    }
    if (!root.is_object()) {
        SetAside(std::string("not a JSON object (the file holds a ") + root.type_name() + ")");
        return;
    }

    Values values;
    for (const auto& [key, value] : root.items()) {
        std::string problem;
        if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
            continue;
        }
        // Unsigned must be tested first, because is_number_integer is also true for unsigned
        // values. Read as int64, 18446744073709551615 would turn into -1 and pass the range test
        // below.
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            // 2147483647 is kept; 2147483648 falls through to the warning.
            if (number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                values.emplace(key, static_cast<int>(number));
                continue;
            }
            problem = "is outside the 32-bit integer range";
        } else if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if (number >= std::numeric_limits<int>::min() &&
                number <= std::numeric_limits<int>::max()) {
                values.emplace(key, static_cast<int>(number));
                continue;
            }
            problem = "is outside the 32-bit integer range";
        } else {
            // Covers booleans, null, arrays, objects and floating-point numbers, so 3.0 is ignored
            // although 3 is accepted.
            problem = "is not an integer or a string";
        }
        log_.Warning(std::string(kFileName) + ": " + Quoted(key) + ": " + Describe(value) + " " +
                     problem);
        // The skipped value is not in memory, so the next save would drop it from the file; this
        // makes Save copy the original first.
        keepOriginal_ = true;
    }
    Reset(std::move(values));
}

// Tries the plain ".unreadable" name, then ".unreadable.1", ".unreadable.2" and so on, so earlier
// set-aside files are not overwritten. An error from exists counts as free and ends the loop.
fs::path FilePrefs::FreeAsidePath() const {
    const std::string base = file_.string() + ".unreadable";
    std::error_code ec;
    fs::path candidate = base;
    for (int n = 1; fs::exists(candidate, ec); ++n) {
        candidate = base + "." + std::to_string(n);
    }
    return candidate;
}

void FilePrefs::SetAside(const std::string& reason) {
    const fs::path aside = FreeAsidePath();
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
        // The unusable file is still in place, and saving would replace it. Save therefore refuses
        // for the rest of this object's life.
        blocked_ = true;
        log_.Error(std::string(kFileName) + ": " + reason + "; cannot move it aside to " +
                   aside.string() + " (" + ec.message() + "), so preferences will not be saved");
        return;
    }
    log_.Warning(std::string(kFileName) + ": " + reason + "; moved to " + aside.string() +
                 ", starting with empty preferences");
}

// Copies rather than renames, so the real file stays in place until WriteFile replaces it. Returns
// false if the copy fails, which makes Save give up before touching the original.
bool FilePrefs::KeepOriginal() {
    std::error_code ec;
    if (!fs::exists(file_, ec)) {
        return true;
    }
    const fs::path aside = FreeAsidePath();
    fs::copy_file(file_, aside, ec);
    if (ec) {
        ReportSaveFailure("cannot copy the original to " + aside.string() + ": " + ec.message());
        return false;
    }
    log_.Warning(std::string(kFileName) + ": the original with the ignored values is kept as " +
                 aside.string());
    return true;
}

std::string FilePrefs::Serialize() const {
    Json root = Json::object();
    for (const auto& [key, value] : values()) {
        if (const int* number = std::get_if<int>(&value)) {
            root[key] = *number;
        } else {
            root[key] = std::get<std::string>(value);
        }
    }
    // Json objects are ordered maps, so keys come out sorted. Bytes that are not UTF-8 cannot
    // be written as JSON and become U+FFFD.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Returns false with the failed step in `error`. The temporary file may then remain; removing it
// is left to Save.
bool FilePrefs::WriteFile(const std::string& text, std::string& error) {
    const std::string tempName = temp_.string();
    const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = ErrnoText("open");
        return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        // write may take fewer bytes than asked, so the loop continues from `written`; a signal
        // that interrupts it before any byte is written just repeats the call.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = ErrnoText("write");
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the real name
    // pointing at an incomplete file.
    if (::fsync(fd) != 0) {
        error = ErrnoText("fsync");
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = ErrnoText("close");
        return false;
    }
    if (stopBeforeRename_) {
        error = "stopped before the rename";
        return false;
    }
    // Replaces the old file in one step, which needs both names on the same file system; temp_ is
    // in the same folder for that reason.
    if (::rename(tempName.c_str(), file_.string().c_str()) != 0) {
        error = ErrnoText("rename");
        return false;
    }
    // Makes the rename itself durable; some file systems cannot sync a folder, which is fine.
    const int dir = ::open(folder_.empty() ? "." : folder_.string().c_str(), O_RDONLY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool FilePrefs::Save() {
    if (!IsDirty()) {
        return true;
    }
    // Reports nothing here, as SetAside already logged why saving is off.
    if (blocked_) {
        return false;
    }
    std::error_code ec;
    if (!folder_.empty()) {
        fs::create_directories(folder_, ec);
        if (ec) {
            ReportSaveFailure("cannot create " + folder_.string() + ": " + ec.message());
            return false;
        }
    }
    if (keepOriginal_) {
        if (!KeepOriginal()) {
            return false;
        }
        // Cleared before the write, so a failed write that is tried again does not make a second
        // copy of the same original.
        keepOriginal_ = false;
    }
    std::string error;
    if (!WriteFile(Serialize(), error)) {
        // With stopBeforeRename_ set, the temporary file stays behind as after a real
        // interruption, for the next Load to find.
        if (!stopBeforeRename_) {
            fs::remove(temp_, ec);
        }
        ReportSaveFailure(error);
        return false;
    }
    // Reached only after the rename succeeded; the failure paths above return without marking the
    // values as saved.
    MarkSaved();
    lastSaveFailed_ = false;
    return true;
}

void FilePrefs::ReportSaveFailure(const std::string& error) {
    // Save runs every frame that changed something; one report per run of failures is enough.
    if (!lastSaveFailed_) {
        log_.Error(std::string(kFileName) + ": cannot save (" + error + ")");
    }
    // Stays set until a save succeeds, so the next failure after a success is logged again.
    lastSaveFailed_ = true;
}

}  // namespace engine
