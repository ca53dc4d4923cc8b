#pragma once
// The storage module's state in one engine: its data folder and settings store. It lives
// in the engine's context, so a new engine starts with neither (internal to the module).
#include <filesystem>
#include <memory>

#include "platform/core/Fwd.h"
#include "platform/storage/SettingsStore.h"

namespace engine::storage::detail {

struct StorageState {
    std::filesystem::path dataDir;
    std::unique_ptr<SettingsStore> settings;  // bound to dataDir on first use
};

/// The engine's storage state, made on first use.
StorageState& State(Engine& engine);
/// The engine's storage state; null when none was made yet.
StorageState* FindState(Engine& engine);

}  // namespace engine::storage::detail
