/*
 * Brings the engine up stage by stage, runs frames until an end condition holds and takes
 * everything down in a fixed order. StartStep is a state machine over startStep_: a call does one
 * stage and names the next, and Start loops over it. The engine comes first because the later
 * stages install into it, while the window and renderer are left out of headless runs, marked by a
 * null display_. Step ticks the engine, counts the frame, runs the afterFrame hooks and tests the
 * reasons to stop. Set-up failures travel as engine::FatalError to Run, which turns them into exit
 * code 1.
 */
#include "app/App.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/RunStats.h"
#include "app/bot/AutoPlayer.h"
#include "app/play/PlayTypes.h"
#include "app/startup/StartupTypes.h"
#include "platform/analytics/Analytics.h"
#include "platform/anim/Anim.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/SceneFiles.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Random.h"
#include "platform/di/Installer.h"
#include "platform/display/RenderSystem.h"
#include "platform/graphics/Graphics.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics2d/Bodies2D.h"
#include "platform/physics3d/Physics3DSystem.h"
#include "platform/render/Window.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/SettingsStore.h"
#include "platform/tween/ObjectTweens.h"
#include "platform/ui/Ui.h"

namespace droplets {
namespace fs = std::filesystem;

namespace {
// Reads the link Linux keeps to the running binary. On failure the result is empty, so paths built
// from it become relative to the working directory.
fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

// The error_code overload makes a missing or unreadable path count as no match instead of
// throwing, so the search can go on to the next candidate.
bool LooksLikeAssets(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p / "scenes", ec);
}

fs::path DefaultDataDir() {
    char* pref = SDL_GetPrefPath("Droplets", "Droplets");
    if (!pref) return fs::current_path() / "droplets-data";
    fs::path p(pref);
    SDL_free(pref);
    return p;
}
}  // namespace

struct App::Display {
    // Declared in this order so the renderer's GL objects go before the context.
    std::unique_ptr<engine::render::Window> window;
    std::unique_ptr<engine::render::Renderer> renderer;
    engine::display::RenderSystem* renderSystem = nullptr;
    bool screenshotWritten = false;
};

App::App(Options options) : options_(std::move(options)) {}

App::~App() {
    engine_.reset();   // its module state (tweens, storage, analytics sinks...) goes with it
    display_.reset();  // after the engine: its systems draw with the renderer
    engine::audio::Shutdown();  // the process's one audio output, opened by audio::Install
    // AddSink takes no engine, so the sink would outlast this App if it were not taken out here;
    // being last, it still receives what the teardown logs.
    if (logSink_) engine::log::RemoveSink(std::static_pointer_cast<engine::log::Sink>(logSink_));
}

void App::SetUpPaths() {
    fs::path data = options_.dataDir;
    if (data.empty()) data = DefaultDataDir();
    engine::storage::SetDataDir(*engine_, data);
    engine::storage::RemoveStaleTemporaries(engine::storage::DataDir(*engine_));

    fs::path assets = options_.assetsDir;
    if (assets.empty()) {
        const fs::path beside = ExecutableDir() / "assets";
        // For a binary in /usr/bin this is /usr/bin/../share/droplets/assets, that is
        // /usr/share/droplets/assets.
        const fs::path installed = ExecutableDir() / "../share/droplets/assets";
        if (LooksLikeAssets(beside))
            assets = beside;
        else if (LooksLikeAssets(installed))
            assets = installed;
        else
            assets = DROPLETS_SOURCE_ASSETS;
    }
    // Checks an explicit --assets folder as well as the searched ones, so a wrong path ends
    // start-up here and not at the first scene load.
    if (!LooksLikeAssets(assets))
        throw engine::FatalError("no assets folder at " + assets.string() + " (use --assets DIR)");
    engine::assets::SetAssetsRoot(assets);
}

void App::SetUpLog() {
    const fs::path file = options_.logFile.empty()
                              ? engine::storage::DataDir(*engine_) / "droplets.log"
                              : options_.logFile;
    auto sink = engine::log::MakeFileSink(file);
    engine::log::AddSink(sink);
    logSink_ = sink;
    // Both analytics services write their events, one JSON object a line, into the data dir.
    engine::analytics::AddSink(
        *engine_, engine::analytics::MakeJsonLinesSink(engine::storage::DataDir(*engine_) /
                                                       "analytics.jsonl"));
}

void App::SetUpModules() {
    engine::Engine& e = *engine_;
    engine::di::Install(e);
    engine::assets::Install(e);
    engine::ui::Install(e);  // with the input layer
    engine::physics2d::Install(
        e, {.workers = options_.physicsWorkers > 0 ? options_.physicsWorkers
                                                   : engine::physics2d::DefaultWorkers()});
    engine::tween::Install(e);
    engine::anim::Install(e);
}

void App::SetUpSound() {
    // Without a sound device (CI) OpenAL falls back to the silent backend by itself.
    engine::audio::Install(*engine_,
                           {.backend = options_.headless ? engine::audio::Backend::Null
                                                         : engine::audio::Backend::OpenAL});
}

void App::SetUpGameModules() {
    engine::Engine& e = *engine_;
    // A strategy name that does not parse falls back to Best instead of stopping the run.
    if (options_.autoplay)
        AutoPlayer::Install(
            e, ParseBotStrategy(options_.autoplayStrategy).value_or(BotStrategy::Best));
    engine::physics3d::Install(e);  // the props stand on 3D bodies
    engine::graphics::Install(e);
    RegisterGameTypes();
    RegisterPlayMaterials(e);  // once a process registers the types, every engine its looks
}

void App::Start() {
    while (StartStep()) {
    }
}

