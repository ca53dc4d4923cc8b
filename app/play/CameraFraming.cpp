#include "app/play/CameraFraming.h"

#include <algorithm>
#include <cmath>

#include "app/play/PlayArea.h"
#include "app/startup/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScreenSpace.h"
#include "platform/core/Shorthands.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

namespace {
// Content is never squeezed into less than this share of the screen's height.
constexpr float kLeastShare = 0.4f;
}  // namespace

void CameraFraming::Start() {
    camera_ = gameObject().GetComponent<engine::graphics::Camera>();
    const engine::Transform* rig = transform().Parent();
    rigStartY_ = rig ? rig->Position().y : 0.0f;
    applied_ = transform().LocalPosition();
    // The level is composed with the scene, so it exists by the first frame.
    if (Level* level = engine::FindActive<Level>()) level_ = level->weak_from_this();
}

const Level* CameraFraming::TheLevel() const {
    const auto level = level_.lock();
    return level && !level->IsDestroyed() ? static_cast<const Level*>(level.get()) : nullptr;
}

void CameraFraming::Reserved(engine::Vec2 screen, float& top, float& bottom) const {
    top = bottom = 0;
    if (screen.y <= 0) return;
    if (Hud) top = std::clamp(1.0f - Hud->ScreenRect().min.y / screen.y, 0.0f, 0.5f);
    if (SafeArea) bottom = std::clamp(SafeArea->ScreenRect().min.y / screen.y, 0.0f, 0.5f);
    // However the panels are laid out, the content keeps a fair share of the screen.
    const float over = top + bottom - (1.0f - kLeastShare);
    if (over > 0) {
        top -= over * 0.5f;
        bottom -= over * 0.5f;
    }
}

int CameraFraming::CurrentStage() const {
    const Level* level = TheLevel();
    const engine::Transform* rig = transform().Parent();
    if (!level || !level->SecondCamPos || !rig) return 0;
    // The rig leaves its start only to go down to the second stage.
    return std::abs(rig->Position().y - rigStartY_) > 0.01f ? 1 : 0;
}

engine::Vec3 CameraFraming::FrameFor(int stage, engine::Vec2 screen) const {
    const Level* level = TheLevel();
    if (!camera_ || !level || screen.x <= 0 || screen.y <= 0) return applied_;
    const droplets::StageArea area =
        droplets::MeasureStage(*level, transform().Parent(), rigStartY_, stage);
    if (area.Empty()) return applied_;
    float top = 0, bottom = 0;
    Reserved(screen, top, bottom);

    const engine::Vec2 lo = area.min - engine::Vec2(Margin);
    const engine::Vec2 hi = area.max + engine::Vec2(Margin);
    // A landscape or desktop screen frames the stage as its portrait play area would (the
    // panels' matched area), the backdrop filling the screen round it.
    const engine::ui::Canvas* canvas = Hud ? Hud->canvas() : nullptr;
    const engine::Vec2 play = canvas ? engine::MatchedScreen(screen, canvas->widestAspect) : screen;
    const float aspect = play.x / play.y;
    // Half the view's height on the content's plane, so that the width fits and the height
    // fits in the screen's share between the reserved bands.
    const float halfHigh =
        std::max((hi.x - lo.x) * 0.5f / aspect, (hi.y - lo.y) * 0.5f / (1.0f - top - bottom));
    const float tanHalf = std::tan(glm::radians(camera_->fieldOfView) * 0.5f);
    // The free band's centre is halfHigh * (bottom - top) above the view's centre.
    const float x = 0.5f * (lo.x + hi.x);
    const float y = 0.5f * (lo.y + hi.y) - halfHigh * (bottom - top);
    return {x, y, -halfHigh / tanHalf};
}

void CameraFraming::Update() {
    if (!camera_) return;
    const engine::Vec2 screen(static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height()));
    const int stage = CurrentStage();
    if (screen != screen_ || stage != stage_) {
        const bool resized = screen != screen_;
        target_ = FrameFor(stage, screen);
        screen_ = screen;
        stage_ = stage;
        if (resized) {
            MoveTo(target_);  // a new screen is framed at once
            return;
        }
    }
    if (applied_ == target_) return;
    const float share = std::clamp(engine::Time::delta() * Blend, 0.0f, 1.0f);
    engine::Vec3 next = glm::mix(applied_, target_, share);
    if (glm::distance(next, target_) < 1e-4f) next = target_;
    MoveTo(next);
}

void CameraFraming::MoveTo(const engine::Vec3& offset) {
    transform().SetLocalPosition(transform().LocalPosition() + (offset - applied_));
    applied_ = offset;
}
