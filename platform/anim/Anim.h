#pragma once
// Animation: clips of keyed properties and timed events, played by an Animator component
// through a small state graph, advanced once a frame by AnimationSystem (after routines and
// tweens, before AfterUpdate).
//
// A clip animates floats of the animator's object and of its children, addressed by a path
// of child names ("" is the object itself, "Panel/Icon" a grandchild). Built in:
// "position.x|y|z", "scale.x|y|z", "rotation.x|y|z" (local; Euler degrees) and "active"
// (stepped). Other modules add properties of their own components with RegisterAnimProperty
// ("Image.color.a") and event receivers with RegisterAnimEvent, so this module knows none of
// them.
//
// States play one clip each. A state leaves on a trigger (its own transitions first, then the
// any-state list) or, when its clip does not loop, through `next` at the clip's end. Triggers
// are looked at on the animator's next update only: one that no transition takes there is
// dropped, so a trigger set twice never replays a transition later. Transitions are instant.
//
// Events fire once each time playback passes their time, also when one frame jumps over
// several (and once per loop). An event may destroy the object, disable the animator, Play
// another state or change the speed: a speed of 0 holds the pose exactly at the event.
//
// Faults: a scene file with a bad clip, an unknown property or a path to a child that does not
// exist fails to load with one line naming file, object and field. If the hierarchy changes
// later so that a child or component is gone, that curve is skipped with one warning.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Fwd.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/System.h"

namespace engine::anim {

// ---- Clips -----------------------------------------------------------------------------------

enum class Interpolation : std::uint8_t {
    Linear,  ///< straight lines between keys
    Step,    ///< holds each key's value until the next key (always used for stepped properties)
    Smooth,  ///< cubic, flat at the first and last key, never overshooting between two keys
};

struct Key {
    float time = 0;  ///< seconds from the clip's start
    float value = 0;
};

/// One animated float: a property of the object at `path` below the animator's object.
struct Curve {
    std::string path{};      ///< child names joined by '/'; "" = the animator's own object
    std::string property{};  ///< "position.x", "active", "Image.color.a", ...
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Key> keys{};  ///< at least one, in time order
};

/// Calls the operation registered as `function` on the animator's object at `time` seconds.
struct ClipEvent {
    float time = 0;
    std::string function{};
};

struct Clip {
    float length = 0;  ///< seconds
    bool loop = false;
    std::vector<Curve> curves{};
    std::vector<ClipEvent> events{};  ///< in time order, each within 0..length
};

/// Value of `curve` at `time` seconds with `mode`; before the first key the first value,
/// after the last key the last value.
float EvaluateCurve(const Curve& curve, Interpolation mode, float time);
/// Value of `curve` at `time` seconds with the curve's own interpolation.
inline float EvaluateCurve(const Curve& curve, float time) {
    return EvaluateCurve(curve, curve.interpolation, time);
}

/// The clip in the JSON file at `path` under the assets root (e.g. "animations/Fade.json"),
/// read once and shared while in use. Throws assets::AssetError naming the file and field.
[[nodiscard]] std::shared_ptr<const Clip> LoadClip(const std::string& path);

// ---- State graph -----------------------------------------------------------------------------

struct Transition {
    std::string trigger{};  ///< taken when this trigger is set
    std::string to{};       ///< name of the state entered
};

struct AnimatorState {
    std::string name{};
    std::shared_ptr<const Clip> clip{};  ///< null: an empty state that lasts 0 s
    std::string clipFile{};              ///< the file the clip came from; "" when inline
    float speed = 1;                     ///< multiplies the animator's speed (>= 0)
    std::string next{};  ///< entered when a non-looping clip ends; "" holds the last frame
    std::vector<Transition> transitions{};
};

struct AnimatorController {
    std::vector<AnimatorState> states{};
    std::vector<Transition> anyState{};  ///< transitions from every state, after the state's own
    std::string defaultState{};          ///< entered first; "" = the first state
};

// ---- Animator --------------------------------------------------------------------------------

enum class AnimatorUpdateMode : std::uint8_t {
    Normal,        ///< game time: time scale 0 holds the animation
    UnscaledTime,  ///< real frame time (clamped like game time), for overlays during pauses
};

namespace detail {
struct CurveBinding;
struct ResolvedTransition {
    int trigger;  // index in the animator's trigger table
    int to;       // state index
};
}  // namespace detail

class AnimationSystem;

/// The animation controller component: plays one state of its controller at a time.
class Animator : public Component {
  public:
    Animator();
    ~Animator() override;

