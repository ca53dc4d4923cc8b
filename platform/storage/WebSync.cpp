/*
 * Keeps a folder in browser memory and copies it to and from IndexedDB. Mounting registers the
 * ready callback and the after-write hook, then starts the initial load, whose result comes back
 * from JavaScript through the exported C function. Later copies are started by the hook, by an
 * explicit call, or by the page being hidden or left, and all share one state object that lets a
 * single copy run at a time.
 */
#include "platform/storage/WebSync.h"

#include <emscripten/emscripten.h>

#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"

namespace engine::storage {
namespace {

void (*readyCallback)(bool) = nullptr;

// Module.dropletsStorage: sync() copies to IndexedDB, folding calls made during a copy
// into one more; idle() resolves once nothing is pending (tests wait on it before a reload).
// clang-format off
EM_JS(void, MountIdbfs, (const char* dir), {
    const path = UTF8ToString(dir);
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    const s = {busy : false, again : false, waiters : [], ok : true};
    const settle = function() {
        if (s.busy || s.again) return;
        const w = s.waiters;
        s.waiters = [];
        w.forEach(function(resolve) { resolve(s.ok); });
    };
    s.sync = function() {
        if (s.busy) {
            // Only a flag, not a counter: three calls during one copy lead to one further copy,
            // which picks up all their changes.
            s.again = true;
            return;
        }
        s.busy = true;
        // The first argument gives the direction: false copies memory to IndexedDB, true, as in
        // the load at mount time, fills memory from it.
        FS.syncfs(
            false, function(err) {
                s.busy = false;
                s.ok = !err;
                if (err) console.warn("droplets: cannot store the data folder in IndexedDB", err);
                if (s.again) {
                    s.again = false;
                    s.sync();
                }
                // If another copy was just started, busy is true again and settle returns at once,
                // so waiters resolve only after the last copy, with its result.
                settle();
            });
    };
    s.idle = function() {
        return new Promise(function(resolve) {
            s.waiters.push(resolve);
            settle();
        });
    };
    Module.dropletsStorage = s;
    const leave = function() {
        if (document.visibilityState === "hidden") s.sync();
    };
    document.addEventListener("visibilitychange", leave);
    window.addEventListener(
        "pagehide", function() { s.sync(); });
    FS.syncfs(
        true, function(err) {
            if (err) console.warn("droplets: cannot read the data folder from IndexedDB", err);
            _DropletsPersistentDirLoaded(err ? 0 : 1);
        });
});
// clang-format on

// clang-format off
EM_JS(void, SyncIdbfs, (), {
    if (Module.dropletsStorage) Module.dropletsStorage.sync();
});
// clang-format on

void AfterWrite(const std::filesystem::path&) {
    SyncPersistentDir();
}

}  // namespace

void MountPersistentDir(const std::filesystem::path& dir, void (*ready)(bool ok)) {
    // Stored before MountIdbfs, since the load it starts reports back through this pointer.
    readyCallback = ready;
    SetAfterWriteHook(AfterWrite);
    MountIdbfs(dir.c_str());
}

void SyncPersistentDir() {
    SyncIdbfs();
}

}  // namespace engine::storage

// Called by name from the JavaScript above, hence the C linkage and the keep-alive mark that stops
// the linker from dropping it.
extern "C" EMSCRIPTEN_KEEPALIVE void DropletsPersistentDirLoaded(int ok) {
    if (!ok)
        engine::log::Warning("the browser keeps no data: progress lasts until the page closes");
    if (auto ready = engine::storage::readyCallback) ready(ok != 0);
}
