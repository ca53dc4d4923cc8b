#include "app/bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/play/Multiplier.h"
#include "app/play/SwipeController.h"
#include "app/startup/GameManager.h"
#include "app/ui/ButtonBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Shorthands.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

namespace droplets {
namespace {

constexpr double kStartDelay = 0.5;   // seconds before the first press, as a player would
constexpr double kTapDelay = 0.8;     // seconds an end panel is up before it is tapped
constexpr float kTierHeight = 1.0f;   // gates within this many metres form one tier
constexpr float kEdgeMargin = 0.05f;  // metres kept off the steering band's ends

engine::input::InputSystem& Input() {
    return *engine::input::Current();
}

}  // namespace

const char* BotStrategyName(BotStrategy s) {
    switch (s) {
        case BotStrategy::Best:
            return "best";
        case BotStrategy::Still:
            return "still";
        case BotStrategy::Weakest:
            return "weakest";
    }
    return "?";
}

std::optional<BotStrategy> ParseBotStrategy(std::string_view name) {
    for (BotStrategy s : {BotStrategy::Best, BotStrategy::Still, BotStrategy::Weakest})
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
    fingerDown_ = false;
    tapPending_ = false;
    sceneSeconds_ = 0;
    panelSeconds_ = 0;
}

void AutoPlayer::Press(engine::Vec2 at) {
    finger_ = at;
    Input().PointerDown(kFinger, at);
    fingerDown_ = true;
}

void AutoPlayer::Release() {
    if (!fingerDown_) return;
    Input().PointerUp(kFinger, finger_);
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
    for (ButtonBase* b : engine::Engine::Current().FindObjectsOfType<ButtonBase>()) {
        if (b->gameObject().name() != name || !b->isActiveAndEnabled()) continue;
        if (auto* rect = b->gameObject().GetComponent<engine::ui::UIRect>()) return rect;
    }
    return nullptr;
}

void AutoPlayer::Tap(const engine::ui::UIRect& button) {
    finger_ = button.ScreenRect().center();
    Input().PointerDown(kFinger, finger_);
    tapPending_ = true;
}

void AutoPlayer::Steer() {
    SwipeController* swipe = engine::FindObjectOfType<SwipeController>();
    if (!swipe || !swipe->ControllingObject) return;
    const engine::Vec3 body = swipe->ControllingObject->transform().Position();

    // The best (or weakest) gate of the first tier below the steered body: the stream
    // leaves the body straight down, so only that tier is the player's choice.
    // The gates come with the level and stay till the scene goes: looked up once, not
    // among thousands of droplets every frame.
    if (gates_.empty()) gates_ = engine::Engine::Current().FindObjectsOfType<Multiplier>();
    float tierTop = -std::numeric_limits<float>::infinity();
    for (Multiplier* m : gates_) {
        const float y = m->transform().Position().y;
        if (y < body.y && y > tierTop) tierTop = y;
    }
    const bool weakest = strategy_ == BotStrategy::Weakest;
    float desired = body.x;
    bool found = false;
    int chosen = 0;
    for (Multiplier* m : gates_) {
        const engine::Vec3 p = m->transform().Position();
        if (p.y > body.y || p.y < tierTop - kTierHeight) continue;
        const bool better = weakest ? m->multiplyCount < chosen : m->multiplyCount > chosen;
        const bool nearer = std::abs(p.x - body.x) < std::abs(desired - body.x);
        if (!found || better || (m->multiplyCount == chosen && nearer)) {
            found = true;
            chosen = m->multiplyCount;
            desired = p.x;
        }
    }
    const float half = std::max(0.0f, swipe->BoundX * 0.5f - kEdgeMargin);
    desired = std::clamp(desired, -half, half);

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
    Input().PointerMove(kFinger, finger_);
}

void AutoPlayer::EarlyUpdate(engine::Engine& engine) {
    if (!engine::input::Current()) return;
    const float dt = engine.time().unscaledDeltaTime;
    sceneSeconds_ += dt;
    if (tapPending_) {
        Input().PointerUp(kFinger, finger_);
        tapPending_ = false;
        panelSeconds_ = 0;
        return;
    }
    GameManager* game = engine::FindObjectOfType<GameManager>();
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
    if (strategy_ == BotStrategy::Still) {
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
