/*
 * Watches the droplet count of the current container and declares the level lost once no more can
 * be expected. Start collects the spouts and containers as weak pointers, so Update can check them
 * each frame without searching for them or keeping them alive. Update runs the cheap tests first:
 * the match state, the stage, its count and whether the spouts are done. Only then does it scan
 * the engine's objects in SurveyDroplets, at intervals, and decide whether to call Lose.
 */
#include "app/play/StalledLevelWatcher.h"

#include <glm/geometric.hpp>

#include "app/data/LogManager.h"
#include "app/play/FluidEmitter.h"
#include "app/play/LevelEndDropletCounter.h"
#include "app/startup/GameManager.h"
#include "app/startup/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics2d/Bodies2D.h"

namespace {
// Looking at every droplet is the costly part: a few times a second is soon enough.
constexpr float kSurveySeconds = 0.25f;

}  // namespace

void StalledLevelWatcher::Start() {
    if (Level) {
        Keep(Level->gameObject(), spouts_, containers_);
        return;
    }
    // Not composed with a level (a watcher added by code): every spout and container counts.
    engine::Engine& e = engine();
    for (FluidEmitter* f : e.FindAllActive<FluidEmitter>(true))
        spouts_.push_back(f->weak_from_this());
    for (LevelEndDropletCounter* c : e.FindAllActive<LevelEndDropletCounter>(true))
        containers_.push_back(c->weak_from_this());
}

void StalledLevelWatcher::Keep(const engine::GameObject& o, std::vector<Kept>& spouts,
                               std::vector<Kept>& containers) {
    if (o.IsDestroyed()) return;
    if (FluidEmitter* f = o.GetComponent<FluidEmitter>()) spouts.push_back(f->weak_from_this());
    if (auto* c = o.GetComponent<LevelEndDropletCounter>())
        containers.push_back(c->weak_from_this());
    for (const engine::Transform* child : o.transform().Children())
        Keep(child->gameObject(), spouts, containers);
}

LevelEndDropletCounter* StalledLevelWatcher::CurrentStage() const {
    LevelEndDropletCounter* top = nullptr;
    for (const auto& weak : containers_) {
        const auto c = weak.lock();
        if (!c || c->IsDestroyed() || !c->IsRunning()) continue;
        auto* counter = static_cast<LevelEndDropletCounter*>(c.get());
        // The highest one wins. With containers at y 4 and -6 the one at 4 is watched until it
        // stops running, then the one at -6.
        if (!top || counter->transform().Position().y > top->transform().Position().y)
            top = counter;
    }
    return top;
}

bool StalledLevelWatcher::EmissionOver() const {
    bool any = false;
    for (const auto& weak : spouts_) {
        const auto f = weak.lock();
        if (!f || f->IsDestroyed()) continue;
        any = true;
        if (!static_cast<const FluidEmitter*>(f.get())->Finished()) return false;
    }
    // With no live spout this is false, which keeps the clock at zero, so a level without spouts
    // is not lost by this watcher.
    return any;
}

void StalledLevelWatcher::Update() {
    if (lost_ || !GameManager || !GameManager->isStarted || GameManager->GameEnd) return;
    const float dt = engine::Time::delta();
    if (dt <= 0) return;  // paused
    LevelEndDropletCounter* stage = CurrentStage();
    if (!stage) return;  // every bar is broken: the level is won
    if (stage != stage_) {
        // A new stage (or the first): its droplets are still falling towards it.
        stage_ = stage;
        peak_ = stage->count;
        sinceProgress_ = 0;
    }
    // Only a new highest count is progress. Going from 10 to 9 and back to 10 leaves the clock
    // running; 11 restarts it.
    if (stage->count > peak_) {
        peak_ = stage->count;
        sinceProgress_ = 0;
    }
    if (!EmissionOver()) {
        sinceProgress_ = 0;
        return;
    }
    sinceProgress_ += dt;
    sinceSurvey_ += dt;
    // Also holds back the GiveUpSeconds test, so that loss can come about a quarter of a second
    // late.
    if (sinceSurvey_ < kSurveySeconds) return;
    sinceSurvey_ = 0;

    const Survey s = SurveyDroplets(*stage);
    // Loses without waiting for StallSeconds, since droplets that sleep or have gone will not
    // arrive.
    const bool nothingCanCome = s.awake == 0;
    const bool stalled = sinceProgress_ >= StallSeconds && s.moving == 0;
    if (nothingCanCome || stalled || sinceProgress_ >= GiveUpSeconds) Lose();
}

StalledLevelWatcher::Survey StalledLevelWatcher::SurveyDroplets(
    const LevelEndDropletCounter& stage) const {
    namespace p2 = engine::physics2d;
    Survey s;
    const FluidEmitter* spout = FluidEmitter::singleton;
    if (!spout || !spout->Fluid) return s;
    const int dropletLayer = spout->Fluid->layer();
    // The container's counted area; without a collider, its own position stands for it.
    p2::AABB area{{stage.transform().Position()}, {stage.transform().Position()}};
    if (auto* box = stage.gameObject().GetComponent<p2::Collider2D>()) area = box->bounds();
    // Squared to spare a root per droplet: at 0.5 the limit is 0.25, so velocity (0.3, 0.3) gives
    // 0.18 and is at rest, while (0.4, 0.4) gives 0.32 and is moving.
    const float rest2 = RestSpeed * RestSpeed;
    for (const auto& o : engine().objects()) {
        if (!o || o->IsDestroyed() || o->layer() != dropletLayer || !o->activeInHierarchy())
            continue;
        const auto* body = o->GetComponent<p2::Rigidbody2D>();
        if (!body || body->bodyType != p2::BodyKind::Dynamic || !body->IsAwake()) continue;
        const engine::Vec3 p = o->transform().Position();
        if (p.y < area.lower.y) continue;  // below the container: gone for this stage
        const bool inside = p.x >= area.lower.x && p.x <= area.upper.x && p.y <= area.upper.y;
        if (inside) continue;  // counted already
        ++s.awake;
        const engine::Vec2 v = body->velocity();
        if (glm::dot(v, v) > rest2) ++s.moving;
    }
    return s;
}

void StalledLevelWatcher::Lose() {
    // Set first, so Update returns at its top from now on and LooseGame is called once.
    lost_ = true;
    LogSystem::LogManager::Log(*this, "Level lost: out of droplets");
    GameManager->LooseGame();
}
