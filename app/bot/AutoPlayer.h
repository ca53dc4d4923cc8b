#pragma once
// The autoplay bot: plays the game the way a player's finger would, through the input
// layer only. It presses to start and taps the next (or retry) button when a panel offers
// it; between the two its strategy decides how it steers:
//   best     holds and drags so the steered body sits over the best gate of the tier below
//   still    lifts the finger after the starting press and never steers
//   weakest  like best, but over the weakest gate of the tier
// It reads the scene to decide, but acts only by queuing pointer events.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/ui/Fwd.h"

class Multiplier;

namespace droplets {

enum class BotStrategy { Best, Still, Weakest };

/// "best", "still" or "weakest".
const char* BotStrategyName(BotStrategy s);
/// The strategy called `name`, or nothing for an unknown name.
std::optional<BotStrategy> ParseBotStrategy(std::string_view name);

class AutoPlayer final : public engine::System {
  public:
    /// Just before the input system gathers the frame's events.
    static constexpr int kOrder = -1001;
    explicit AutoPlayer(BotStrategy strategy = BotStrategy::Best) : strategy_(strategy) {
        order = kOrder;
    }

    void EarlyUpdate(engine::Engine& engine) override;
    void SceneUnloading(engine::Engine&, engine::Scene&) override { Reset(); }

    /// Adds the bot to `engine`.
    static AutoPlayer& Install(engine::Engine& engine, BotStrategy strategy = BotStrategy::Best);
    BotStrategy strategy() const { return strategy_; }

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
    BotStrategy strategy_;
    std::vector<Multiplier*> gates_;  // the level's gates, found once a scene
    bool fingerDown_ = false;
    engine::Vec2 finger_{0, 0};
    double sceneSeconds_ = 0;  // unscaled time since the scene was loaded
    double panelSeconds_ = 0;  // unscaled time an end panel has been up
    bool tapPending_ = false;  // a tap's down went out; its up goes next frame
};

}  // namespace droplets
