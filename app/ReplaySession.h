#pragma once

#include <map>
#include <string>

#include "engine/platform/Replay.h"

// What the program adds around a recording of play: the data folder it starts from, and the
// versions a replay must match.
namespace app {

// The data folder's own small files (the save, the services' settings) as they are now: a
// recording starts from them. Logs and earlier recordings are left out.
std::map<std::string, std::string> DataFolderFiles(const std::string& dir);

// Copies the recording at `path` (still being written) to a new file named for the time in
// `dataDir`; the new file's path, or empty when it could not be written.
std::string KeepRecording(const std::string& path, const std::string& dataDir);

// A new empty folder under the system's temporary folder; throws UsageError when it cannot.
std::string FreshDataFolder(const std::string& prefix);

// The folder a replay plays in: `dataDir` when given, which must hold no save (a replay never
// overwrites one), else a fresh temporary folder. The recording's files are written there.
// Throws UsageError saying why it cannot.
std::string PrepareReplayFolder(const engine::ReplayFile& replay, const std::string& dataDir);

// Empty when the recording was made by this program and the data assets in `contentDir`; else
// one line saying by what.
std::string VersionMismatch(const engine::ReplayHeader& header, const std::string& contentDir);

}  // namespace app
