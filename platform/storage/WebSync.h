#pragma once
// Browser build only: the data folder kept in the browser's IndexedDB (emscripten's
// IDBFS). The files live in memory while the page runs; every atomic write (save file,
// settings) starts a copy back to IndexedDB at once, and so does hiding or leaving the
// page (for the appended log), so a closed tab loses nothing that was written.
#include <filesystem>

namespace engine::storage {

/// Mounts `dir` on IndexedDB and loads what earlier visits stored there; `ready` is
/// called once that has finished, from the browser's event loop. ok is false when the
/// browser keeps nothing (storage refused): the folder then works in memory only.
void MountPersistentDir(const std::filesystem::path& dir, void (*ready)(bool ok));

/// Starts copying the folder to IndexedDB; a call while a copy runs adds one more after
/// it, so the last write is always in.
void SyncPersistentDir();

}  // namespace engine::storage
