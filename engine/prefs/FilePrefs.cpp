#include "engine/prefs/FilePrefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/base/JsonFile.h"

namespace engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

std::string Quoted(const std::string& key) {
    return ShortJson(Json(key));
}

std::string Describe(const Json& value) {
    return ShortJson(value);
}

// Where a save really goes: a prefs.json that is a symlink is replaced at its target, so the
// link (and whatever keeps the target elsewhere) stays as the player set it up.
fs::path WriteTarget(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(file, ec)))
        return file;
    fs::path target = fs::read_symlink(file, ec);
    if (ec)
        return file;
    if (target.is_relative())
        target = file.parent_path() / target;
    // A chain of links ends at one file; a dangling one is created where it points.
    const fs::path resolved = fs::canonical(target, ec);
    return ec ? target : resolved;
}

// FNV-1a of a save's text, printed in the debug log so that a test can tell which save a file
// on disk holds.
std::string Fingerprint(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
    return buffer;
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
      target_(WriteTarget(file_)),
      temp_(target_.string() + ".tmp"),
      log_(log) {
    Load();
}

void FilePrefs::Load() {
    std::error_code ec;
    if (fs::exists(temp_, ec)) {
        // A save was cut off before its rename; prefs.json still holds the last complete save.
        fs::remove(temp_, ec);
        log_.Info(std::string(kFileName) + ".tmp: left by an interrupted save; ignored" +
                  (ec ? " (cannot remove it: " + ec.message() + ")" : " and removed"));
    }
    const FileText file = ReadFileText(file_, kMaxFileBytes);
    switch (file.status) {
        case FileReadStatus::Missing:
            return;
        case FileReadStatus::NotAFile:
        case FileReadStatus::Unreadable:
            // Not the player's data gone bad, only out of reach: never set aside, never
            // overwritten.
            // The owner reports it (the game refuses to start), so it is not logged twice.
            blocked_ = true;
            openError_ = file_.string() + ": " + file.reason;
            return;
        case FileReadStatus::TooLarge:
            SetAside(file.reason);
            return;
        case FileReadStatus::Ok:
            break;
    }
    Json root;
    JsonError error;
    if (!ParseJson(file.text, root, error)) {
        std::string reason = "not valid JSON (";
        if (error.line > 0)
            reason += "line " + std::to_string(error.line) + ", column " +
                      std::to_string(error.column) + ": ";
        SetAside(reason + error.reason + ")");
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
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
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
            problem = "is not an integer or a string";
        }
        log_.Warning(std::string(kFileName) + ": " + Quoted(key) + ": " + Describe(value) + " " +
                     problem);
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
        blocked_ = true;
        openError_ = file_.string() + ": cannot be moved aside (" + ec.message() + ")";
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

bool FilePrefs::WriteFile(const std::string& text, std::string& error) {
    const std::string tempName = temp_.string();
    const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = ErrnoText("open");
        return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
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
    if (::rename(tempName.c_str(), target_.string().c_str()) != 0) {
        error = ErrnoText("rename");
        return false;
    }
    // Makes the rename itself durable; some file systems cannot sync a folder, which is fine.
    const fs::path dirPath = target_.parent_path();
    const int dir = ::open(dirPath.empty() ? "." : dirPath.string().c_str(), O_RDONLY | O_CLOEXEC);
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
    if (blocked_) {
        saveError_ = openError_.empty() ? "the file could not be read" : openError_;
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
        keepOriginal_ = false;
    }
    std::string error;
    const std::string text = Serialize();
    log_.Debug(std::string(kFileName) + ": saving " + Fingerprint(text));
    if (!WriteFile(text, error)) {
        if (!stopBeforeRename_) {
            fs::remove(temp_, ec);
        }
        ReportSaveFailure(error);
        return false;
    }
    MarkSaved();
    lastSaveFailed_ = false;
    saveError_.clear();
    return true;
}

void FilePrefs::ReportSaveFailure(const std::string& error) {
    // Save runs every frame that changed something; one report per run of failures is enough.
    if (!lastSaveFailed_) {
        log_.Error(std::string(kFileName) + ": cannot save (" + error + ")");
    }
    lastSaveFailed_ = true;
    saveError_ = error;
}

}  // namespace engine
