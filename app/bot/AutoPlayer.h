#pragma once
// The autoplay bot: plays the game the way a player's finger would, through the input
// layer only. It presses to start and taps the next (or retry) button when a panel offers
// it; between the two its strategy decides how it steers:
//   best     holds and drags so the steered body lets the stream go where it gains most on
//            its way to a glass (CourseTrace), among the places where the body still catches
//            the pour; it follows moving parts and gates that open and close
//   still    lifts the finger after the starting press and never steers
//   weakest  like best, but over the gate of the tier below that gains least
//   single   one drag at the press to where best steers first, then still
// It reads the scene to decide, but acts only by queuing pointer events. It counts its drags
// (runs of the steering target in one direction).
#include <optional>
#include <string_view>
#include <vector>

#include "app/bot/CourseTrace.h"
#include "app/bot/DragCounter.h"
#include "platform/core/Fwd.h"
#include "platform/core/Math.h"
#include "platform/core/System.h"
#include "platform/ui/Fwd.h"

class FluidEmitter;
namespace engine::input {
class InputSystem;
}
class Multiplier;

namespace droplets {

enum class BotStrategy { Best, Still, Weakest, Single };

/// "best", "still", "weakest" or "single".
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
    /// Drags since the scene was loaded: how often the steering target turned.
    int drags() const { return drags_.drags(); }

  private:
    void Reset();
    void Steer();
    /// Where the steered body should let the stream go now (world x), by the strategy.
    float Desired(const engine::GameObject& body, float half);
    float BestX(engine::Vec2 outlet, float half) const;
    float WeakestX(const engine::Vec3& body) const;
    /// Where the pour now falls at height y (world x), or nothing when no spout pours.
    std::optional<float> StreamX(float y) const;
    /// The rect of the active, enabled button called `name`, or null.
    engine::ui::UIRect* ShownButton(const char* name) const;
    void Tap(const engine::ui::UIRect& button);
    /// A screen point over no panel element, for the steering finger.
    engine::Vec2 FreePressPoint() const;
    void Press(engine::Vec2 at);
    void Release();

    static constexpr int kFinger = 0;
    BotStrategy strategy_;
    engine::Engine* engine_ = nullptr;             // the engine it runs in, and its input
    engine::input::InputSystem* input_ = nullptr;  // both found on its first frame
    std::vector<Multiplier*> gates_;               // the level's gates, found once a scene
    std::vector<FluidEmitter*> spouts_;            // the level's spouts, found once a scene
    CourseTrace course_;                           // the level's parts, found once a scene
    float catchHalf_ = -1;  // how far off its middle the body catches the pour
    DragCounter drags_;
    float lastDesired_ = 0;
    bool singleDone_ = false;    // single: its one drag is over
    bool singleChosen_ = false;  // single: the place of its one drag is fixed
    float singleX_ = 0;
    double singleSeconds_ = 0;
    bool fingerDown_ = false;
    engine::Vec2 finger_{0, 0};
    double sceneSeconds_ = 0;  // unscaled time since the scene was loaded
    double panelSeconds_ = 0;  // unscaled time an end panel has been up
    bool tapPending_ = false;  // a tap's down went out; its up goes next frame
};

}  // namespace droplets
