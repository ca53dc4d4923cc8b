#pragma once
// A fresh engine per test with 2D physics at the game's settings, tweens, a null audio
// device, the game's component types and the real droplet template; plus builders for the
// pieces of a level (spout, gate, container on its bar) and a match owner that can win.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/data/GameDataManager.h"
#include "app/data/PrefsManager.h"
#include "app/data/UserDataManager.h"
#include "app/fx/ParticleManager.h"
#include "app/play/CameraController.h"
#include "app/play/FluidEmitter.h"
#include "app/play/LevelEndDropletCounter.h"
#include "app/play/Multiplier.h"
#include "app/play/PlayTypes.h"
#include "app/play/StickBlend.h"
#include "app/startup/GameManager.h"
#include "app/startup/Level.h"
#include "app/ui/FlowTypes.h"
#include "app/ui/UIManager.h"
#include "platform/assets/Instantiate.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/graphics/Graphics.h"
#include "platform/log/Log.h"
#include "platform/physics2d/Bodies2D.h"
#include "platform/pool/ObjectPool.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/SettingsStore.h"
#include "platform/tween/ObjectTweens.h"
#include "tests/support/TempDir.h"
#include "tests/support/Ticking.h"

namespace play_test {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace p2 = engine::physics2d;
namespace gfx = engine::graphics;

inline constexpr float kFrame = 1.0f / 60.0f;

/// A container on its bar: the counter's trigger area with glass walls, standing on a
/// bendable plank whose edge collider is the container's floor.
struct Stage {
    GameObject* root = nullptr;
    LevelEndDropletCounter* counter = nullptr;
    StickBlend* bar = nullptr;
    p2::EdgeCollider2D* edge = nullptr;
    gfx::SkinnedMeshRenderer* mesh = nullptr;
    gfx::TextLabel* label = nullptr;
    GameObject* broken = nullptr;
};

class PlayTest : public ::testing::Test {
  protected:
    PlayTest() {
        dir = test_support::MakeTempDir("play");
        engine::storage::SetDataDir(engine, dir);
        engine::log::ClearSinks();
        engine::log::AddSink(logged);
        engine::assets::SetAssetsRoot(DROPLETS_SOURCE_ASSETS);
        engine::audio::Install(engine, {.backend = engine::audio::Backend::Null});
        engine::tween::Install(engine);
        engine::physics2d::RegisterPhysics2DTypes();
        engine::graphics::Install(engine);
        RegisterPlayTypes();
        RegisterFlowTypes();  // Level
        if (!gfx::FindMaterial("Liquid")) {
            gfx::RegisterMaterial("Liquid", gfx::MakeMaterial({0.2f, 0.55f, 1, 1}, "Liquid",
                                                              gfx::MaterialRole::Liquid));
        }
        droplet = engine::Resources::Load(engine, "Templates/Droplet");
    }
    ~PlayTest() override {
        engine.Clear();
        engine::log::ClearSinks();
        std::filesystem::remove_all(dir);
    }

    void Tick(int frames = 1) { test_support::TickFrames(engine, frames); }
    void TickSeconds(float seconds) { Tick(static_cast<int>(seconds * 60.0f + 0.5f)); }

    GameObject* Object(const std::string& name, Vec3 at = Vec3(0), GameObject* parent = nullptr) {
        GameObject* o = engine.CreateGameObject(name);
        if (parent) o->transform().SetParent(&parent->transform(), false);
        o->transform().SetLocalPosition(at);
        return o;
    }
    gfx::TextLabel* Label(const std::string& name, GameObject* parent = nullptr) {
        return Object(name, Vec3(0), parent)->AddComponent<gfx::TextLabel>();
    }

    /// The screen flow the emitter hides the hint through; its object stays inactive, so
    /// it never runs (the emitter only reads TutText).
    UIManager* Ui() {
        if (!ui_) {
            GameObject* o = Object("UI");
            o->SetActive(false);
            ui_ = o->AddComponent<UIManager>();
            ui_->TutText = Object("TutText");
        }
        return ui_;
    }