    /// Replaces the state graph and enters its default state at time 0. Throws FatalError
    /// naming the first fault (bad clip, unknown state, property or event name). Child paths
    /// are looked up when a state is entered (children may be added after this call).
    void SetController(AnimatorController controller);
    /// The state graph being played.
    const AnimatorController& controller() const { return controller_; }

    /// Asks for the transition on `name` from the current state (or from any state) at the
    /// next update; a trigger no transition uses is reported once as a warning.
    void SetTrigger(const std::string& name);
    /// Withdraws a trigger that was set and not yet looked at.
    void ResetTrigger(const std::string& name);
    /// Enters state `name` now at time 0; the next update plays on from there. Unknown
    /// names give a warning and change nothing.
    void Play(const std::string& name);

    /// Playback speed: 1 normal, 0 frozen where it stands; negative counts as 0.
    float speed() const { return speed_; }
    /// Sets the playback speed; read at every update, also inside events.
    void SetSpeed(float speed) { speed_ = speed > 0 ? speed : 0; }
    /// Which frame time drives playback (game time by default).
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    /// Name of the state playing; "" without a controller.
    const std::string& CurrentStateName() const;
    /// True while state `name` plays.
    bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
    /// True when the controller has a state `name`.
    bool HasState(const std::string& name) const { return StateIndex(name) >= 0; }
    /// Seconds into the current loop of the current state's clip.
    float StateTime() const { return static_cast<float>(time_); }
    /// Progress through the current state: 0.5 halfway, 1 at the end; a looping clip also
    /// counts its finished loops (1.25 = a quarter into the second loop). 1 for empty clips.
    float NormalizedTime() const;

    /// Plays `seconds` of frame time (times speed and the state's speed): takes a triggered
    /// transition, fires the events passed, follows `next`, then applies the pose. Does
    /// nothing while disabled. AnimationSystem calls it once a frame.
    void Advance(float seconds);

    /// Joins the engine's AnimationSystem (adding it when missing) / leaves it.
    void Enabled() override;
    void Disabled() override;

  private:
    friend struct AnimatorAccess;
    friend class AnimationSystem;

    int StateIndex(const std::string& name) const;
    void ApplyController();
    void EnterState(int index);
    void TakeTriggeredTransition();
    void FireEvent(const std::string& function);
    void WarnOnce(const std::string& key, const std::string& message);
    void ResolveBindings();
    void ApplyPose();

    AnimatorController controller_;
    float speed_ = 1;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;

    // Playback.
    int current_ = -1;
    double time_ = 0;            // seconds into the current loop
    int loops_ = 0;              // finished loops of the current state
    std::size_t nextEvent_ = 0;  // first event of the clip not fired in this loop
    unsigned serial_ = 0;        // bumps on every state entry (events detect a Play)
    bool dirty_ = false;         // the pose must be applied
    bool bindingsStale_ = true;

    // Resolved from the controller by ApplyController.
    std::vector<std::string> triggers_;
    std::vector<char> pending_;
    bool anyPending_ = false;
    std::vector<std::vector<detail::ResolvedTransition>> transitions_;
    std::vector<detail::ResolvedTransition> anyState_;
    std::vector<int> next_;
    std::vector<detail::CurveBinding> bindings_;  // of the current state
    std::vector<std::size_t> warnOffset_;         // first curve flag of each state
    std::vector<char> warned_;                    // one flag a curve: its miss was reported
    std::vector<std::string> warnedNames_;        // triggers and events reported
    AnimationSystem* system_ = nullptr;           // while enabled

