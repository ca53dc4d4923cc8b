#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/assets/AssetError.h"
#include "platform/assets/Document.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Prototype.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace engine::assets {
namespace {
struct Cached {
    GameObject* root = nullptr;
    int rootId = 0;
    std::shared_ptr<const nlohmann::json> doc;
    std::string label;
    // A template never changes, so it is prepared once, on its first copy; null when its
    // copies are built from the file (a prototype could not copy all of its fields).
    std::shared_ptr<const Prototype> prototype;
    bool prepared = false;
};
// The loaded resources of one engine (their roots live in its template scene): kept in the
// engine's context, so they go with it.
struct Cache {
    std::unordered_map<std::string, Cached> byPath;
    std::unordered_map<int, Cached*> byTemplateId;
    // Files read ahead of their load (Resources::Preread), by resource path.
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> preread;
    std::uint64_t rootVersion = 0;  // the assets root the entries were read from
};
// The program's assets folder (see platform/README.md, process-wide state), and how often
// it was set: a cache filled from an earlier root is dropped when next used.
std::filesystem::path& Root() {
    static std::filesystem::path root;
    return root;
}
std::atomic<std::uint64_t>& RootVersion() {
    static std::atomic<std::uint64_t> version{0};
    return version;
}
void Drop(Engine& e, Cache& c) {
    for (auto& [path, entry] : c.byPath)
        if (GameObject* o = e.FindObject(entry.rootId)) e.DestroyImmediate(o);
    c.byPath.clear();
    c.byTemplateId.clear();
    c.preread.clear();
}
Cache& TheCache(Engine& e) {
    Cache& c = e.context().FindOrEmplace<Cache>();
    if (c.rootVersion != RootVersion()) {
        Drop(e, c);
        c.rootVersion = RootVersion();
    }
    return c;
}

// Paths resolved under that folder, by the relative path asked for. Resolving follows every
// link on the way (the browser's file system answers each step with a thrown error, a
// quarter of the game scene's load there); the assets do not change while the game runs, so
// each path is resolved once per root. Guarded: tools resolve from worker threads.
struct ResolvedPaths {
    std::mutex lock;
    std::unordered_map<std::string, std::optional<std::filesystem::path>> byRelative;
};
ResolvedPaths& Resolved() {
    static ResolvedPaths resolved;
    return resolved;
}
constexpr std::size_t kMostResolvedPaths = 4096;  // more distinct paths start the map anew

bool ValidRelative(const std::string& s) {
    if (s.empty() || s.size() > 512) return false;
    for (char ch : s)
        if (ch == '\0' || ch == '\\' || static_cast<unsigned char>(ch) < 0x20) return false;
    const std::filesystem::path p(s);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

void SetAssetsRoot(const std::filesystem::path& root) {
    ++RootVersion();
    std::error_code ec;
    auto canon = std::filesystem::weakly_canonical(root, ec);
    std::lock_guard held(Resolved().lock);
    Resolved().byRelative.clear();
    Root() = ec ? root : canon;
}

const std::filesystem::path& AssetsRoot() {
    return Root();
}

namespace {
std::optional<std::filesystem::path> ResolveUnder(const std::filesystem::path& root,
                                                  const std::string& relative) {
    std::error_code ec;
    const auto full = std::filesystem::weakly_canonical(root / relative, ec);
    if (ec) return std::nullopt;
    // The resolved path (after following links) must still lie inside the root.
    auto r = root.begin();
    auto f = full.begin();
    for (; r != root.end(); ++r, ++f)
        if (f == full.end() || *f != *r) return std::nullopt;
    return full;
}
}  // namespace

std::optional<std::filesystem::path> ResolveAssetPath(const std::string& relative) {
    ResolvedPaths& resolved = Resolved();
    std::lock_guard held(resolved.lock);
    const std::filesystem::path& root = Root();
    if (!ValidRelative(relative) || root.empty()) return std::nullopt;
    if (auto it = resolved.byRelative.find(relative); it != resolved.byRelative.end())
        return it->second;
    if (resolved.byRelative.size() >= kMostResolvedPaths) resolved.byRelative.clear();
    return resolved.byRelative.emplace(relative, ResolveUnder(root, relative)).first->second;
}

void ClearResourceCache(Engine& e) {
    if (Cache* c = e.context().Find<Cache>()) Drop(e, *c);
}

std::string ResourceFileLabel(const std::string& path) {
    return "assets/resources/" + path + ".json";
}

GameObject* InstantiateUnborn(GameObject* original, Scene* scene) {
    Engine& e = original->engine();
    Cache& c = TheCache(e);
    if (!scene) scene = e.GetActiveScene();
    std::shared_ptr<const nlohmann::json> doc;
    std::string label = "copy of '" + original->name() + "'";
    if (auto it = c.byTemplateId.find(original->Id()); it != c.byTemplateId.end()) {
        Cached& cached = *it->second;
        if (!cached.prepared) {
            cached.prototype = Prototype::Prepare(*original);
            cached.prepared = true;
        }
        if (cached.prototype) {
            GameObject* root = cached.prototype->MakeUnborn(scene);
            root->SetActive(original->activeSelf());
            return root;
        }
        doc = cached.doc;
        label = cached.label;
    } else {
        doc = std::make_shared<nlohmann::json>(WriteHierarchy(*original));
    }
    auto roots = BuildDocument(*doc, label, scene, ReferenceCheck::Skip);
    if (roots.empty()) throw AssetError(label + ": nothing to copy");
    GameObject* root = roots.front();
    root->SetActive(original->activeSelf());
    return root;
}

}  // namespace engine::assets

namespace engine {

GameObject* Resources::Load(Engine& e, const std::string& path) {
    using namespace assets;
    Cache& c = TheCache(e);
    if (auto it = c.byPath.find(path); it != c.byPath.end()) {
        if (GameObject* o = e.FindObject(it->second.rootId)) return o;
        c.byTemplateId.erase(it->second.rootId);
        c.byPath.erase(it);
    }
    const auto file = ResolveAssetPath("resources/" + path + ".json");
    if (!file) {
        log::Error("Resource path '" + path + "' is not allowed");
        return nullptr;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*file, ec)) {
        log::Error("Resource '" + path + "' not found");
        return nullptr;
    }
    const std::string label = ResourceFileLabel(path);
    std::shared_ptr<const nlohmann::json> doc;
    if (auto ahead = c.preread.find(path); ahead != c.preread.end()) {
        doc = std::move(ahead->second);
        c.preread.erase(ahead);
    } else {
        doc = std::make_shared<const nlohmann::json>(ReadJsonFile(file->string(), label));
    }
    auto roots = BuildDocument(*doc, label, e.templateScene());
    if (roots.size() != 1)
        throw AssetError(label + ": a resource needs exactly one root object, found " +
                         std::to_string(roots.size()));
    Cached entry{roots[0], roots[0]->Id(), doc, label, nullptr, false};
    auto [it, inserted] = c.byPath.emplace(path, entry);
    c.byTemplateId[entry.rootId] = &it->second;
    return roots[0];
}

const nlohmann::json* Resources::Preread(Engine& e, const std::string& path) {
    using namespace assets;
    Cache& c = TheCache(e);
    if (auto it = c.preread.find(path); it != c.preread.end()) return it->second.get();
    if (auto it = c.byPath.find(path); it != c.byPath.end()) return it->second.doc.get();
    const auto file = ResolveAssetPath("resources/" + path + ".json");
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec)) return nullptr;
    try {
        auto doc = std::make_shared<const nlohmann::json>(
            ReadJsonFile(file->string(), ResourceFileLabel(path)));
        return c.preread.emplace(path, std::move(doc)).first->second.get();
    } catch (const AssetError&) {
        return nullptr;  // Load reads it again and reports the fault where it always has
    }
}

