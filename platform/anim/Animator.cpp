// Animator: the state graph, triggers, Play and the queries. Playback is in Playback.cpp,
// the pose in Pose.cpp.
#include <algorithm>

#include "platform/anim/AnimInternal.h"
#include "platform/core/Engine.h"
#include "platform/core/Error.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace engine::anim {

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::SetController(AnimatorController controller) {
    // With a null owner the check skips whether the curves' children and components exist. It runs
    // before the assignment, so a rejected graph leaves the current one in place.
    if (auto issue = CheckController(controller, nullptr))
        throw FatalError("Animator on '" + gameObject().name() + "': field '" + issue->field +
                         "': " + issue->message);
    controller_ = std::move(controller);
    ApplyController();
}

int Animator::StateIndex(const std::string& name) const {
    for (std::size_t i = 0; i < controller_.states.size(); ++i)
        if (controller_.states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Turns the names in controller_ into indexes so that playback compares no strings, then restarts
// at the default state. It has to run after any change to controller_, since transitions_, next_
// and warnOffset_ are parallel to its states.
void Animator::ApplyController() {
    const auto& states = controller_.states;
    triggers_.clear();
    // Numbers trigger names by first appearance: Go, Stop, Go gives 0, 1, 0. The numbers also
    // index pending_.
    auto triggerIndex = [&](const std::string& name) {
        auto it = std::find(triggers_.begin(), triggers_.end(), name);
        if (it != triggers_.end()) return static_cast<int>(it - triggers_.begin());
        triggers_.push_back(name);
        return static_cast<int>(triggers_.size()) - 1;
    };
    auto resolve = [&](const std::vector<Transition>& list) {
        std::vector<detail::ResolvedTransition> out;
        for (const Transition& t : list) out.push_back({triggerIndex(t.trigger), StateIndex(t.to)});
        return out;
    };
    transitions_.clear();
    next_.clear();
    warnOffset_.clear();
    std::size_t curves = 0;
    std::size_t mostCurves = 0;
    for (const AnimatorState& s : states) {
        transitions_.push_back(resolve(s.transitions));
        next_.push_back(s.next.empty() ? -1 : StateIndex(s.next));
        // Running total of curves before this state, giving it its own range in warned_. States
        // with 3, 0 and 2 curves get offsets 0, 3 and 3, and warned_ holds 5 flags.
        warnOffset_.push_back(curves);
        const std::size_t n = s.clip ? s.clip->curves.size() : 0;
        curves += n;
        mostCurves = std::max(mostCurves, n);
    }
    anyState_ = resolve(controller_.anyState);
    pending_.assign(triggers_.size(), 0);
    anyPending_ = false;
    warned_.assign(curves, 0);
    warnedNames_.clear();
    bindings_.clear();
    bindings_.reserve(mostCurves);  // state entries never allocate
    // Raised here as well as in EnterState, so that Advance notices a replaced graph even when the
    // new one has no states.
    ++serial_;
    current_ = -1;
    if (states.empty()) return;
    const int first = controller_.defaultState.empty() ? 0 : StateIndex(controller_.defaultState);
    EnterState(first < 0 ? 0 : first);
}

void Animator::EnterState(int index) {
    current_ = index;
    time_ = 0;
    loops_ = 0;
    nextEvent_ = 0;
    // Advance compares this number before and after calling out to events, so re-entering the same
    // state still counts as a change.
    ++serial_;
    dirty_ = true;
    bindingsStale_ = true;
}

void Animator::SetTrigger(const std::string& name) {
    for (std::size_t i = 0; i < triggers_.size(); ++i) {
        if (triggers_[i] == name) {
            // A flag, not a count: setting a trigger twice before the next update acts once.
            pending_[i] = 1;
            anyPending_ = true;
            return;
        }
    }
    WarnOnce("trigger:" + name, "no transition uses trigger '" + name + "'");
}

void Animator::ResetTrigger(const std::string& name) {
    // anyPending_ may stay set with nothing pending; the next update then scans, finds no match
    // and clears it.
    for (std::size_t i = 0; i < triggers_.size(); ++i)
        if (triggers_[i] == name) pending_[i] = 0;
}

void Animator::TakeTriggeredTransition() {
    if (!anyPending_) return;
    int to = -1;
    // The current state's own transitions win over the any-state ones, and within a list the
    // earlier entry wins, whatever order the triggers were set in. Needs a valid current_, which
    // Advance checks first.
    for (const auto* list : {&transitions_[static_cast<std::size_t>(current_)], &anyState_}) {
        for (const detail::ResolvedTransition& t : *list) {
            if (pending_[static_cast<std::size_t>(t.trigger)]) {
                to = t.to;
                break;
            }
        }
        if (to >= 0) break;
    }
    // Triggers live for one update, taken or not.
    std::fill(pending_.begin(), pending_.end(), 0);
    anyPending_ = false;
    if (to >= 0) EnterState(to);
}

void Animator::Play(const std::string& name) {
    const int index = StateIndex(name);
    if (index < 0) {
        WarnOnce("state:" + name, "no state named '" + name + "' to play");
        return;
    }
    // Playing the current state restarts it. Pending triggers are kept, so one may still move on
    // from this state at the next update.
    EnterState(index);
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    return current_ < 0 ? none : controller_.states[static_cast<std::size_t>(current_)].name;
}

float Animator::NormalizedTime() const {
    if (current_ < 0) return 0;
    const auto& clip = controller_.states[static_cast<std::size_t>(current_)].clip;
    const double length = clip ? clip->length : 0;
    // A state without a clip, or with one of zero length, counts as finished; this also avoids
    // dividing by zero.
    if (length <= 0) return 1;
    // Completed loops are the whole part: length 2, 3 loops and time 0.5 give 3.25.
    return static_cast<float>((loops_ * length + time_) / length);
}

void Animator::WarnOnce(const std::string& key, const std::string& message) {
    // Callers prefix the key with its kind, so a trigger and a state of the same name warn
    // separately. ApplyController empties the list, so a new graph can warn again.
    if (std::find(warnedNames_.begin(), warnedNames_.end(), key) != warnedNames_.end()) return;
    warnedNames_.push_back(key);
    log::Warning("Animator on '" + gameObject().name() + "': " + message);
}

void Animator::Enabled() {
    system_ = &AnimationSystem::Of(engine());
    system_->Add(this);
}

void Animator::Disabled() {
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

}  // namespace engine::anim
