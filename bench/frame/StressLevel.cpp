#include "bench/frame/StressLevel.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "app/fx/ParticleManager.h"
#include "app/play/FluidEmitter.h"
#include "app/play/LevelEndDropletCounter.h"
#include "app/play/PlayTypes.h"
#include "app/ui/FlowTypes.h"
#include "app/ui/UIManager.h"
#include "platform/anim/Anim.h"
#include "platform/assets/Document.h"
#include "platform/assets/Instantiate.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioComponents.h"
#include "platform/di/Installer.h"
#include "platform/display/RenderSystem.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Renderer.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/Window.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/SettingsStore.h"
#include "platform/tween/ObjectTweens.h"
#include "platform/ui/Ui.h"

namespace bench {
namespace {

constexpr int kAuthoredDroplets = 5000;
constexpr int kMostDroplets = 10000;
// Past the authored count the pile would rise over the 18 m walls: walls, the counter's
// trigger, the gate and the spouts go up by this much per 5,000 more droplets.
constexpr float kRaisePer5000 = 20.0f;  // m
// Room for some droplets more than the pool holds: the level makes bodies and drawn objects
// of its own once it plays (the still water's lid, the gates' splats), and the 2D world's
// table indexed by Box2D's shape numbers counts an edge collider's segments one by one
// (measured: 16 was too few at 10,000 droplets, 64 leaves the pour without a malloc).
constexpr int kSpareRoom = 64;

// Visits the parent before its children. Lifts are added to local positions, so a lifted object
// under another lifted one would rise twice.
template <class F>
void Each(engine::GameObject& o, F&& f) {
    f(o);
    for (engine::Transform* c : o.transform().Children()) Each(c->gameObject(), f);
}

}  // namespace

StressLevel::StressLevel(int droplets, int workers) {
    if (droplets <= 0 || droplets > kMostDroplets || droplets % 2 != 0)
        throw std::invalid_argument("bench_frame: droplets must be even, 2..10000");
    std::string pattern =
        (std::filesystem::temp_directory_path() / "droplets-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("bench_frame: mkdtemp failed");
    dataDir_ = pattern;
    engine::storage::SetDataDir(engine(), dataDir_);
    engine::assets::SetAssetsRoot(DROPLETS_SOURCE_ASSETS);

    // The modules of a headless run (App::SetUpModules), in the same order.
    engine::di::Install(engine_);
    engine::ui::Install(engine_);
    physics_ = &engine::physics2d::Install(engine_, {.workers = workers});
    engine::tween::Install(engine_);
    engine::anim::Install(engine_);
    engine::audio::Install(engine_, {.backend = engine::audio::Backend::Null});
    engine::graphics::Install(engine_);
    RegisterPlayTypes();
    RegisterFlowTypes();  // Level
    namespace gfx = engine::graphics;
    if (!gfx::FindMaterial("Liquid"))
        gfx::RegisterMaterial(
            "Liquid", gfx::MakeMaterial({0.2f, 0.55f, 1, 1}, "Liquid", gfx::MaterialRole::Liquid));
    droplet_ = engine::Resources::Load(engine(), "Templates/Droplet");

    // What the game scene's services give the level: the screen flow (only its hint is
    // read) and the splat service of the gates.
    engine::GameObject* ui = engine_.CreateGameObject("UI");
    ui->SetActive(false);
    auto* uiManager = ui->AddComponent<UIManager>();
    uiManager->TutText = engine_.CreateGameObject("TutText");
    engine::GameObject* particles = engine_.CreateGameObject("Particles");
    particles->SetActive(false);
    auto* splats = particles->AddComponent<ParticleManager>();
    splats->splat = engine::Resources::Load(engine(), "Templates/Splat");
    particles->SetActive(true);

    const std::string file = std::string(DROPLETS_SOURCE_ASSETS) + "/scenes/Stress.json";
    const auto doc = engine::assets::ReadJsonFile(file, "Stress.json");
    const std::vector<engine::GameObject*> roots =
        engine::assets::BuildDocument(doc, "Stress.json", engine_.GetActiveScene());
    const float raise =
        kRaisePer5000 * static_cast<float>(std::max(0, droplets - kAuthoredDroplets)) / 5000.0f;
    auto lift = [raise](engine::GameObject& o) {
        const engine::Vec3 p = o.transform().LocalPosition();
        o.transform().SetLocalPosition(p + engine::Vec3(0, raise, 0));
    };
    for (engine::GameObject* root : roots) {
        Each(*root, [&](engine::GameObject& o) {
            if (auto* e = o.GetComponent<FluidEmitter>()) {
                e->Uimanager = uiManager;
                e->EmissionCount = e->EmissionCount * droplets / kAuthoredDroplets;
            }
            if (raise <= 0.0f) return;
            if (o.GetComponent<FluidEmitter>() || o.name() == "Gate 2x" || o.name() == "Count")
                lift(o);
            if (o.name() == "Glass L" || o.name() == "Glass R") {
                auto* glass = o.GetComponent<engine::physics2d::EdgeCollider2D>();
                glass->points.back().y += raise;
            }
            if (o.name() == "Inside") {
                // The authored target is 10,000: a fuller level would break its bar.
                o.GetComponent<LevelEndDropletCounter>()->max = 2 * droplets;
                auto* inside = o.GetComponent<engine::physics2d::BoxCollider2D>();
                inside->size.y += raise;
                const engine::Vec3 p = o.transform().LocalPosition();
                o.transform().SetLocalPosition(p + engine::Vec3(0, 0.5f * raise, 0));
            }
        });
    }
    for (engine::GameObject* root : roots) engine_.ActivateNew(*root);
    // Each spout made room in the 2D world and the drawn list for the pooled droplets as it
    // woke, over what was there then; the walls, gate and counter woke after the spouts, and
    // more comes as the level plays. This level brings every pooled copy to life (10,000 at
    // most), so its last droplets would outgrow that room: room again for all of them over
    // everything the level has now, and a little to spare.
    const int waiting = engine::pool::FreeCount(droplet_) + kSpareRoom;
    physics_->ReserveFor(*droplet_, waiting);
    engine::graphics::ReserveRenderersFor(*droplet_, waiting);
}

StressLevel::~StressLevel() {
    engine_.Clear();
    std::error_code ec;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(dataDir_, ec);
}

bool StressLevel::OpenWindow(std::string* error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::render::WindowDesc desc;
    desc.vsync = false;  // unpaced: the frames are counted, not waited for
    window_ = engine::render::Window::Open(desc, error);
    if (!window_) return false;
    renderer_ = engine::render::Renderer::Create(*window_, {}, error);
    if (!renderer_) return false;
    engine::input::Install(engine_).SetScreenSize(desc.width, desc.height);  // the cameras' screen
    engine_.AddSystem(std::make_shared<engine::display::RenderSystem>(*renderer_, window_.get()));
    // The container is 80 m wide: a portrait view of 60 degrees sees it whole from 125 m.
    engine::GameObject* eye = engine_.CreateGameObject("Main Camera");
    eye->transform().SetPosition({0, 10, -125});
    auto* camera = eye->AddComponent<engine::graphics::Camera>();
    camera->isMain = true;
    camera->farClip = 300;
    return true;
}

bool StressLevel::SaveScreenshot(const std::string& path) const {
    // Without a renderer this returns false and writes nothing.
    return renderer_ && renderer_->SavePNG(path);
}

int StressLevel::Copies() const {
    return engine::pool::CopyCount(droplet_);
}

int StressLevel::Alive() const {
    // Copies waiting in the pool are not alive: 5,000 made with 2,000 free count as 3,000.
    return engine::pool::CopyCount(droplet_) - engine::pool::FreeCount(droplet_);
}

}  // namespace bench