int Resources::FreeUnused(Engine& e) {
    return static_cast<int>(assets::TheCache(e).byPath.size());
}

GameObject* Instantiate(GameObject* original) {
    Engine& e = original->engine();
    GameObject* root = assets::InstantiateUnborn(original, e.GetActiveScene());
    root->SetName(original->name() + "(Clone)");
    e.ActivateNew(*root);
    return root;
}

GameObject* Instantiate(GameObject* original, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
    Engine& e = original->engine();
    Scene* scene = parent ? parent->gameObject().scene() : e.GetActiveScene();
    GameObject* root = assets::InstantiateUnborn(original, scene);
    root->SetName(original->name() + "(Clone)");
    if (parent) root->transform().SetParent(parent, false);
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    e.ActivateNew(*root);
    return root;
}

GameObject* Instantiate(GameObject* original, Transform* parent, bool instantiateInWorldSpace) {
    Engine& e = original->engine();
    Scene* scene = parent ? parent->gameObject().scene() : e.GetActiveScene();
    GameObject* root = assets::InstantiateUnborn(original, scene);
    root->SetName(original->name() + "(Clone)");
    if (parent) {
        if (instantiateInWorldSpace) {
            const Vec3 p = original->transform().Position();
            const Quat q = original->transform().Rotation();
            root->transform().SetParent(parent, false);
            root->transform().SetPosition(p);
            root->transform().SetRotation(q);
        } else {
            root->transform().SetParent(parent, false);
        }
    }
    e.ActivateNew(*root);
    return root;
}

}  // namespace engine
