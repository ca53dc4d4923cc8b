#pragma once
// A headless engine that runs the game's flow the way the app does: the opening scene
// (tests/flow/scenes/Opening.json: the real installer and the real transition overlay
// template) composes the project-wide services and loads the small game scene
// (tests/flow/scenes/Game.json) through the scene loading service. Frames are 1/60 s;
// taps go through the input layer and the panel system like a finger's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioManager.h"
#include "app/audio/AudioTypes.h"
#include "app/data/GameDataManager.h"
#include "app/data/PrefsManager.h"
#include "app/data/UserDataManager.h"
#include "app/startup/GameManager.h"
#include "app/startup/QuarroSceneManager.h"
#include "app/startup/SceneTransition.h"
#include "app/startup/StartupTypes.h"
#include "app/ui/ButtonBase.h"
#include "app/ui/FlowTypes.h"
#include "app/ui/UIManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/anim/Anim.h"
#include "platform/assets/Document.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Registry.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Engine.h"
#include "platform/di/Installer.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/SettingsStore.h"
#include "platform/tween/ObjectTweens.h"
#include "platform/ui/Ui.h"
#include "tests/support/TempDir.h"
#include "tests/support/Ticking.h"

namespace flow_test {

inline constexpr double kFrame = 1.0 / 60.0;

/// Registers the game scene's managers the way the game's composition root does (the tests
/// place no level and no steering).
class FlowTestInstaller : public engine::di::SceneInstaller {
  public:
    void RegisterServices() override {
        engine::di::Container& c = GetContainer();
        c.Register<GameManager>().FoundInHierarchy().Eager();
        c.Register<Game::Managers::GameDataManager>().FoundInHierarchy().Eager();
        c.Register<UIManager>().FoundInHierarchy().Eager();
        c.Register<Game::Audio::AudioManager>().FoundInHierarchy().Eager();
    }
};

/// Every analytics call, in order.
struct AnalyticsRecorder : engine::analytics::Sink {
    struct Finished {
        bool completed;
        float score;
        std::string level;
        nlohmann::json properties;
    };
    std::vector<std::pair<engine::analytics::ProgressionStatus, std::string>> progressions;
    std::vector<Finished> finished;

    void Progression(engine::analytics::ProgressionStatus status,
                     const std::string& progression) override {
        progressions.emplace_back(status, progression);
    }
    void GameStarted(const std::string&) override {}
    void GameFinished(bool completed, float score, const std::string& level,
                      const nlohmann::json& properties) override {
        finished.push_back({completed, score, level, properties});
    }
};

/// Scene files of this test folder, by scene name.
class TestScenes : public engine::SceneSource {
  public:
    bool Has(const std::string& name) const override {
        std::error_code ec;
        return std::filesystem::is_regular_file(PathOf(name), ec);
    }
    std::shared_ptr<void> Read(const std::string& name) override {
        return std::make_shared<nlohmann::json>(
            engine::assets::ReadJsonFile(PathOf(name).string(), "tests/flow/scenes/" + name));
    }
    void Build(const std::shared_ptr<void>& content, engine::Scene& into) override {
        engine::assets::BuildDocument(*static_cast<nlohmann::json*>(content.get()),
                                      "tests/flow/scenes/" + into.name(), &into);
    }

  private:
    static std::filesystem::path PathOf(const std::string& name) {
        return std::filesystem::path(DROPLETS_TEST_DATA) / "scenes" / (name + ".json");
    }
};

inline void RegisterTypesOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::anim::RegisterAnimTypes();
    engine::ui::RegisterUiTypes();
    engine::audio::RegisterAudioTypes();
    droplets::RegisterStartupTypes();
    RegisterFlowTypes();
    RegisterAudioGameTypes();
    engine::assets::Register<FlowTestInstaller>("FlowTestInstaller");
}

