#include "platform/storage/DataDir.h"

#include <utility>

namespace engine::storage {
namespace {
std::filesystem::path& Current() {
    static std::filesystem::path dir;
    return dir;
}
}  // namespace

void SetDataDir(std::filesystem::path dir) {
    Current() = std::move(dir);
}
const std::filesystem::path& DataDir() {
    return Current();
}

}  // namespace engine::storage
