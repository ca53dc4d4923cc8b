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
#include "platform/assets/Instantiate.h"
#include "platform/assets/SceneFiles.h"
#include "platform/audio/Audio.h"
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

// Work ahead goes in small pieces, several a frame while they are quick: the frame goes out
// once this much of it is spent (a piece that takes longer is a frame's only piece).
class FrameShare {
  public:
    bool Spent() const { return std::chrono::steady_clock::now() - start_ >= kWorkPerFrame; }
    void NewFrame() { start_ = std::chrono::steady_clock::now(); }

  private:
    static constexpr auto kWorkPerFrame = std::chrono::milliseconds(12);
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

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

}  // namespace

void GameScenePreloader::Start() {
    StartRoutine(Preload());
}

engine::Routine GameScenePreloader::Preload() {
    co_await engine::NextFrame{};  // the opening scene's first frame goes out first
    FrameShare share;
    std::vector<std::string> resources, sounds;
    if (const nlohmann::json* scene =
            engine::assets::PrereadScene(engine(), ToString(QuarroScene::Game)))
        CollectNames(*scene, resources, sounds);
    if (std::string level = SavedLevelResource(); !level.empty()) resources.push_back(level);

    // The resources' files, read and parsed; the resources and sounds they name join in.
    for (std::size_t i = 0; i < resources.size(); ++i) {
        if (share.Spent()) {
            co_await engine::NextFrame{};
            share.NewFrame();
        }
        if (!ResourceFileExists(resources[i])) continue;
        if (const nlohmann::json* file = engine::Resources::Preread(engine(), resources[i]))
            CollectNames(*file, resources, sounds);
    }
    // The sounds decoded, each its own piece (a long one is a task of its own), held until
    // the resources that name them are built.
    std::vector<std::shared_ptr<engine::audio::Clip>> clips;
    for (const std::string& sound : sounds) {
        if (share.Spent()) {
            co_await engine::NextFrame{};
            share.NewFrame();
        }
        const auto file = engine::assets::ResolveAssetPath(sound);
        if (!file) continue;
        try {
            clips.push_back(engine::audio::LoadClip(file->string()));
        } catch (const engine::audio::ClipError&) {
            // The resource that names it reports the fault when it is built.
        }
    }
    // The resources built from their files (kept as templates for the game scene).
    for (const std::string& path : resources) {
        if (share.Spent()) {
            co_await engine::NextFrame{};
            share.NewFrame();
        }
        if (!ResourceFileExists(path)) continue;
        try {
            (void)engine::Resources::Load(engine(), path);
        } catch (const engine::FatalError&) {
            // The game scene's load meets the same fault and reports it there.
        }
    }
    // The sounds onto the output, the longest first: a copy of the music is a long task in
    // the browser.
    std::sort(clips.begin(), clips.end(),
              [](const auto& a, const auto& b) { return a->Frames() > b->Frames(); });
    for (const std::shared_ptr<engine::audio::Clip>& clip : clips) {
        if (share.Spent()) {
            co_await engine::NextFrame{};
            share.NewFrame();
        }
        engine::audio::PrepareClip(*clip);
    }
}

}  // namespace Game::Installers
