/*
 * Carries the state of a data folder into a recording and back out for a replay. DataFolderFiles
 * collects the small files at the folder's top level, and PrepareReplayFolder writes them into the
 * folder the replay will use; both apply KeptInRecording, so what one side collects the other
 * accepts. The caller compares versions before preparing the folder, so a refused recording leaves
 * no folder behind.
 */
#include "app/ReplaySession.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "app/CommandLine.h"
#include "content/GameContent.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Far above a save or a settings file; anything bigger is not the game's own state.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

// Judges by name alone: "prefs.json" is kept, while hidden files, "last-play.replay" and
// "analytics.jsonl.1" are not. Skipping a further ending also makes PrepareReplayFolder refuse
// existing recordings that hold such a file.
bool KeptInRecording(const fs::path& name) {
    const std::string n = name.filename().string();
    if (n.empty() || n.front() == '.')
        return false;
    for (const char* skipped : {".jsonl", ".replay", ".png", ".unreadable", ".tmp"}) {
        const std::string s = skipped;
        if (n.size() >= s.size() && n.compare(n.size() - s.size(), s.size(), s) == 0)
            return false;
    }
    return n.find(".jsonl.") == std::string::npos;  // rotated logs
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::map<std::string, std::string> DataFolderFiles(const std::string& dir) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    // A missing folder sets ec at once and gives an empty map, which is what a first start needs.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sizeError;
        // Exactly kMaxFileBytes is still kept. A file whose type or size cannot be read is left
        // out without ending the walk.
        if (!it->is_regular_file(sizeError) || !KeptInRecording(it->path()) ||
            it->file_size(sizeError) > kMaxFileBytes || sizeError)
            continue;
        files[it->path().filename().string()] = ReadWhole(it->path());
    }
    return files;
}

std::string KeepRecording(const std::string& path, const std::string& dataDir) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The stamp is exact to the second, so a second copy within that second replaces the first.
    // The .replay ending keeps these copies out of later recordings.
    const fs::path kept = fs::path(dataDir) / (std::string("replay-") + stamp + ".replay");
    std::error_code ec;
    fs::copy_file(path, kept, fs::copy_options::overwrite_existing, ec);
    return ec ? std::string() : kept.string();
}

std::string FreshDataFolder(const std::string& prefix) {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    std::string pattern = ((ec ? fs::path("/tmp") : temp) / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so it needs a writable, terminated copy. Nothing here
    // removes the folder again.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw UsageError("cannot make a temporary data folder " + pattern);
    return buffer.data();
}

std::string PrepareReplayFolder(const engine::ReplayFile& replay, const std::string& dataDir) {
    std::string dir = dataDir;
    if (dir.empty()) {
        dir = FreshDataFolder("joyride-replay");
    } else {
        std::error_code ec;
        fs::create_directories(dir, ec);
        // Tested before anything is written, so a folder with a save keeps its files as they were.
        if (fs::exists(fs::path(dir) / "prefs.json"))
            throw UsageError("--replay: " + dir +
                             " holds a saved game, which a replay would overwrite: give an empty "
                             "--data-dir");
    }
    for (const auto& [name, text] : replay.header.files) {
        // A hand-edited recording must not write outside the folder.
        if (name.empty() || name.find('/') != std::string::npos || name == "." || name == ".." ||
            !KeptInRecording(name))
            throw UsageError("--replay: the recording names a file \"" + name +
                             "\" that is not one of a data folder's");
        std::ofstream out(fs::path(dir) / name, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out)
            throw UsageError("--replay: cannot write " + (fs::path(dir) / name).string());
    }
    return dir;
}

std::string VersionMismatch(const engine::ReplayHeader& header, const std::string& contentDir) {
    const std::string game = JOYRIDE_VERSION;
    const std::string data = content::DataVersion(contentDir);
    if (header.game == game && header.data == data)
        return {};
    // Worded to follow "was " in the caller's message.
    return "recorded by joyride " + header.game + " with data " + header.data +
           "; this is joyride " + game + " with data " + data;
}

}  // namespace app
