#pragma once
// A fresh engine per test, with its own data folder, a memory log and the start-up statics
// cleared; plus a recorder of the scene loading service's notifications.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/startup/QuarroSceneManager.h"
#include "app/startup/StartupTypes.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/SettingsStore.h"
#include "tests/support/TempDir.h"
#include "tests/support/Ticking.h"

namespace startup_test {

/// Everything the scene loading service announced, in order.
struct LoadRecorder {
    struct Completion {
        QuarroScene scene;
        std::string activeScene;  // the active scene when the completion was raised
    };
    std::vector<QuarroScene> started;
    std::vector<float> progress;
    std::vector<Completion> completed;

    void Attach() {
        using SceneUtils::QuarroSceneManager;
        heard.push_back(QuarroSceneManager::OnSceneLoadStarted().Subscribe(
            [this](QuarroScene s) { started.push_back(s); }));
        heard.push_back(QuarroSceneManager::OnProgressChangedCallback().Subscribe(
            [this](float p) { progress.push_back(p); }));
        heard.push_back(QuarroSceneManager::OnSceneLoadCompleted().Subscribe([this](QuarroScene s) {
            completed.push_back({s, QuarroSceneManager::ActiveScene()});
        }));
    }
    std::vector<engine::Connection> heard;
};

class StartupTest : public ::testing::Test {
  protected:
    StartupTest() {
        dir = test_support::MakeTempDir("startup");
        engine::storage::SetDataDir(engine, dir);
        engine::log::ClearSinks();
        engine::log::AddSink(logged);
        droplets::ResetStartupState();
    }
    ~StartupTest() override {
        engine::log::ClearSinks();
        droplets::ResetStartupState();
        std::filesystem::remove_all(dir);
    }

    /// Registers empty code scenes under these names.
    void AddScenes(std::initializer_list<const char*> names) {
        for (const char* n : names) engine.RegisterScene(n, [](engine::Scene&) {});
    }
    void Tick(int frames = 1) { test_support::TickFrames(engine, frames); }
    /// Ticks until `done` holds (at most `limit` frames); the frames it took.
    int TickUntil(const std::function<bool()>& done, int limit = 600) {
        return test_support::TickUntil(engine, done, limit);
    }
    std::vector<std::string> Lines() const { return logged->Lines(); }
    long CountLine(const std::string& line) const {
        const auto lines = Lines();
        return std::count(lines.begin(), lines.end(), line);
    }
    std::size_t CountObjectsNamed(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& o : engine.objects())
            if (o && !o->IsDestroyed() && o->name() == name) ++n;
        return n;
    }

    std::filesystem::path dir;
    LoadRecorder loads;
    std::shared_ptr<engine::log::MemorySink> logged = std::make_shared<engine::log::MemorySink>();
    engine::Engine engine{engine::Engine::Config{1.0 / 60, false}};
};

}  // namespace startup_test
