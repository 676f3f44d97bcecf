#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/prefs/MemoryPrefs.h"

namespace engine {

// Preferences kept in `prefs.json` (one flat JSON object of integers and strings) in a data
// folder. Loads at construction; Save replaces the file atomically (temp file, fsync, rename,
// fsync of the folder), so a crash leaves either the old file or the new one, never a mix.
//
// Nothing the player had is ever silently lost: a file that cannot be read as a JSON object is
// moved aside to `prefs.json.unreadable` (or `.unreadable.N`) and the store starts empty; a file
// with some unusable values keeps its good keys and is copied aside the same way before it is
// first overwritten. A missing file is a fresh install. A file larger than kMaxFileBytes (far
// above any real save) is set aside the same way. A file that exists but cannot be read (no
// permission, a folder of that name) is not the player's data gone bad: it is left alone, the
// store is never saved, and openError says why (for its owner to report).
//
// A prefs.json that is a symlink is replaced at its target, so the link stays.
class FilePrefs final : public MemoryPrefs {
public:
    static constexpr const char* kFileName = "prefs.json";
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    FilePrefs(std::filesystem::path folder, Log& log);

    bool Save() override;

    const std::filesystem::path& filePath() const { return file_; }
    // Where saves are written: filePath, or the target of the symlink it is.
    const std::filesystem::path& writePath() const { return target_; }
    // Why the existing file could not be read or moved aside; empty when it could.
    const std::string& openError() const { return openError_; }
    // Why the last Save failed; empty after a successful one.
    const std::string& saveError() const { return saveError_; }

    // Makes Save stop after the temp file is written, as a crash before the rename would.
    void StopBeforeRenameForTesting(bool stop) { stopBeforeRename_ = stop; }

private:
    void Load();
    void SetAside(const std::string& reason);
    std::filesystem::path FreeAsidePath() const;
    bool KeepOriginal();
    bool WriteFile(const std::string& text, std::string& error);
    std::string Serialize() const;
    void ReportSaveFailure(const std::string& error);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::filesystem::path target_;
    std::filesystem::path temp_;
    Log& log_;
    // The file on disk holds values the store dropped; copy it aside before replacing it.
    bool keepOriginal_ = false;
    // The unreadable file could not be moved aside; saving would destroy it.
    bool blocked_ = false;
    bool lastSaveFailed_ = false;
    bool stopBeforeRename_ = false;
    std::string openError_;
    std::string saveError_;
};

}  // namespace engine
