#pragma once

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
// first overwritten. A missing file is a fresh install.
class FilePrefs final : public MemoryPrefs {
public:
    static constexpr const char* kFileName = "prefs.json";

    FilePrefs(std::filesystem::path folder, Log& log);

    bool Save() override;

    const std::filesystem::path& filePath() const { return file_; }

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
    std::filesystem::path temp_;
    Log& log_;
    // The file on disk holds values the store dropped; copy it aside before replacing it.
    bool keepOriginal_ = false;
    // The unreadable file could not be moved aside; saving would destroy it.
    bool blocked_ = false;
    bool lastSaveFailed_ = false;
    bool stopBeforeRename_ = false;
};

}  // namespace engine
