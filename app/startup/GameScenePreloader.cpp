#include "app/startup/GameScenePreloader.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/data/UserDataManager.h"
#include "app/startup/ContainerManager.h"
#include "app/startup/GameInstaller.h"
#include "app/startup/QuarroScene.h"
#include "platform/analytics/Analytics.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/SceneFiles.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Error.h"

namespace Game::Installers {
namespace {

/// Every resource a parsed file names ({"resource": PATH} fields and templates of objects)
/// and every sound file it names (a string "sounds/...").
void CollectNames(const nlohmann::json& j, std::vector<std::string>& resources,
                  std::vector<std::string>& sounds) {
    auto add = [](std::vector<std::string>& to, const std::string& name) {
        if (std::find(to.begin(), to.end(), name) == to.end()) to.push_back(name);
    };
    if (j.is_object()) {
        for (const char* key : {"resource", "template"})
            if (auto it = j.find(key); it != j.end() && it->is_string()) add(resources, *it);
        for (const auto& item : j.items()) CollectNames(item.value(), resources, sounds);
    } else if (j.is_array()) {
        for (const auto& item : j) CollectNames(item, resources, sounds);
    } else if (j.is_string() && j.get_ref<const std::string&>().starts_with("sounds/")) {
        add(sounds, j.get<std::string>());
    }
}

bool ResourceFileExists(const std::string& path) {
    const auto file = engine::assets::ResolveAssetPath("resources/" + path + ".json");
    std::error_code ec;
    return file && std::filesystem::is_regular_file(*file, ec);
}

/// The level resource the game scene will instantiate for the saved record, if any.
std::string SavedLevelResource() {
    if (!ContainerManager::MainContainer) return {};
    try {
        auto* user = ContainerManager::MainContainer->Resolve<Game::Managers::UserDataManager>();
        if (!user || !user->UserData.Progress) return {};
        return GameInstaller::LevelResourcePath(user->UserData.Progress->Level);
    } catch (const engine::FatalError&) {
        return {};  // no user data service here: the game scene's composition says so
    }
}

// The faults below are left for the game scene's load, which meets them again and reports
// them where it always has.
std::shared_ptr<engine::audio::Clip> DecodeSound(const std::string& sound) {
    const auto file = engine::assets::ResolveAssetPath(sound);
    if (!file) return nullptr;
    try {
        return engine::audio::LoadClip(file->string());
    } catch (const engine::audio::ClipError&) {
        return nullptr;
    }
}

void BuildResource(engine::Engine& e, const std::string& path) {
    if (!ResourceFileExists(path)) return;
    try {
        (void)engine::Resources::Load(e, path);
    } catch (const engine::FatalError&) {
        // reported by the load
    }
}

void BuildSceneAhead(engine::Engine& e, const std::string& scene) {
    try {
        (void)e.BuildSceneAhead(scene);
    } catch (const engine::FatalError&) {
        // built again and reported by the load
    }
}

}  // namespace

struct GameScenePreloader::Work {
    enum class Stage { Read, Decode, Build, Scene, Prepare, Done };
    Stage stage = Stage::Read;
    std::size_t next = 0;  // the piece of the stage that comes next
    std::vector<std::string> resources, sounds;
    std::vector<std::shared_ptr<engine::audio::Clip>> clips;
};

GameScenePreloader::GameScenePreloader() : work_(std::make_unique<Work>()) {}
GameScenePreloader::~GameScenePreloader() = default;

// Several pieces a frame while they are quick, in a fixed order: a frame takes no new
// piece once this much of it went on them. A phone's slow frames leave only a dozen or so
// in the wait, so the share is large enough to take two or three of the larger pieces
// there, and small enough for frames to stay short tasks. The first frame (the opening
// scene's) goes out with nothing done.
constexpr auto kWorkPerFrame = std::chrono::milliseconds(50);

void GameScenePreloader::Update() {
    if (!begun_) {
        begun_ = true;
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    while (NextPiece() && std::chrono::steady_clock::now() - start < kWorkPerFrame) {
    }
}

bool GameScenePreloader::NextPiece() {
    Work& w = *work_;
    using Stage = Work::Stage;
    switch (w.stage) {
        case Stage::Read:
            // The game scene's file and its resources' files, read and parsed; the
            // resources and sounds they name join in.
            if (const nlohmann::json* scene =
                    engine::assets::PrereadScene(engine(), ToString(QuarroScene::Game)))
                CollectNames(*scene, w.resources, w.sounds);
            if (std::string level = SavedLevelResource(); !level.empty())
                w.resources.push_back(level);
            for (std::size_t i = 0; i < w.resources.size(); ++i) {
                if (!ResourceFileExists(w.resources[i])) continue;
                if (const nlohmann::json* file =
                        engine::Resources::Preread(engine(), w.resources[i]))
                    CollectNames(*file, w.resources, w.sounds);
            }
            // The analytics file the level start is written to, opened.
            engine::analytics::PrepareSinks(engine());
            w.stage = Stage::Decode;
            return true;
        case Stage::Decode:
            // Each sound decoded, held until the resources that name them are built (one
            // resource names them all: decoded there, they would make one long piece).
            if (w.next < w.sounds.size()) {
                if (auto clip = DecodeSound(w.sounds[w.next++])) w.clips.push_back(clip);
                return true;
            }
            w.stage = Stage::Build;
            w.next = 0;
            [[fallthrough]];
        case Stage::Build:
            // Each resource built from its file (kept as a template for the game scene).
            if (w.next < w.resources.size()) {
                BuildResource(engine(), w.resources[w.next++]);
                return true;
            }
            w.stage = Stage::Scene;
            [[fallthrough]];
        case Stage::Scene:
            // The game scene's own objects, held until its load wakes them.
            BuildSceneAhead(engine(), ToString(QuarroScene::Game));
            // The sounds go onto the output the longest first: a copy of the music is a
            // long task in the browser.
            std::sort(w.clips.begin(), w.clips.end(),
                      [](const auto& a, const auto& b) { return a->Frames() > b->Frames(); });
            w.stage = Stage::Prepare;
            w.next = 0;
            return true;
        case Stage::Prepare:
            if (w.next < w.clips.size()) {
                engine::audio::PrepareClip(*w.clips[w.next++]);
                return true;
            }
            w = Work{};
            w.stage = Stage::Done;
            return false;
        case Stage::Done:
            return false;
    }
    return false;
}

}  // namespace Game::Installers
