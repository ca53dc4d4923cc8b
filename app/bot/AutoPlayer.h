#pragma once
// The autoplay bot: plays the game the way a player's finger would, through the input
// layer only. It presses to start, holds and drags so the steered body sits over the best
// gate of the tier below it, and taps the next (or retry) button when a panel offers it.
// It reads the scene to decide, but acts only by queuing pointer events.
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace engine::ui {
class UIRect;
}

namespace droplets {

class AutoPlayer final : public engine::System {
  public:
    /// Just before the input system gathers the frame's events.
    static constexpr int kOrder = -1001;
    AutoPlayer() { order = kOrder; }

    void EarlyUpdate(engine::Engine& engine) override;
    void SceneUnloading(engine::Engine&, engine::Scene&) override { Reset(); }

    /// Adds the bot to `engine`.
    static AutoPlayer& Install(engine::Engine& engine);

  private:
    void Reset();
    void Steer();
    /// The rect of the active, enabled button called `name`, or null.
    engine::ui::UIRect* ShownButton(const char* name) const;
    void Tap(const engine::ui::UIRect& button);
    /// A screen point over no panel element, for the steering finger.
    engine::Vec2 FreePressPoint() const;
    void Press(engine::Vec2 at);
    void Release();

    static constexpr int kFinger = 0;
    bool fingerDown_ = false;
    engine::Vec2 finger_{0, 0};
    double sceneSeconds_ = 0;  // unscaled time since the scene was loaded
    double panelSeconds_ = 0;  // unscaled time an end panel has been up
    bool tapPending_ = false;  // a tap's down went out; its up goes next frame
};

}  // namespace droplets