    /// A spout whose nozzle points down (up axis up); StartEmit as given.
    FluidEmitter* Spout(int count, float frequency, Vec3 at = Vec3(0, 7, 0), float force = 0,
                        bool startEmit = true) {
        GameObject* spout = engine.CreateGameObject("Spout");
        spout->SetActive(false);
        auto* e = spout->AddComponent<FluidEmitter>();
        e->Uimanager = Ui();
        e->Fluid = droplet;
        e->EmissionCount = count;
        e->frequency = frequency;
        e->force = force;
        e->StartEmit = startEmit;
        e->SpawnReferencePos = Object("Nozzle", at, spout);
        e->tmp = Label("SpoutLabel", spout);
        e->source = spout->AddComponent<engine::audio::AudioSource>();
        e->source->SetEnabled(false);
        spout->SetActive(true);
        return e;
    }

    /// The splat service the gates call, with a tiny template of its own.
    ParticleManager* Particles() {
        if (!particles_) {
            GameObject* splat = Object("Splat");
            splat->SetActive(false);
            GameObject* o = Object("Particles");
            o->SetActive(false);
            particles_ = o->AddComponent<ParticleManager>();
            particles_->splat = splat;
            o->SetActive(true);
        }
        return particles_;
    }

    /// A gate: a trigger box of `size` at `at` with its factor label.
    Multiplier* Gate(int factor, Vec3 at, Vec2 size = Vec2(3, 1)) {
        Particles();
        GameObject* gate = Object("Gate", at);
        gate->SetLayer(engine::Layers::SlotOf("Gate"));
        gate->SetActive(false);
        auto* box = gate->AddComponent<p2::BoxCollider2D>();
        box->size = size;
        box->isTrigger = true;
        auto* m = gate->AddComponent<Multiplier>();
        m->multiplyCount = factor;
        m->tmp = Label("GateLabel", gate);
        gate->SetActive(true);
        return m;
    }

    /// A 3 m wide, 2.5 m tall container standing on a 5 m bar whose top is at y = barY
    /// (world), with its counter of target `max`. The bar's full bend sinks its middle
    /// by 0.8 m (the plank's own profile); the walls reach below the bent bar. Without
    /// `counted` there is no counter.
    Stage Container(float barY, int max, bool isLevelEnd, ::Level* level, bool counted = true) {
        Stage s;
        s.root = Object("Container", Vec3(0, barY, 0));
        s.root->SetActive(false);
        // The bar: plank mesh, edge collider on its top face, broken replacement.
        GameObject* bar = Object("Bar", Vec3(0), s.root);
        gfx::PlankDesc plank{.length = 5.0f, .thickness = 0.4f, .segments = 20, .bendDepth = 0.8f};
        s.mesh = bar->AddComponent<gfx::SkinnedMeshRenderer>();
        s.mesh->sharedMesh = std::make_shared<gfx::Mesh>(gfx::MakePlank(plank));
        s.edge = bar->AddComponent<p2::EdgeCollider2D>();
        std::vector<Vec2> straight, bent;
        for (int k = 0; k <= 10; ++k) {
            const float x = -2.5f + 0.5f * static_cast<float>(k);
            straight.push_back({x, 0.0f});
            bent.push_back({x, -gfx::PlankBendOffset(x, plank.length, plank.bendDepth)});
        }
        s.edge->points = straight;
        s.broken = Object("Broken", Vec3(0), s.root);
        s.broken->SetActive(false);
        s.bar = bar->AddComponent<StickBlend>();
        s.bar->Level = level;
        s.bar->GameManager = Match();
        s.bar->EdgeCollider = s.edge;
        s.bar->ColliderPoints = bent;
        s.bar->isLevelEnd = isLevelEnd;
        s.bar->Broken = s.broken;
        // The glass: two walls reaching below the fully bent bar, and the counted area.
        for (float x : {-1.5f, 1.5f}) {
            GameObject* wall = Object("Wall", Vec3(x, 0, 0), s.root);
            wall->SetLayer(engine::Layers::SlotOf("Container"));
            wall->AddComponent<p2::EdgeCollider2D>()->points = {{0, -1.0f}, {0, 2.5f}};
        }
        if (counted) {
            // Down to the walls' feet: droplets on the fully bent bar are still inside.
            GameObject* area = Object("Area", Vec3(0, 0.75f, 0), s.root);
            auto* box = area->AddComponent<p2::BoxCollider2D>();
            box->size = Vec2(3, 3.5f);
            box->isTrigger = true;
            s.counter = area->AddComponent<LevelEndDropletCounter>();
            s.counter->max = max;
            s.counter->StickBlend = s.bar;
            s.label = Label("Count", s.root);
            s.counter->tmp = s.label;
        }
        s.root->SetActive(true);
        return s;
    }

