/*
 * Serves scenes to the engine from JSON files under the assets root. Install registers one
 * FileSceneSource per engine, whose Read yields parsed content that Build then turns into objects
 * in a Scene. Two maps kept in the engine's context link the steps: PrereadScene parks content
 * there for the next Read of the same name, and Build records the label that SceneFileLabel looks
 * up later.
 */
#include "platform/assets/SceneFiles.h"

#include <unordered_map>

#include "platform/assets/AssetError.h"
#include "platform/assets/Document.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"

namespace engine::assets {
namespace {
// The name is joined into a path, so dots and slashes are refused: "Level_2" passes, "../Level"
// does not.
bool ValidSceneName(const std::string& n) {
    if (n.empty() || n.size() > 64) return false;
    // The cast is needed because isalnum is undefined for negative values, which non-ASCII bytes
    // are where char is signed.
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// Scene handle -> (scene name, file), for the engine's scenes built from files that are
// still loaded.
struct SceneFileNames {
    std::unordered_map<int, std::pair<std::string, std::string>> byHandle;
};
std::unordered_map<int, std::pair<std::string, std::string>>& SceneFiles(Engine& engine) {
    return engine.context().FindOrEmplace<SceneFileNames>().byHandle;
}

void NoteSceneFile(const Scene& scene, const std::string& label) {
    Engine& engine = scene.engine();
    auto& files = SceneFiles(engine);
    // Dropping entries whose handle is no longer loaded keeps the map from growing with each scene
    // change.
    std::erase_if(files, [&engine](const auto& entry) {
        for (const Scene* s : engine.LoadedScenes())
            if (s->handle() == entry.first) return false;
        return true;
    });
    // Added after the sweep, so the entry stays even if the engine does not list this scene as
    // loaded yet.
    files[scene.handle()] = {scene.name(), label};
}

struct Content {
    nlohmann::json doc;
    std::string label;
};

// Scene files read ahead of their load (PrereadScene), by scene name.
struct PrereadScenes {
    std::unordered_map<std::string, std::shared_ptr<Content>> byName;
};

std::shared_ptr<Content> ReadContent(const std::string& name) {
    auto p = ResolveAssetPath("scenes/" + name + ".json");
    auto c = std::make_shared<Content>();
    c->label = "assets/scenes/" + name + ".json";
    c->doc = ReadJsonFile(p->string(), c->label);
    return c;
}

class FileSceneSource : public SceneSource {
  public:
    explicit FileSceneSource(Engine& engine) : engine_(engine) {}
    bool Has(const std::string& name) const override {
        if (!ValidSceneName(name)) return false;
        auto p = ResolveAssetPath("scenes/" + name + ".json");
        // With an error_code, a failed file check counts as "not there" instead of throwing.
        std::error_code ec;
        return p && std::filesystem::is_regular_file(*p, ec);
    }
    // Preread content is handed out once: the pointer is moved out before its entry is erased, and
    // a later load of that name reads the file afresh.
    std::shared_ptr<void> Read(const std::string& name) override {
        auto& preread = engine_.context().FindOrEmplace<PrereadScenes>().byName;
        if (auto it = preread.find(name); it != preread.end()) {
            std::shared_ptr<Content> c = std::move(it->second);
            preread.erase(it);
            return c;
        }
        return ReadContent(name);
    }
    // The cast is unchecked, so content must come from this source's Read. The label is noted
    // first so that it can already be looked up while the document builds.
    void Build(const std::shared_ptr<void>& content, Scene& into) override {
        auto* c = static_cast<Content*>(content.get());
        NoteSceneFile(into, c->label);
        BuildDocument(c->doc, c->label, &into);
    }

  private:
    Engine& engine_;
};
}  // namespace

std::string SceneFileLabel(const Scene& scene) {
    const auto& files = SceneFiles(scene.engine());
    auto it = files.find(scene.handle());
    // The name must match as well as the handle: an entry noted for "Game" gives an empty label
    // once that handle belongs to "Menu".
    return it == files.end() || it->second.first != scene.name() ? std::string()
                                                                 : it->second.second;
}

// The pointer leads into the parked content, so it is good only until a load takes that content
// and lets it go. Asking again before then returns the same document without touching the file.
const nlohmann::json* PrereadScene(Engine& engine, const std::string& name) {
    if (!ValidSceneName(name)) return nullptr;
    auto& preread = engine.context().FindOrEmplace<PrereadScenes>().byName;
    if (auto it = preread.find(name); it != preread.end()) return &it->second->doc;
    auto p = ResolveAssetPath("scenes/" + name + ".json");
    std::error_code ec;
    if (!p || !std::filesystem::is_regular_file(*p, ec)) return nullptr;
    try {
        // ReadContent runs before emplace, so a file that fails to parse leaves no entry behind.
        return &preread.emplace(name, ReadContent(name)).first->second->doc;
    } catch (const AssetError&) {
        return nullptr;  // the load reads it again and reports the fault where it always has
    }
}

void Install(Engine& engine, const AssetsDef&) {
    struct SceneFilesInstalled {};
    if (engine.context().Find<SceneFilesInstalled>()) return;
    engine.context().Emplace<SceneFilesInstalled>();
    engine.AddSceneSource(std::make_shared<FileSceneSource>(engine));
    if (auto p = ResolveAssetPath("scenes/BuildList.json")) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*p, ec)) return;
        const auto j = ReadJsonFile(p->string(), "assets/scenes/BuildList.json");
        if (!j.is_array())
            throw AssetError("assets/scenes/BuildList.json: expected a list of scene names");
        // Names are gathered locally first, so a bad element throws before the engine's build list
        // changes.
        std::vector<std::string> names;
        for (const auto& n : j) {
            if (!n.is_string())
                throw AssetError("assets/scenes/BuildList.json: expected a list of scene names");
            names.push_back(n.get<std::string>());
        }
        engine.SetBuildList(std::move(names));
    }
}

}  // namespace engine::assets
