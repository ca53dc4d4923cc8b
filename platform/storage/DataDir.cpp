/*
 * Keeps the data folder in the engine's context, next to the settings store that depends on it.
 * Setting the folder creates that state if needed, while reading it only looks the state up.
 */
#include "platform/storage/DataDir.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/storage/StorageState.h"

namespace engine::storage {

namespace detail {
StorageState& State(Engine& engine) {
    return engine.context().FindOrEmplace<StorageState>();
}
StorageState* FindState(Engine& engine) {
    return engine.context().Find<StorageState>();
}
}  // namespace detail

void SetDataDir(Engine& engine, std::filesystem::path dir) {
    detail::StorageState& s = detail::State(engine);
    // Compared before dir is moved from; the reset invalidates references that Settings returned
    // earlier.
    if (s.dataDir != dir) s.settings.reset();  // the store follows the folder
    s.dataDir = std::move(dir);
}

const std::filesystem::path& DataDir(Engine& engine) {
    static const std::filesystem::path none;
    const detail::StorageState* s = detail::FindState(engine);
    return s ? s->dataDir : none;
}

}  // namespace engine::storage
