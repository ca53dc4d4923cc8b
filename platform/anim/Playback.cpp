// Animator playback: time, events, loops and `next`, one Advance a frame.
#include <algorithm>

#include "platform/anim/AnimInternal.h"
#include "platform/core/GameObject.h"

namespace engine::anim {
namespace {
// Guards against graphs that would spin within one update: a cycle of empty states through
// `next`, or a very short looping clip on a long frame (the rest of that frame is dropped).
constexpr int kMaxStateHops = 16;
constexpr int kMaxLoopsPerUpdate = 1000;
}  // namespace

void Animator::Advance(float seconds) {
    if (current_ < 0 || !IsRunning()) return;
    const std::shared_ptr<Component> keepAlive = shared_from_this();  // events may destroy us
    TakeTriggeredTransition();

    double budget = seconds > 0 ? seconds : 0;  // frame seconds still to play
    int hops = 0;
    int loops = 0;
    while (budget > 0) {
        const AnimatorState& state = controller_.states[static_cast<std::size_t>(current_)];
        const double rate = static_cast<double>(speed_) * state.speed;  // clip s per frame s
        if (rate <= 0) break;
        const std::shared_ptr<const Clip> clip = state.clip;  // an event may replace the graph
        const double length = clip ? clip->length : 0;
        const double end = std::min(time_ + budget * rate, length);

        bool replan = false;  // an event changed the speed: play the rest at the new rate
        if (clip) {
            while (nextEvent_ < clip->events.size() && clip->events[nextEvent_].time <= end) {
                const ClipEvent& event = clip->events[nextEvent_++];
                const double at = std::max(time_, static_cast<double>(event.time));
                budget = std::max(0.0, budget - (at - time_) / rate);
                if (at != time_) dirty_ = true;
                time_ = at;
                const unsigned serial = serial_;
                const float speedBefore = speed_;
                FireEvent(event.function);
                if (IsDestroyed() || !IsRunning()) return;  // no pose once disabled
                if (serial != serial_) {
                    budget = 0;  // Play or a new graph: it starts from its start next update
                    replan = true;
                    break;
                }
                if (speed_ != speedBefore) {
                    replan = true;
                    break;
                }
            }
        }
        if (replan) continue;

        if (end < length) {  // the frame ends inside the clip
            time_ = end;
            dirty_ = true;
            break;
        }
        budget = std::max(0.0, budget - (length - time_) / rate);
        if (time_ != length) dirty_ = true;
        time_ = length;
        if (clip && clip->loop && length > 0) {
            if (++loops > kMaxLoopsPerUpdate) break;
            ++loops_;
            time_ = 0;
            nextEvent_ = 0;
            continue;
        }
        const int next = next_[static_cast<std::size_t>(current_)];
        if (next < 0 || ++hops > kMaxStateHops) break;  // holds the last frame
        // The ending state's last frame is shown before the next state takes over: curves
        // the next state does not animate keep it.
        const unsigned serial = serial_;
        if (dirty_) ApplyPose();
        if (IsDestroyed() || !IsRunning() || serial != serial_) return;
        EnterState(next);
    }
    if (dirty_) ApplyPose();
}

void Animator::FireEvent(const std::string& function) {
    if (DispatchEvent(gameObject(), function) == 0 && !IsDestroyed())
        WarnOnce("event:" + function,
                 "no component on the object receives event '" + function + "'");
}

}  // namespace engine::anim