    std::size_t systemSlot_ = static_cast<std::size_t>(-1);
};

/// Advances every enabled Animator once a frame; anim::Install adds it.
class AnimationSystem : public System {
  public:
    AnimationSystem() { order = 10; }  // after TweenSystem (0)
    /// Advances each animator by the frame's game time, or its unscaled time by mode.
    void AfterRoutines(Engine& engine) override;
    /// The engine's animation system; throws when anim::Install was not called.
    static AnimationSystem& Of(Engine& engine);
    /// Animators being advanced (enabled, on active objects).
    std::size_t AnimatorCount() const { return count_; }

  private:
    friend class Animator;
    void Add(Animator* a);
    void Remove(Animator* a);
    void Compact();

    std::vector<Animator*> animators_;  // holes (null) while iterating
    std::size_t count_ = 0;
    bool iterating_ = false;
    bool holes_ = false;
};

// ---- Registries: properties and events of other modules' components -------------------------

namespace detail {
void AddProperty(const std::string& name, bool stepped, std::function<Component*(GameObject&)> find,
                 std::function<float(Component&)> get, std::function<void(Component&, float)> set);
void AddEventReceiver(const std::string& name, std::type_index type,
                      std::function<bool(Component&)> callIfType);
}  // namespace detail

/// Makes float property `name` of component type T animatable (e.g. "Image.color.a");
/// a stepped property is never interpolated (for bools: 0 false, 1 true). Re-registering a
/// name replaces it.
template <class T>
void RegisterAnimProperty(const std::string& name, std::function<float(const T&)> get,
                          std::function<void(T&, float)> set, bool stepped = false) {
    detail::AddProperty(
        name, stepped, [](GameObject& o) -> Component* { return o.GetComponent<T>(); },
        [get](Component& c) { return get(static_cast<const T&>(c)); },
        [set](Component& c, float v) { set(static_cast<T&>(c), v); });
}

/// Registers the four channels of a colour of T as "<name>.r", "<name>.g", "<name>.b" and
/// "<name>.a" (each 0..1).
template <class T>
void RegisterAnimColor(const std::string& name, std::function<Color(const T&)> get,
                       std::function<void(T&, const Color&)> set) {
    static constexpr const char* kChannels[] = {".r", ".g", ".b", ".a"};
    for (int k = 0; k < 4; ++k) {
        RegisterAnimProperty<T>(
            name + kChannels[k], [get, k](const T& t) { return get(t)[k]; },
            [get, set, k](T& t, float v) {
                Color c = get(t);
                c[k] = v;
                set(t, c);
            });
    }
}

/// Makes clip events named `name` call `fn` on every component of type T (or derived) on the
/// animator's object.
template <class T>
void RegisterAnimEvent(const std::string& name, void (T::*fn)()) {
    detail::AddEventReceiver(name, typeid(T), [fn](Component& c) {
        T* t = dynamic_cast<T*>(&c);
        if (t) (t->*fn)();
        return t != nullptr;
    });
}

/// True when a property of that name is built in or registered.
bool HasAnimProperty(const std::string& name);
/// True when some component type receives events of that name.
bool HasAnimEvent(const std::string& name);

/// Registers the Animator component and its authored fields with the asset registry:
///   {"type": "Animator", "speed": 1, "updateMode": "Normal", "defaultState": "Idle",
///    "states": [{"name": "Idle"},
///               {"name": "Fade", "clip": "animations/Fade.json", "next": "Idle"},
///               {"name": "Pop", "speed": 2, "clip": {"length": 0.5, "loop": false,
///                 "curves": [{"path": "Icon", "property": "scale.x",
///                             "interpolation": "smooth", "keys": [[0, 1], [0.5, 1.2]]}],
///                 "events": [{"time": 0.5, "function": "Popped"}]}}],
///    "anyState": [{"trigger": "Fade", "to": "Fade"}]}
/// A state's "transitions" list has the same form as "anyState". Keys of stepped
/// properties may be written true / false.
void RegisterAnimTypes();

/// Settings of the animation module (none yet).
struct AnimDef {};
/// Adds the AnimationSystem to the engine (once) and registers the Animator type.
AnimationSystem& Install(Engine& engine, const AnimDef& def = {});

}  // namespace engine::anim
