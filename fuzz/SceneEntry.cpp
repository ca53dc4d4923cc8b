// Scene and level files are authored by hand and patched by tools; the loader must turn
// anything it cannot use into one AssetError naming the file, object and field.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "fuzz/FuzzEntries.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/Document.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace fuzz {
namespace {

enum class ProbeMode { Off, On, Auto };

struct ProbeSettings {
    int count = 0;
    std::vector<float> weights;
    static void Reflect(engine::assets::StructFields<ProbeSettings>& f) {
        f.Field("count", &ProbeSettings::count).Field("weights", &ProbeSettings::weights);
    }
};

// A component with a field of every codec kind, references included, which engine types
// alone barely use (game components refer to each other all the time).
struct Probe : engine::Component {
    int number = 0;
    float amount = 0;
    double precise = 0;
    bool flag = false;
    std::string label;
    engine::Vec2 point{0};
    engine::Vec3 offset{0};
    engine::Vec4 tint{1};
    engine::Quat turn{1, 0, 0, 0};
    ProbeMode mode = ProbeMode::Off;
    std::optional<int> maybe;
    std::vector<engine::Vec2> path;
    ProbeSettings settings;
    std::vector<ProbeSettings> stages;
    engine::GameObject* object = nullptr;
    engine::GameObject* templ = nullptr;
    Probe* other = nullptr;
    std::vector<engine::GameObject*> objects;
};

void RegisterProbe() {
    engine::assets::Register<Probe>("Probe")
        .Field("number", &Probe::number)
        .Field("amount", &Probe::amount)
        .Field("precise", &Probe::precise)
        .Field("flag", &Probe::flag)
        .Field("label", &Probe::label)
        .Field("point", &Probe::point)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("turn", &Probe::turn)
        .Field("mode", &Probe::mode)
        .Field("maybe", &Probe::maybe)
        .Field("path", &Probe::path)
        .Field("settings", &Probe::settings)
        .Field("stages", &Probe::stages)
        .OptionalField("object", &Probe::object)
        .OptionalField("templ", &Probe::templ)
        .OptionalField("other", &Probe::other)
        .Field("objects", &Probe::objects);
}

// One headless engine with every engine and game component type registered, as the game
// registers them, reading templates from fuzz/assets.
struct Loader {
    Loader() {
        engine::log::ClearSinks();  // a missing resource logs a line per input
        droplets::RegisterGameTypes();
        RegisterProbe();
        engine::assets::SetAssetsRoot(DROPLETS_FUZZ_ASSETS);
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        file = base / ("droplets-fuzz-scene-" + std::to_string(::getpid()) + ".json");
    }
    ~Loader() {
        engine.Clear();
        engine::assets::ClearResourceCache(engine);
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
    engine::Engine engine{engine::Engine::Config{1.0 / 60, false}};
    std::filesystem::path file;
};

}  // namespace

std::string SceneInput(std::string_view bytes) {
    static Loader loader;
    std::string verdict;
    std::ofstream(loader.file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    try {
        const nlohmann::json doc =
            engine::assets::ReadJsonFile(loader.file.string(), "assets/scenes/Fuzz.json");
        engine::Scene* scene = loader.engine.GetActiveScene();
        const std::vector<engine::GameObject*> roots =
            engine::assets::BuildDocument(doc, "assets/scenes/Fuzz.json", scene);
        verdict = "accepted: " + std::to_string(roots.size()) + " roots";
        for (engine::GameObject* root : roots) {
            // Whatever loaded must copy (pools and gates clone loaded objects at run time).
            try {
                // Only whether it copies matters; the copy goes with the scene.
                (void)engine::assets::InstantiateUnborn(root, scene);
            } catch (const engine::assets::AssetError& e) {
                throw Broken(std::string("a loaded object cannot be copied: ") + e.what());
            }
        }
    } catch (const engine::assets::AssetError& e) {
        verdict = std::string("rejected: ") + e.what();
    }
    // Fresh state for the next input; cached templates go with the engine's objects.
    loader.engine.Clear();
    engine::assets::ClearResourceCache(loader.engine);
    return verdict;
}

}  // namespace fuzz
