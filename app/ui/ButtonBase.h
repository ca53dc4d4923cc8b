#pragma once
// The game's tap button. Press feedback: the animated object shrinks to 0.9 of its rest
// scale while a pointer is on the button and grows back when it leaves. A click plays the
// button's sound, fires a soft haptic pulse and raises OnClickEvent, then grows the
// animated object back to rest (the pointer leaves a tapped button only after the click,
// when it is no longer pressed). The button can also pulse its own scale without end.
//
// Enable (authored) gates enter and click only; the component's enabled flag takes the
// button out of use altogether (a disabled component receives no pointer events).
//
// A button takes no press that landed in the frame it came on screen: the game hears a
// press before the panels do, so a tap that shows a panel (the first tap starting the
// match shows the in-game buttons) would otherwise press whatever appeared under it.
#include <cstdint>

#include "app/audio/AudioType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"

namespace Game::Audio {
class AudioManager;
}

class ButtonBase : public engine::Component,
                   public engine::ui::IPointerEnterHandler,
                   public engine::ui::IPointerExitHandler,
                   public engine::ui::IPointerDownHandler,
                   public engine::ui::IPointerClickHandler {
  public:
    /// Injected: plays the click sound.
    Game::Audio::AudioManager* AudioManager = nullptr;
    /// Authored: the sound of a click.
    Game::Audio::AudioType AudioType = Game::Audio::AudioType::Button;
    /// Raised on every accepted click, after the sound and the haptic pulse.
    engine::EventView<> OnClickEvent() { return onClickEvent_; }
    /// Raised when a pointer goes down on the button (Enable is not consulted).
    engine::EventView<> OnFingerDownEvent() { return onFingerDownEvent_; }

  private:
    engine::Event<> onClickEvent_;
    engine::Event<> onFingerDownEvent_;
    bool _isPressed = false;
    std::int64_t shownFrame_ = -1;           // the frame it last came on screen
    bool refusedPress_ = false;              // the current press landed in that frame
    engine::tween::TweenHandle _tween;       // the press or release scale tween
    engine::tween::TweenHandle _pulseTween;  // the newest pulse

  public:
    /// Authored, may be empty: the object whose scale shows the press.
    engine::GameObject* AnimationObject = nullptr;

  private:
    float _firstScale = 1.0f;  // rest scale of AnimationObject, whatever it was authored at

  public:
    /// Authored: when false, pointer enter and click are ignored.
    bool Enable = true;
    /// Authored: start the pulse by itself on the first frame.
    bool isPulse = false;

    void OnPointerEnter(const engine::ui::PointerEventData& e) override;
    void OnPointerExit(const engine::ui::PointerEventData& e) override;
    void OnPointerDown(const engine::ui::PointerEventData& e) override;
    void OnPointerClick(const engine::ui::PointerEventData& e) override;

    /// Starts the Pulse routine on this button; a running pulse keeps running beside it.
    void StartPulse(float delay, int ratio);
    /// Waits `delay` seconds of game time, then punches the button's own scale by its
    /// current scale / ratio, 2 s a cycle, without end.
    engine::Routine Pulse(float delay, int ratio);
    /// Stops the newest pulse where it is; with resetToScaleOne the button's own scale is
    /// (1, 1, 1) at once.
    void KillPulse(bool resetToScaleOne);

    /// First frame: starts the pulse (delay 0, ratio 10) when isPulse; rest scale 1.
    void Start() override;
    void Enabled() override;

  private:
    /// True for a pointer event in the frame the button came on screen.
    bool JustShown() const;
};