    /// The level root; `secondCamY` places its SecondCamPos (none: a one-stage level).
    ::Level* LevelRoot(std::optional<float> secondCamY) {
        GameObject* root = Object("Level");
        auto* level = root->AddComponent<::Level>();
        if (secondCamY) level->SecondCamPos = Object("SecondCamPos", Vec3(0, *secondCamY, 0));
        return level;
    }

    /// The camera rig the first-stage bar moves down.
    CameraController* CameraRig(float moveTimeY = 1.5f) {
        GameObject* rig = Object("CameraRig");
        auto* c = rig->AddComponent<CameraController>();
        c->moveTimeY = moveTimeY;
        return c;
    }

    /// The match owner, wired to a real progress saver so that a win is saved.
    GameManager* Match() {
        if (!match_) {
            prefs_ = std::make_unique<Telvo::Utils::PrefsManager>(&engine);
            users_ = std::make_unique<Game::Managers::UserDataManager>(prefs_.get());
            GameObject* o = Object("Managers");
            match_ = o->AddComponent<GameManager>();
            auto* saver = o->AddComponent<Game::Managers::GameDataManager>();
            saver->UserDataManager = users_.get();
            saver->GameManager = match_;
            match_->GameDataManager = saver;
            match_->UIManager = Ui();
        }
        return match_;
    }
    /// After engine.Clear(): forgets the objects made so far and starts from a new
    /// player's record, so the next level is built from scratch.
    void ResetMatch() {
        if (prefs_) prefs_->DeleteUserData();
        engine::storage::ReloadSettings(engine);
        users_.reset();
        prefs_.reset();
        ui_ = nullptr;
        particles_ = nullptr;
        match_ = nullptr;
        engine::tween::Tweens(engine).Reset();
        engine::assets::ClearResourceCache(engine);
        droplet = engine::Resources::Load(engine, "Templates/Droplet");
    }
    int SavedLevel() const { return users_ ? users_->UserData.Progress->Level : 0; }

    /// Active droplets (copies of the template that are switched on).
    std::vector<GameObject*> Droplets() const {
        std::vector<GameObject*> out;
        for (const auto& o : engine.objects())
            if (o && !o->IsDestroyed() && o->activeSelf() && o->name() == "Droplet(Clone)")
                out.push_back(o.get());
        return out;
    }

    std::filesystem::path dir;
    std::shared_ptr<engine::log::MemorySink> logged = std::make_shared<engine::log::MemorySink>();
    engine::Engine engine{engine::Engine::Config{1.0 / 60, false}};
    p2::Physics2DSystem& physics = p2::Install(engine);
    GameObject* droplet = nullptr;

  private:
    UIManager* ui_ = nullptr;
    ParticleManager* particles_ = nullptr;
    GameManager* match_ = nullptr;
    std::unique_ptr<Telvo::Utils::PrefsManager> prefs_;
    std::unique_ptr<Game::Managers::UserDataManager> users_;
};

}  // namespace play_test
