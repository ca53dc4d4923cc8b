// Clip files under the assets root: read once, shared by every state that names them while
// any of them is alive.
#include <filesystem>
#include <unordered_map>

#include "platform/anim/ClipCodec.h"
#include "platform/assets/Document.h"
#include "platform/assets/Instantiate.h"

namespace engine::anim {
namespace {
// Loads clip files through a cache keyed by resolved file path. LoadClip checks the path and the
// file's presence first, then returns a clip that is still alive or parses and checks the file.
// The cache holds weak pointers, so it keeps no clip alive by itself.
std::unordered_map<std::string, std::weak_ptr<const Clip>>& Cache() {
    static std::unordered_map<std::string, std::weak_ptr<const Clip>> c;
    return c;
}
}  // namespace

std::shared_ptr<const Clip> LoadClip(const std::string& path) {
    const std::string label = "assets/" + path;
    const auto file = assets::ResolveAssetPath(path);
    if (!file) throw assets::AssetError(label + ": not a path inside the assets folder");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*file, ec))
        throw assets::AssetError(label + ": not found");
    auto& cache = Cache();
    const std::string key = file->string();
    if (auto it = cache.find(key); it != cache.end())
        if (auto alive = it->second.lock()) return alive;

    const nlohmann::json doc = assets::ReadJsonFile(key, label);
    assets::ReadContext ctx;
    ctx.at.file = label;
    auto clip = std::make_shared<Clip>();
    assets::FieldCodec<Clip>::Read(doc, *clip, ctx);
    // Reached only after a successful read, so a faulty file is never cached. Dropping expired
    // entries here keeps dead paths from piling up.
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    cache[key] = clip;
    return clip;
}

}  // namespace engine::anim
