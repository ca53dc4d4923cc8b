/*
 * Reads and replaces the data folder kept in the current engine's context; the setter creates that
 * state when needed, while the getter only looks it up and so also works with no engine.
 */
#include "platform/storage/DataDir.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/storage/StorageState.h"

namespace engine::storage {

namespace detail {
StorageState& State() {
    return Engine::Current().context().FindOrEmplace<StorageState>();
}
StorageState* FindState() {
    return Engine::HasCurrent() ? Engine::Current().context().Find<StorageState>() : nullptr;
}
}  // namespace detail

void SetDataDir(std::filesystem::path dir) {
    detail::StorageState& s = detail::State();
    // Compare before the assignment below: the same folder keeps the loaded store, while a new one
    // destroys it, ending references that Settings() returned.
    if (s.dataDir != dir) s.settings.reset();  // the store follows the folder
    s.dataDir = std::move(dir);
}

const std::filesystem::path& DataDir() {
    static const std::filesystem::path none;
    const detail::StorageState* s = detail::FindState();
    return s ? s->dataDir : none;
}

}  // namespace engine::storage
