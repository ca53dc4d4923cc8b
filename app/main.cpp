// droplets: the game's entry point.
#include "app/App.h"
#include "platform/log/Log.h"

int main(int argc, char** argv) {
    droplets::Options options;
    if (auto exit = droplets::ParseOptions(argc, argv, options)) return *exit;
    // The console gets warnings and errors only; the log file in the data dir gets every line.
    engine::log::ClearSinks();
    engine::log::AddSink(engine::log::MakeStderrSink(engine::log::Level::Warning));
    droplets::App app(options);
    return app.Run();
}
