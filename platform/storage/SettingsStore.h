#pragma once
// Integer key-value settings, kept in a small JSON object file ({"key":1,...}). Every
// change is written at once (atomically); a failed write is logged and the value lives on
// in memory. A damaged file is moved aside and the store starts empty.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Fwd.h"

namespace engine::storage {

class SettingsStore {
  public:
    /// An empty store bound to no file: changes stay in memory.
    SettingsStore() = default;
    /// A store bound to `file`, loaded at once (see Load).
    explicit SettingsStore(std::filesystem::path file);

    /// Binds the store to `file` and reads it. A missing file gives an empty store; a
    /// damaged one is renamed to "<file>.damaged", logged, and the store starts empty.
    void Load(std::filesystem::path file);

    /// The value of `key`, or `def` when it was never set.
    int GetInt(std::string_view key, int def = 0) const;
    /// Sets `key` and writes the file.
    void SetInt(std::string_view key, int value);
    /// True when `key` has a value.
    bool HasKey(std::string_view key) const;
    /// Removes `key` and writes the file (nothing happens for an unknown key).
    void DeleteKey(std::string_view key);
    /// Removes every key and writes the file.
    void DeleteAll();

    /// True when the last Load found a damaged file and started empty.
    bool RecoveredFromDamage() const { return recovered_; }
    /// The file the store is bound to (empty when unbound).
    const std::filesystem::path& File() const { return file_; }

  private:
    void Persist() const;

    std::filesystem::path file_;
    std::map<std::string, int, std::less<>> values_;
    bool recovered_ = false;
};

/// The engine's store, bound to DataDir(engine)/"settings.json" and loaded on first use.
SettingsStore& Settings(Engine& engine);
/// Drops the engine's store without saving; the next Settings(engine) reads it from the
/// data folder again, as a restarted program would.
void ReloadSettings(Engine& engine);

}  // namespace engine::storage