// The stages up to Renderer move startStep_ on only after their work is done, so one that throws
// remains the current stage. Once Done is reached, further calls do nothing and return false.
bool App::StartStep() {
    switch (startStep_) {
        case StartupStep::Engine: {
            ResetStartupState();
            engine::Engine::Config cfg;
            cfg.fixedDt = options_.fixedDt;
            cfg.pace = !options_.headless;
            engine_ = std::make_unique<engine::Engine>(cfg);  // first: the paths are its state
            SetUpPaths();
            SetUpLog();
            engine::log::Info(std::string("droplets ") + DROPLETS_VERSION + ", assets " +
                              engine::assets::AssetsRoot().string());
            // Seeded before the modules and the scene are set up, so their draws follow from the
            // seed too. Without a given seed the clock in whole seconds is used, so two runs
            // started within the same second share one.
            engine::Random::InitState(options_.seed ? *options_.seed
                                                    : static_cast<std::uint32_t>(::time(nullptr)));
            SetUpModules();
            startStep_ = StartupStep::Sound;
            return true;
        }
        case StartupStep::Sound:
            SetUpSound();
            startStep_ = StartupStep::GameModules;
            return true;
        case StartupStep::GameModules:
            SetUpGameModules();
            startStep_ = StartupStep::Window;
            return true;
        case StartupStep::Window:
            SetUpWindow();
            startStep_ = StartupStep::Renderer;
            return true;
        case StartupStep::Renderer:
            SetUpRenderer();
            startStep_ = StartupStep::FirstScene;
            return true;
        case StartupStep::FirstScene:
            // Set before the load, so a scene that fails to load is not tried again by a later
            // call.
            startStep_ = StartupStep::Done;
            if (!engine_->LoadSceneNow(options_.scene)) {
                // The loader has said why, in one line; that line is the run's reason.
                const std::string why = engine::log::LastError();
                throw engine::FatalError(
                    why.empty() ? "scene '" + options_.scene + "' could not be loaded" : why);
            }
            return false;
        case StartupStep::Done:
            break;
    }
    return false;
}

void App::SetUpWindow() {
    if (options_.headless) {
        // A headless run has no renderer to read a picture from, so the request is refused at
        // start-up rather than after the frames have run.
        if (!options_.screenshot.empty())
            throw engine::FatalError("--screenshot needs a window; drop --headless");
        // The screen a window of the same size would have, for the panels and the camera
        // alike: what is laid out over the stage lies where a player would see it.
        engine::input::Install(*engine_).SetScreenSize(options_.windowWidth, options_.windowHeight);
        return;
    }
    namespace render = engine::render;
    display_ = std::make_unique<Display>();
    render::WindowDesc desc;
    desc.width = options_.windowWidth;
    desc.height = options_.windowHeight;
    desc.vsync = engine_->settings().swapInterval > 0;
    std::string error;
    display_->window = render::Window::Open(desc, &error);
    if (!display_->window) throw engine::FatalError("cannot open a window: " + error);
}

void App::SetUpRenderer() {
    if (!display_) return;
    namespace render = engine::render;
    std::string error;
    display_->renderer = render::Renderer::Create(*display_->window, {}, &error);
    if (!display_->renderer) throw engine::FatalError("cannot set up rendering: " + error);
    // The render system gets plain pointers to the renderer and window, so both must live until
    // the engine is gone; the destructor's order ensures that.
    display_->renderSystem =
        &engine::display::Install(*engine_, {display_->renderer.get(), display_->window.get()});
}

bool App::FinishWindowFrame() {
    if (!display_) return true;
    // frame_ already counts the frame just run. The default screenshotFrame of -1 is raised to 1,
    // so the first frame is taken; with 120 the test first holds at the end of frame 120.
    if (!options_.screenshot.empty() && !display_->screenshotWritten &&
        frame_ >= std::max<long long>(options_.screenshotFrame, 1)) {
        if (display_->renderSystem->FramesDrawn() == 0)
            throw engine::FatalError("no frame was drawn for --screenshot (window minimised?)");
        if (!display_->renderer->SavePNG(options_.screenshot.string()))
            throw engine::FatalError("cannot write the screenshot " + options_.screenshot.string());
        display_->screenshotWritten = true;
        engine::log::Info("wrote screenshot " + options_.screenshot.string() + " of frame " +
                          std::to_string(frame_));
        return false;  // a screenshot run ends with its picture
    }
    return !display_->window->ShouldClose();
}

// frame_ goes up before the hooks, so they see 1 after the first frame. quit_ is read last, so a
// hook that calls Quit ends the run in this same step.
bool App::Step() {
    engine_->Tick();
    ++frame_;
    for (auto& f : afterFrame) f(*this);
    // Comes before the frame limit, so with frames and screenshotFrame both 60 the picture is
    // still written before the run stops.
    if (!FinishWindowFrame()) return false;
    if (options_.frames >= 0 && frame_ >= options_.frames) return false;
    if (options_.quitAfterWins > 0 && RunStats::Of(*engine_).wins >= options_.quitAfterWins)
        return false;
    return !quit_;
}

int App::Run() {
    try {
        Start();
        // Step tests the limit only after a tick, so a limit of 0 has to be caught before the
        // loop.
        if (options_.frames == 0) return 0;  // start-up only (benchmarks, checks)
        while (Step()) {
        }
    } catch (const engine::FatalError& e) {
        // One line on stderr (the console sink shows errors): the engine may have logged it
        // already where it happened.
        if (engine::log::LastError() != e.what()) engine::log::Error(e.what());
        return 1;
    }
    return 0;
}

}  // namespace droplets
