#include "app/bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/play/FluidEmitter.h"
#include "app/play/Multiplier.h"
#include "app/play/SwipeController.h"
#include "app/startup/GameManager.h"
#include "app/ui/ButtonBase.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Shorthands.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics2d/Bodies2D.h"
#include "platform/ui/Ui.h"

namespace droplets {
namespace {

constexpr double kStartDelay = 0.5;   // seconds before the first press, as a player would
constexpr double kTapDelay = 0.8;     // seconds an end panel is up before it is tapped
constexpr float kTierHeight = 1.0f;   // gates within this many metres form one tier
constexpr float kEdgeMargin = 0.05f;  // metres kept off the steering band's ends
constexpr float kSampleStep = 0.1f;   // metres between the places the best strategy weighs
constexpr float kStreamHalf = 0.35f;  // half the stream's width below the body's outlet
constexpr float kOutletDrop = 0.75f;  // the outlet's mouth below the body's origin
constexpr float kCatchMargin = 0.3f;  // metres of the body's rim kept off the pour
constexpr float kArrived = 0.05f;     // metres from its target the body counts as there
constexpr double kSingleSeconds = 2;  // single: the longest its one drag may take

}  // namespace

const char* BotStrategyName(BotStrategy s) {
    switch (s) {
        case BotStrategy::Best:
            return "best";
        case BotStrategy::Still:
            return "still";
        case BotStrategy::Weakest:
            return "weakest";
        case BotStrategy::Single:
            return "single";
    }
    return "?";
}

std::optional<BotStrategy> ParseBotStrategy(std::string_view name) {
    for (BotStrategy s :
         {BotStrategy::Best, BotStrategy::Still, BotStrategy::Weakest, BotStrategy::Single})
        if (name == BotStrategyName(s)) return s;
    return std::nullopt;
}

AutoPlayer& AutoPlayer::Install(engine::Engine& engine, BotStrategy strategy) {
    auto bot = std::make_shared<AutoPlayer>(strategy);
    AutoPlayer& ref = *bot;
    engine.AddSystem(bot);
    return ref;
}

void AutoPlayer::Reset() {
    gates_.clear();
    spouts_.clear();
    course_ = CourseTrace{};
    catchHalf_ = -1;
    drags_ = DragCounter{};
    singleDone_ = singleChosen_ = false;
    singleSeconds_ = 0;
    fingerDown_ = false;
    tapPending_ = false;
    sceneSeconds_ = 0;
    panelSeconds_ = 0;
}

void AutoPlayer::Press(engine::Vec2 at) {
    finger_ = at;
    input_->PointerDown(kFinger, at);
    fingerDown_ = true;
}

void AutoPlayer::Release() {
    if (!fingerDown_) return;
    input_->PointerUp(kFinger, finger_);
    fingerDown_ = false;
}

engine::Vec2 AutoPlayer::FreePressPoint() const {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    for (float fy : {0.45f, 0.35f, 0.55f, 0.25f, 0.65f}) {
        const engine::Vec2 p{w * 0.5f, h * fy};
        if (engine::ui::RaycastAll(p).empty()) return p;
    }
    return {w * 0.5f, h * 0.45f};
}

engine::ui::UIRect* AutoPlayer::ShownButton(const char* name) const {
    for (ButtonBase* b : engine_->FindAllActive<ButtonBase>()) {
        if (b->gameObject().name() != name || !b->IsRunning()) continue;
        if (auto* rect = b->gameObject().GetComponent<engine::ui::UIRect>()) return rect;
    }
    return nullptr;
}

void AutoPlayer::Tap(const engine::ui::UIRect& button) {
    finger_ = button.ScreenRect().center();
    input_->PointerDown(kFinger, finger_);
    tapPending_ = true;
}

std::optional<float> AutoPlayer::StreamX(float y) const {
    for (FluidEmitter* f : spouts_) {
        if (!f->StartEmit || f->Finished() || !f->SpawnReferencePos || !f->Fluid) continue;
        const engine::Transform& nozzle = f->SpawnReferencePos->transform();
        const engine::Vec3 p = nozzle.Position();
        // The push acts over one physics step: the speed it gives a droplet of the template.
        float mass = 1;
        if (auto* c = f->Fluid->GetComponent<engine::physics2d::CircleCollider2D>())
            mass = c->density * 3.14159265f * c->radius * c->radius;
        const engine::Vec2 v = -engine::Vec2(nozzle.Up()) * (f->force / mass / 60.0f);
        const float g = 9.81f, fall = p.y - y;
        if (fall <= 0) return p.x;
        const float t = (v.y + std::sqrt(v.y * v.y + 2 * g * fall)) / g;
        return p.x + v.x * t;
    }
    return std::nullopt;
}

float AutoPlayer::BestX(engine::Vec2 outlet, float half) const {
    // Where the stream gains most; the place nearest the last choice among equals, so the
    // finger does not hop between two equal gates.
    const std::optional<float> stream = StreamX(outlet.y + kOutletDrop + 1.0f);
    float best = lastDesired_, bestValue = -1;
    for (float x = -half; x <= half + 1e-4f; x += kSampleStep) {
        if (stream && catchHalf_ > 0 && std::abs(x - *stream) > catchHalf_) continue;
        float v = course_.Value({x, outlet.y});
        for (float side : {-kStreamHalf, kStreamHalf})
            v = std::min(v, course_.Value({x + side, outlet.y}));
        const bool nearer = std::abs(x - lastDesired_) < std::abs(best - lastDesired_);
        if (v > bestValue + 1e-3f || (v > bestValue - 1e-3f && nearer)) {
            bestValue = v;
            best = x;
        }
    }
    if (bestValue <= 0 && stream) return std::clamp(*stream, -half, half);  // at least catch it
    return best;
}

float AutoPlayer::WeakestX(const engine::Vec3& body) const {
    // The gate of the first tier below the body that gains least on its way down.
    float tierTop = -std::numeric_limits<float>::infinity();
    for (Multiplier* m : gates_) {
        const float y = m->transform().Position().y;
        if (y < body.y && y > tierTop) tierTop = y;
    }
    float desired = body.x, chosen = 0;
    bool found = false;
    for (Multiplier* m : gates_) {
        const engine::Vec3 p = m->transform().Position();
        if (p.y > body.y || p.y < tierTop - kTierHeight || !m->IsRunning()) continue;
        const float v = course_.Value({p.x, body.y - kOutletDrop});
        const bool nearer = std::abs(p.x - body.x) < std::abs(desired - body.x);
        if (!found || v < chosen || (v == chosen && nearer)) {
            found = true;
            chosen = v;
            desired = p.x;
        }
    }
    return desired;
}

float AutoPlayer::Desired(const engine::GameObject& body, float half) {
    const engine::Vec3 at = body.transform().Position();
    if (strategy_ == BotStrategy::Single && singleChosen_) return singleX_;
    course_.Refresh();
    if (strategy_ == BotStrategy::Weakest) return WeakestX(at);
    const float x = BestX({at.x, at.y - kOutletDrop}, half);
    if (strategy_ == BotStrategy::Single) {
        singleChosen_ = true;
        singleX_ = x;
    }
    return x;
}

void AutoPlayer::Steer() {
    SwipeController* swipe = engine::FindActive<SwipeController>();
    if (!swipe || !swipe->ControllingObject) return;
    engine::GameObject& body = *swipe->ControllingObject;
    engine::Engine& engine = *engine_;
    // The level's parts come with it and stay till the scene goes: looked up once, not
    // among thousands of droplets every frame.
    if (gates_.empty()) gates_ = engine.FindAllActive<Multiplier>(true);
    if (spouts_.empty()) spouts_ = engine.FindAllActive<FluidEmitter>(true);
    if (course_.empty()) course_.Gather(engine, &body);
    if (catchHalf_ < 0) {
        float reach = 0;
        const float x0 = body.transform().Position().x;
        std::vector<engine::physics2d::Collider2D*> colliders;
        body.GetComponents(colliders);
        for (auto* c : colliders) {
            const engine::physics2d::AABB b = c->bounds();
            reach = std::max({reach, std::abs(b.lower.x - x0), std::abs(b.upper.x - x0)});
        }
        catchHalf_ = std::max(0.0f, reach - kCatchMargin);
    }
    const float half = std::max(0.0f, swipe->BoundX * 0.5f - kEdgeMargin);
    const float desired = std::clamp(Desired(body, half), -half, half);
    lastDesired_ = desired;
    if (!drags_.started()) drags_.Track(body.transform().Position().x);  // drags start there
    drags_.Track(desired);
    if (strategy_ == BotStrategy::Single &&
        (std::abs(body.transform().Position().x - desired) < kArrived ||
         singleSeconds_ >= kSingleSeconds)) {
        singleDone_ = true;  // there: the finger lifts and stays off
        Release();
        return;
    }

    const float w = static_cast<float>(engine::Screen::width());
    if (swipe->Sensivity == 0) return;
    float x =
        swipe->PosX_OnFingerDown + (desired - swipe->InitialPlayerPosX) * w / swipe->Sensivity;
    if (x < 1 || x > w - 1) {
        // Out of the screen's reach from this anchor: lift and press again where the body is.
        Release();
        return;
    }
    finger_.x = x;
    input_->PointerMove(kFinger, finger_);
}

void AutoPlayer::EarlyUpdate(engine::Engine& engine) {
    engine_ = &engine;
    if (!input_) input_ = &engine::input::InputSystem::Of(engine);
    const float dt = engine.time().realDelta;
    sceneSeconds_ += dt;
    if (tapPending_) {
        input_->PointerUp(kFinger, finger_);
        tapPending_ = false;
        panelSeconds_ = 0;
        return;
    }
    GameManager* game = engine::FindActive<GameManager>();
    if (!game) return;

    if (game->GameEnd) {
        Release();
        // A player reads the panel before tapping: wait once its button shows.
        engine::ui::UIRect* button = ShownButton("NextButton");
        if (!button) button = ShownButton("RetryLevelEndButton");
        if (!button) {
            panelSeconds_ = 0;
            return;
        }
        panelSeconds_ += dt;
        if (panelSeconds_ >= kTapDelay) Tap(*button);
        return;
    }
    panelSeconds_ = 0;
    if (!game->isStarted) {
        if (sceneSeconds_ >= kStartDelay && !fingerDown_) Press(FreePressPoint());
        return;
    }
    if (strategy_ == BotStrategy::Single) singleSeconds_ += dt;
    if (strategy_ == BotStrategy::Still || singleDone_) {
        Release();  // the starting press was all: never steer
        return;
    }
    if (!fingerDown_) {
        Press(FreePressPoint());
        return;
    }
    Steer();
}

}  // namespace droplets
