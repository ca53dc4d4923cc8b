#pragma once
// The application: sets up the engine with every module, the data dir, the log and the
// assets, loads the first scene and runs frames until the run is over. The same App runs
// windowed and headless; tests drive it frame by frame with Step().
#include <functional>
#include <memory>
#include <vector>

#include "app/Options.h"
#include "platform/core/Engine.h"

namespace droplets {

class App {
  public:
    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Sets everything up and loads the first scene; throws engine::FatalError (one line).
    void Start();
    /// Start, one step a call (engine, sound, game modules, window, renderer, first scene), for a
    /// page that hands its thread back to the browser between them; true while steps
    /// remain. Throws as Start does.
    bool StartStep();
    /// Runs one frame; false once the run is over (frame limit, wins, window closed).
    bool Step();
    /// Start, then frames until the end; the process exit code.
    int Run();
    /// Asks the run to end after the current frame.
    void Quit() { quit_ = true; }

    engine::Engine& engine() { return *engine_; }
    const Options& options() const { return options_; }
    long long frame() const { return frame_; }

    /// Called after every frame (screenshots, the autoplay bot, tools).
    std::vector<std::function<void(App&)>> afterFrame;

  private:
    void SetUpLog();
    void SetUpPaths();
    // The engine's modules in three steps: the core ones, sound, then 3D physics, graphics
    // and the game's component types.
    void SetUpModules();
    void SetUpSound();
    void SetUpGameModules();
    // The window, its renderer and their systems; nothing of it exists with --headless.
    void SetUpWindow();
    void SetUpRenderer();
    /// After a frame: writes the --screenshot frame, notes a closed window; false to stop.
    bool FinishWindowFrame();
    struct Display;
    std::unique_ptr<Display> display_;

    Options options_;
    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<void> logSink_;
    long long frame_ = 0;
    bool quit_ = false;
    enum class StartupStep { Engine, Sound, GameModules, Window, Renderer, FirstScene, Done };
    StartupStep startStep_ = StartupStep::Engine;
};

/// Registers every component type of the engine and the game with the asset registry.
void RegisterGameTypes();

}  // namespace droplets
