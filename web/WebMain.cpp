// The browser entry: the same App as the desktop game, one Step per animation frame.
//
// Start-up is asynchronous: the data folder is first loaded from IndexedDB (the save file
// and settings of earlier visits), then the app starts one step a task (engine, WebGL,
// renderer, opening scene, sound), handing the thread back to the browser between them so
// the page never stalls on one long task, and the browser's frame loop takes over. The
// page (web/index.html) shows what goes wrong instead of a blank canvas.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <ctime>
#include <exception>
#include <string>

#include "app/App.h"
#include "app/bot/AutoPlayer.h"
#include "platform/audio/Audio.h"
#include "platform/audio/WebAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/haptics/Vibration.h"
#include "platform/log/Log.h"
#include "platform/storage/WebSync.h"
#include "web/FrameRecords.h"
#include "web/PageProbe.h"

namespace {

// Where the packed assets and the IndexedDB folder appear in the page's file system.
constexpr const char* kAssetsDir = "/assets";
constexpr const char* kDataDir = "/data";

droplets::App* app = nullptr;

// clang-format off
EM_JS(void, ShowFatal, (const char* message), {
    const text = UTF8ToString(message);
    console.error("droplets: " + text);
    if (Module.onDropletsError) Module.onDropletsError(text);
});
// clang-format on

// Module.dropletsFrames counts frames shown; the first one also notes its time since the
// page started loading, and so does the first of the game scene (the start panel's),
// which the browser tests read.
// clang-format off
EM_JS(void, NoteFrame, (int gameScene), {
    Module.dropletsFrames = (Module.dropletsFrames || 0) + 1;
    if (Module.dropletsFrames === 1) {
        Module.dropletsFirstFrameMs = performance.now();
        if (Module.onDropletsFirstFrame) Module.onDropletsFirstFrame();
    }
    if (gameScene && Module.dropletsGameFrameMs === undefined)
        Module.dropletsGameFrameMs = performance.now();
});
// clang-format on

// A User Timing mark ("droplets: ..."), so a trace or tests/web/startup shows where the
// start's time goes.
// clang-format off
EM_JS(void, Mark, (const char* what), {
    performance.mark("droplets: " + UTF8ToString(what));
});
// clang-format on

bool ShowsGameScene() {
    if (!engine::Engine::HasCurrent()) return false;
    const engine::Scene* scene = engine::Engine::Current().GetActiveScene();
    return scene && scene->name() == "Game";
}

// The page's ?NAME=VALUE, into out (size bytes); returns the value's length in bytes.
// clang-format off
EM_JS(int, ReadAddressParam, (const char* name, char* out, int size), {
    const value = new URLSearchParams(window.location.search).get(UTF8ToString(name)) || "";
    stringToUTF8(value, out, size);
    return lengthBytesUTF8(value);
});
// clang-format on

// A parameter of letters, digits, '_' and '-' only, else nothing: the address bar is
// outside input, and a value names something (a scene, a strategy), never a path.
std::string PlainParam(const char* name) {
    char buffer[64] = {};
    const int length = ReadAddressParam(name, buffer, sizeof buffer);
    const std::string value(buffer);
    if (length <= 0 || length >= static_cast<int>(sizeof buffer)) return {};
    const bool plain = std::all_of(value.begin(), value.end(), [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
    return plain ? value : std::string();
}

void Fail(const std::string& what) {
    engine::log::Error(what);
    ShowFatal(what.c_str());
}

void Frame() {
    try {
        const double begin = emscripten_get_now();
        const bool more = app->Step();
        web::NoteFrameRecord(emscripten_get_now() - begin);
        NoteFrame(ShowsGameScene());
        if (!more) emscripten_cancel_main_loop();
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        Fail(e.what());
    }
}

// The browser's time zone, read once in a task of its own during the opening scene's wait:
// its first reader (the analytics event of the level start) would otherwise pay for it
// inside the game scene's load.
void ReadTimeZone(void*) {
    tzset();
    Mark("time zone");
}

// One step of the start a task; the sound output last, then the frame loop.
void StartStep(void*) {
    try {
        const bool more = app->StartStep();
        Mark("start step");
        if (more) {
            emscripten_async_call(StartStep, nullptr, 0);
            return;
        }
    } catch (const std::exception& e) {
        Fail(e.what());
        return;
    }
    if (!engine::audio::IsInitialized()) engine::audio::Init(engine::audio::Backend::OpenAL);
    engine::audio::ResumeAudioOnGesture();
    Mark("sound");
    emscripten_async_call(ReadTimeZone, nullptr, 0);
    emscripten_set_main_loop(Frame, 0, false);  // 0: on the display's refresh
}

void StartGame(bool /*dataKept*/) {
    droplets::Options options;
    options.assetsDir = kAssetsDir;
    options.dataDir = kDataDir;
    // ?scene=NAME opens another scene than "Opening" (as --scene does); ?autoplay=STRATEGY
    // lets the bot play (as --autoplay-strategy does), for the benchmarks.
    if (std::string scene = PlainParam("scene"); !scene.empty()) options.scene = scene;
    if (const std::string bot = PlainParam("autoplay"); droplets::ParseBotStrategy(bot)) {
        options.autoplay = true;
        options.autoplayStrategy = bot;
    }
    // ?workers=N runs the 2D physics on N workers (as --physics-workers does); the world
    // takes no more than the build has threads for.
    if (const std::string workers = PlainParam("workers");
        workers.size() == 1 && workers[0] >= '1' && workers[0] <= '9')
        options.physicsWorkers = workers[0] - '0';
    app = new droplets::App(options);  // lives as long as the page
    Mark("data folder mounted");
    StartStep(nullptr);
}

}  // namespace

int main() {
    Mark("runtime ready");
    // Warnings and errors to the browser console; every line to the log in the data dir.
    engine::log::ClearSinks();
    engine::log::AddSink(engine::log::MakeStderrSink(engine::log::Level::Warning));
    engine::haptics::SetBackend(engine::haptics::MakeBrowserVibration());
    InstallPageProbe();
    engine::storage::MountPersistentDir(kDataDir, StartGame);
    return 0;  // the runtime stays up: the page keeps running (EXIT_RUNTIME=0)
}