/// A fresh engine, data folder, settings store, log, haptics and analytics per test.
class FlowTest : public ::testing::Test {
  protected:
    FlowTest() {
        dir = test_support::MakeTempDir("flow");
        engine::storage::SetDataDir(engine, dir);
        engine::log::ClearSinks();
        engine::log::AddSink(logged);
        droplets::ResetStartupState();
        engine::haptics::SetBackend(haptics);
        engine::analytics::AddSink(engine, analytics);
        engine::audio::SetListenerVolume(1.0f);

        RegisterTypesOnce();
        engine::assets::SetAssetsRoot(DROPLETS_SOURCE_ASSETS);
        engine::di::Install(engine);
        input = &engine::input::Install(engine);
        engine::ui::Install(engine);
        engine::tween::Install(engine);
        engine::anim::Install(engine);
        engine::audio::Install(engine, {.backend = engine::audio::Backend::Null});
        engine.AddSceneSource(std::make_shared<TestScenes>());
        engine.SetBuildList({"Opening", "Game"});
    }
    ~FlowTest() override {
        engine.Clear();
        engine::audio::Shutdown();
        engine::audio::SetListenerVolume(1.0f);
        engine::haptics::SetBackend(nullptr);
        engine::log::ClearSinks();
        droplets::ResetStartupState();
        std::filesystem::remove_all(dir);
    }

    /// Runs the opening scene until the game scene's load has completed and the scene is
    /// past its first frame.
    void StartGame() {
        ASSERT_NE(engine.LoadSceneNow("Opening"), nullptr);
        TickUntil([&] {
            return FirstFrameRan() && SceneUtils::QuarroSceneManager::SceneList().size() == 1;
        });
    }
    /// The opening scene's services.
    Game::Managers::UserDataManager& UserData() {
        return *engine::di::ProjectContainer(engine).Resolve<Game::Managers::UserDataManager>();
    }
    Dto::UserConfig& Config() { return *UserData().UserData.User_Config; }

    void Tick(int frames = 1) { test_support::TickFrames(engine, frames); }
    /// Ticks until `done` holds (at most `limit` frames); the frames it took.
    int TickUntil(const std::function<bool()>& done, int limit = 600) {
        return test_support::TickUntil(engine, done, limit);
    }

    // The game scene's components (null while no game scene is active).
    GameManager* Game() const { return InGameScene<GameManager>(); }
    UIManager* Ui() const { return InGameScene<UIManager>(); }
    SceneTransition* Overlay() const { return engine.FindActive<SceneTransition>(); }
    engine::anim::Animator* OverlayAnimator() const {
        return Overlay() ? Overlay()->TransitionAnimation : nullptr;
    }

    /// The active object of the game scene with this name, or null.
    engine::GameObject* Find(const std::string& name) const {
        for (const auto& o : engine.objects())
            if (o && !o->IsDestroyed() && o->name() == name) return o.get();
        return nullptr;
    }
    bool Shown(const std::string& name) const {
        engine::GameObject* o = Find(name);
        return o && o->activeInHierarchy();
    }
    engine::ui::Image* ImageOf(const std::string& name) const {
        return Find(name)->GetComponent<engine::ui::Image>();
    }

    /// A finger down on the centre of the named element, and up one frame later.
    void Tap(const std::string& name) {
        engine::GameObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        const engine::Vec2 at = o->GetComponent<engine::ui::UIRect>()->ScreenRect().center();
        input->PointerDown(0, at);
        Tick();
        input->PointerUp(0, at);
        Tick();
    }

    /// The record as the save file holds it now.
    Dto::User SavedRecord() { return Telvo::Utils::PrefsManager(&engine).LoadUserData().value(); }

    long CountLine(const std::string& line) const {
        long n = 0;
        for (const auto& l : logged->Lines()) n += l == line;
        return n;
    }
    long Pulses(engine::haptics::Pulse p) const {
        long n = 0;
        for (auto q : haptics->played) n += q == p;
        return n;
    }

    std::filesystem::path dir;
    std::shared_ptr<engine::log::MemorySink> logged = std::make_shared<engine::log::MemorySink>();
    std::shared_ptr<engine::haptics::RecordingBackend> haptics =
        std::make_shared<engine::haptics::RecordingBackend>();
    std::shared_ptr<AnalyticsRecorder> analytics = std::make_shared<AnalyticsRecorder>();
    engine::Engine engine{engine::Engine::Config{kFrame, false}};
    engine::input::InputSystem* input = nullptr;

  private:
    template <class T>
    T* InGameScene() const {
        T* t = engine.FindActive<T>();
        return t && t->gameObject().scene() == engine.GetActiveScene() &&
                       engine.GetActiveScene()->name() == "Game"
                   ? t
                   : nullptr;
    }
    // The screen flow's first frame has run once it listens for the match start.
    bool FirstFrameRan() const {
        return Ui() && Ui()->GameManager && Ui()->GameManager->OnGameStart().HasSubscribers();
    }
};

}  // namespace flow_test
