/*
 * Turns pointer events into press feedback, sound, haptics and click notifications. Enter shrinks
 * the animated object and marks the button pressed; exit or click clears that mark and grows the
 * object back. Down decides whether the whole press counts, and the click that follows obeys that
 * decision. The pulse runs apart from this, on the button's own scale and with its own tween
 * handle.
 */
#include "app/ui/ButtonBase.h"

#include "app/audio/AudioManager.h"
#include "app/fx/EventExtensionMethods.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/tween/ObjectTweens.h"

namespace {
constexpr float kPressedFactor = 0.9f;
constexpr float kPressSeconds = 0.2f;
constexpr float kPulseSeconds = 2.0f;
constexpr float kResetSeconds = 0.5f;
constexpr int kDefaultPulseRatio = 10;
}  // namespace

void ButtonBase::Start() {
    if (isPulse) StartPulse(0.0f, kDefaultPulseRatio);
    _firstScale = 1.0f;
}

void ButtonBase::Enabled() {
    shownFrame_ = engine::Time::frameCount();
}

bool ButtonBase::JustShown() const {
    return engine::Time::frameCount() == shownFrame_;
}

void ButtonBase::OnPointerEnter(const engine::ui::PointerEventData&) {
    // A refused enter leaves _isPressed false, so the matching exit does nothing either.
    if (!Enable || JustShown()) return;
    _isPressed = true;
    // The handle holds one tween: the old one is stopped first, or a grow and a shrink would both
    // drive the same scale.
    _tween.Kill();
    if (AnimationObject)
        _tween =
            engine::tween::ScaleTo(AnimationObject, _firstScale * kPressedFactor, kPressSeconds);
}

void ButtonBase::OnPointerExit(const engine::ui::PointerEventData&) {
    if (!_isPressed) return;
    _isPressed = false;
    _tween.Kill();
    if (AnimationObject)
        _tween = engine::tween::ScaleTo(AnimationObject, _firstScale, kPressSeconds);
}

void ButtonBase::OnPointerDown(const engine::ui::PointerEventData&) {
    // Decided anew on each press, so a refusal whose click never came, because the finger slid
    // off, cannot swallow a later click.
    refusedPress_ = JustShown();
    if (refusedPress_) return;
    Telvo::Utils::EventExtensionMethods::SafeInvoke(onFingerDownEvent_);
}

void ButtonBase::OnPointerClick(const engine::ui::PointerEventData&) {
    if (refusedPress_) {
        refusedPress_ = false;
        return;
    }
    if (!Enable) return;
    // Kept before the flag is cleared, since the grow-back at the end depends on it. A click
    // without an accepted enter shrank nothing and starts no scale tween.
    const bool wasPressed = _isPressed;
    if (_isPressed) {
        _isPressed = false;
        _tween.Kill();
    }
    if (AudioManager) AudioManager->Play(AudioType, false, 0.0f, 1.0f);
    engine::haptics::Play(engine(), engine::haptics::Pulse::SoftImpact, false, false);
    Telvo::Utils::EventExtensionMethods::SafeInvoke(onClickEvent_);
    // The exit that follows a tap finds the button released and would leave the animated
    // object shrunk: grow it back here, after the click's own effects.
    if (wasPressed && AnimationObject && !IsDestroyed())
        _tween = engine::tween::ScaleTo(AnimationObject, _firstScale, kPressSeconds);
}

void ButtonBase::StartPulse(float delay, int ratio) {
    StartRoutine(Pulse(delay, ratio));
}

engine::Routine ButtonBase::Pulse(float delay, int ratio) {
    co_await engine::WaitForSeconds{delay};
    // Read after the delay, so the punch follows the scale of that moment: scale 1 with ratio 10
    // gives 0.1 on each axis.
    const engine::Vec3 punch = transform().LocalScale() / static_cast<float>(ratio);
    _pulseTween = engine::tween::PunchScale(&gameObject(), punch, kPulseSeconds, 1, 0.0f)
                      .SetLoops(-1, engine::tween::LoopType::Restart);
}

void ButtonBase::KillPulse(bool resetToScaleOne) {
    _pulseTween.Kill();
    if (resetToScaleOne) {
        engine::tween::ScaleTo(&gameObject(), 1.0f, kResetSeconds);
        transform().SetLocalScale(engine::Vec3(1.0f));
    }
}
