/*
 * Turns a first entry into a splat, a batch of pooled clones and a label pulse. The set of handled
 * ids decides what counts as first, and the entering object and its clones all go into it. Each
 * clone also raises the run's clone count before listeners hear of it.
 */
#include "app/play/Multiplier.h"

#include "app/RunStats.h"

#include <string>

#include "app/fx/ParticleManager.h"
#include "app/play/FluidEmitter.h"
#include "app/play/Required.h"
#include "platform/graphics/TextLabel.h"
#include "platform/pool/ObjectPool.h"
#include "platform/tween/ObjectTweens.h"

void Multiplier::Wake() {
    runStats_ = &droplets::RunStats::Of(engine());
    tmp->SetText(std::to_string(multiplyCount) + "x");
}

void Multiplier::Start() {
    // Without an emitter or its droplet no room is made ahead, and the set grows as ids arrive.
    if (const FluidEmitter* emitter = FluidEmitter::singleton; emitter && emitter->Fluid)
        TriggeredID.reserve(static_cast<std::size_t>(engine::pool::CopyCount(emitter->Fluid)));
}

void Multiplier::OnAreaEntered(engine::physics2d::Collider2D& other) {
    engine::GameObject& entering = other.gameObject();
    const int id = entering.Id();
    if (TriggeredID.contains(id)) return;  // handled before
    const engine::Vec3 at = entering.transform().Position();
    const engine::Quat rotation = entering.transform().Rotation();
    Required(ParticleManager::singleton, "ParticleManager.singleton").SpawnSplat(at);
    TriggeredID.insert(id);
    engine::GameObject* droplet = Required(FluidEmitter::singleton, "FluidEmitter.singleton").Fluid;
    // A factor of 3 makes two clones, three droplets with the one that entered; a factor of 1
    // makes none, yet the label still pulses.
    for (int i = 0; i < multiplyCount - 1; ++i) {
        engine::GameObject* clone = engine::pool::Spawn(droplet, at, rotation);
        ++runStats_->cloned;
        // The clone starts inside this gate: its own enter must not multiply it here.
        TriggeredID.insert(clone->Id());
        cloned_.Invoke(*this, *clone);
    }
    Pulse();
}

void Multiplier::Pulse() {
    pulseTween.Kill();
    // A punch cut short can leave the label off its rest scale, and repeated entries would then
    // build on that.
    tmp->transform().SetLocalScale(engine::Vec3(1, 1, 1));
    pulseTween = engine::tween::PunchScale(&tmp->gameObject(), engine::Vec3(0.4f, 0.2f, 0.2f), 0.2f,
                                           1, 0.0f);
}
