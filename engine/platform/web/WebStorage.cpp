/*
 * Mirrors a folder of emscripten's in-memory files to IndexedDB. Open starts an asynchronous
 * read-back that ends in OnOpened, which runs the waiting callback; the object must live until
 * then. Sync copies the other way, and does nothing unless the folder is lasting.
 */
#include "engine/platform/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include <utility>

#include "engine/base/Log.h"

// clang-format off
EM_JS(void, joyride_storage_open, (void* self, const char* path), {
    const dir = UTF8ToString(path);
    try { FS.mkdir(dir); } catch (e) {}
    try {
        FS.mount(IDBFS, {}, dir);
    } catch (e) {
        // A failed mount reports at once, so the ready callback then runs inside Open.
        Module._joyride_storage_opened(self, 0);
        return;
    }
    FS.syncfs(true, err => Module._joyride_storage_opened(self, err ? 0 : 1));
});

// Three requests during a running sync set the same flag and lead to one further run, which picks
// up all their changes.
EM_JS(void, joyride_storage_sync, (), {
    const s = Module.joyrideSync || (Module.joyrideSync = {busy: false, again: false});
    const run = () => {
        s.busy = true;
        FS.syncfs(false, err => {
            s.busy = false;
            if (err) console.warn("saves: the browser's storage refused the save: " + err);
            if (s.again) { s.again = false; run(); }
        });
    };
    if (s.busy) { s.again = true; return; }
    run();
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void joyride_storage_opened(void* self, int lasting) {
    static_cast<engine::WebStorage*>(self)->OnOpened(lasting != 0);
}

namespace engine {

WebStorage::WebStorage(std::string path, Log& log) : path_(std::move(path)), log_(log) {}

void WebStorage::Open(std::function<void(bool)> ready) {
    ready_ = std::move(ready);
    joyride_storage_open(this, path_.c_str());
}

void WebStorage::OnOpened(bool lasting) {
    opened_ = true;
    lasting_ = lasting;
    if (!lasting)
        log_.Warning(
            "saves: this browser keeps no storage for the page; progress lasts only until "
            "it is closed");
    if (ready_) {
        // Moved to a local first, so a callback that calls Open again does not overwrite itself
        // while running.
        auto ready = std::move(ready_);
        ready(lasting);
    }
}

void WebStorage::Sync() {
    if (lasting_)
        joyride_storage_sync();
}

}  // namespace engine
