#pragma once
// Templates and copies. A resource is a file under assets/resources/ with one root object;
// Resources::Load reads it once and keeps it as a template (never updated, never found).
// Instantiate copies a template or a live object, with its children and components;
// references inside the copied hierarchy point at the copies.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Fwd.h"
#include "platform/core/Math.h"

namespace engine {
namespace assets {
/// Root folder of the assets (holds scenes/, resources/, sounds/, fonts/).
void SetAssetsRoot(const std::filesystem::path& root);
const std::filesystem::path& AssetsRoot();
/// Resolves a path relative to the assets root; none for an absolute path, a path with
/// "..", or one that leads outside the root (through links too).
std::optional<std::filesystem::path> ResolveAssetPath(const std::string& relative);
/// The name error lines give the file of the resource at `path` ("Levels/3").
std::string ResourceFileLabel(const std::string& path);
/// A copy of `original` in `scene` that is not live yet (the caller activates it).
[[nodiscard]] GameObject* InstantiateUnborn(GameObject* original, Scene* scene);
/// Drops every cached resource template of `engine` (tests; only when nothing refers to them).
void ClearResourceCache(Engine& engine);
}  // namespace assets

namespace Resources {
/// The template of the resource at `path` (e.g. "Levels/3"); null, with an error line,
/// when there is no such resource. A resource that exists but is bad throws AssetError.
[[nodiscard]] GameObject* Load(Engine& engine, const std::string& path);
/// Reads and parses the file of the resource at `path` ahead of its Load, which then
/// builds it without reading it again. The parsed file, or null where there is no readable
/// resource file there (Load then reports why, as it would have).
const nlohmann::json* Preread(Engine& engine, const std::string& path);
/// Frees cached resources nothing refers to any more (templates stay: components keep
/// plain pointers to them). Returns how many cached resources there are.
int FreeUnused(Engine& engine);
}  // namespace Resources

/// Copies `original` into the active scene; the copy wakes at once (when active).
[[nodiscard]] GameObject* Instantiate(GameObject* original);
/// Copies and places at a world position and rotation, optionally under a parent.
[[nodiscard]] GameObject* Instantiate(GameObject* original, const Vec3& position,
                                      const Quat& rotation, Transform* parent = nullptr);
/// Copies under `parent`; with instantiateInWorldSpace false the copy's local placement
/// equals the original's.
[[nodiscard]] GameObject* Instantiate(GameObject* original, Transform* parent,
                                      bool instantiateInWorldSpace);

}  // namespace engine
