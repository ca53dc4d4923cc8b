#include "app/play/FluidEmitter.h"

#include "app/RunStats.h"

#include <string>

#include "app/play/Required.h"
#include "app/ui/UIManager.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextLabel.h"
#include "platform/physics2d/Bodies2D.h"
#include "platform/pool/ObjectPool.h"

FluidEmitter* FluidEmitter::singleton = nullptr;

namespace {
// Enough for the droplets of a busy level, released and cloned, without making objects in
// play; the pool makes more on demand past this.
constexpr int kPreloadedDroplets = 1000;
}  // namespace

void FluidEmitter::Wake() {
    runStats_ = &droplets::RunStats::Of(engine());
    engine::pool::Preload(Fluid, kPreloadedDroplets);
    // Room in the 2D world and the drawn list for every copy waiting in the pool (other
    // emitters' included), so that a droplet coming to life in play finds its places ready.
    if (Fluid) {
        const int waiting = engine::pool::FreeCount(Fluid);
        engine::physics2d::Physics2DSystem::Of(engine()).ReserveFor(*Fluid, waiting);
        engine::graphics::ReserveRenderersFor(*Fluid, waiting);
    }
    tmp->SetText(std::to_string(EmissionCount));
    singleton = this;
}

void FluidEmitter::Start() {
    StartRoutine(Emit());
}

void FluidEmitter::Destroying() {
    // The gates of a later level must not reach an emitter that went with its scene.
    if (singleton == this) singleton = nullptr;
}

engine::Routine FluidEmitter::Emit() {
    co_await engine::WaitUntil{[this] { return StartEmit; }};
    Uimanager->TutText->SetActive(false);
    source->SetEnabled(true);
    // The release point stays where the nozzle was when the flow began; only the direction
    // follows the nozzle.
    const engine::Vec3 nozzle = SpawnReferencePos->transform().Position();
    const engine::Vec3 releasePoint(nozzle.x, nozzle.y, Fluid->transform().Position().z);
    for (int n = 1; n <= EmissionCount; ++n) {
        ReleaseDroplet(releasePoint);
        co_await engine::WaitForSeconds{frequency};
        tmp->SetText(std::to_string(EmissionCount - n));
    }
    source->SetEnabled(false);
    finished_ = true;
}

void FluidEmitter::Stop() {
    StopAllRoutines();
    if (source) source->SetEnabled(false);
    finished_ = true;
}

void FluidEmitter::ReleaseDroplet(const engine::Vec3& releasePoint) {
    const engine::Transform& nozzle = SpawnReferencePos->transform();
    engine::GameObject* droplet = engine::pool::Spawn(Fluid, releasePoint, nozzle.Rotation());
    ++runStats_->poured;
    auto& body = Required(droplet->GetComponent<engine::physics2d::Rigidbody2D>(),
                          "the droplet template's Rigidbody2D");
    const engine::Vec3 down = -nozzle.Up();
    body.AddForce(engine::Vec2(down.x, down.y) * force, engine::physics2d::ForceKind::Force);
}
