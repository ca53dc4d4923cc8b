// droplets: the game's entry point.
#include "app/App.h"

int main(int argc, char** argv) {
    droplets::Options options;
    if (auto exit = droplets::ParseOptions(argc, argv, options)) return *exit;
    droplets::App app(options);
    return app.Run();
}
