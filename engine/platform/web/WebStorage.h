#pragma once

#include <functional>
#include <string>

namespace engine {

class Log;

// The page's lasting folder: files under `path` kept in the browser's IndexedDB (emscripten's
// IDBFS). Open reads them back before anything uses the folder; Sync writes the folder's
// changes in one IndexedDB transaction, so a tab closed mid-write keeps the whole old state or
// the whole new one. Syncs never overlap: one asked for during another runs after it. A browser
// that keeps nothing (some private windows) is said once on the console; the folder then lasts
// only as long as the page.
class WebStorage {
public:
    WebStorage(std::string path, Log& log);
    WebStorage(const WebStorage&) = delete;
    WebStorage& operator=(const WebStorage&) = delete;

    // Mounts the folder and reads it back; `ready(lasting)` runs when the files are there.
    void Open(std::function<void(bool lasting)> ready);
    void Sync();

    const std::string& path() const { return path_; }
    bool opened() const { return opened_; }
    bool lasting() const { return lasting_; }

    // Called by the page when the read-back finished.
    void OnOpened(bool lasting);

private:
    std::string path_;
    Log& log_;
    std::function<void(bool)> ready_;
    bool opened_ = false;
    bool lasting_ = false;
};

}  // namespace engine
