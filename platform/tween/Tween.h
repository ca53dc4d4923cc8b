#pragma once
// Tweens: values that move over game time toward an end value, or punch out and settle back.
// A tween reads and writes its value through a getter and a setter, so it knows nothing of
// scene objects: an adapter ("scale of a transform", "fill of an image", "volume of a
// source") is a single call to To or Punch plus SetTarget with the object's liveness token.
//
// One TweenManager per engine, advanced once a frame with the scaled frame time; time scale 0
// holds every tween. Everything runs on the main thread. Callbacks (getters, setters,
// completions) may create and kill tweens, themselves included; a tween created during an
// Update first moves on the next one.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Fwd.h"
#include "platform/tween/InlineCallable.h"

namespace engine::tween {

// ---- Easing ----------------------------------------------------------------------------------

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,  ///< the default of To
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,     ///< overshoots past 1 near the end, then settles
    OutElastic,  ///< rings around 1 before settling
};

/// Eased progress at progress `t` (0..1, clamped): 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

// ---- Punch curve -----------------------------------------------------------------------------

/// Offset of a punch at progress `t` (0..1, clamped) as a fraction of the punch vector:
/// a punched value is start + punch * PunchCurve(t, vibrato, elasticity).
/// The time is cut into `vibrato` equal oscillations (at least 1). Each oscillation is a
/// half-sine swing out toward the punch, then a half-sine swing back past the start reaching
/// `elasticity` (0..1) times as far; the back swing takes elasticity / (1 + elasticity) of the
/// oscillation, so with elasticity 0 the whole oscillation swings outward. Oscillation k of N
/// reaches (N - k) / N of the punch. The curve is 0 at t = 0 and t = 1.
/// Vibrato 1, elasticity 0 is sin(pi * t): out to exactly the punch at t = 0.5 and back.
float PunchCurve(float t, int vibrato, float elasticity);

// ---- Handles ---------------------------------------------------------------------------------

enum class LoopType : std::uint8_t {
    Restart,  ///< each repetition starts over from the start value read at the first start
};

class TweenManager;
struct TweenRecord;

/// Refers to one tween (or sequence). A plain value, safe to keep after the tween ended: once
/// it ended or its slot was reused, setters and Kill do nothing and queries report it ended.
/// Options are meant to be set right after creation; each returns the handle for chaining.
class TweenHandle {
  public:
    TweenHandle() = default;

    /// Waits `seconds` of game time before starting (and reading the start value). Ignored once
    /// started or on a sequence.
    TweenHandle SetDelay(float seconds) const;
    /// Plays `count` times in all: 1 (the default) once, negative endless, 0 counts as 1.
    /// Ignored on a sequence.
    TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
    /// Shapes the progress of each repetition. Ignored on a sequence.
    TweenHandle SetEase(Ease ease) const;
    /// Ties the tween to an object's life: once `target` has expired the tween ends quietly at
    /// its next step, never calling its getter, setter or completion again. An empty pointer
    /// clears the target.
    TweenHandle SetTarget(std::weak_ptr<const void> target) const;
    /// Runs `fn` once when the tween ends by itself, after its final value is set, or by
    /// Kill(true); never when killed otherwise or ended by its target. Replaces an earlier one.
    TweenHandle OnComplete(std::function<void()> fn) const;

    /// Stops where it is; with `complete`, first jumps to the final value and runs the
    /// completion. Killing a sequence kills its tweens the same way.
    void Kill(bool complete = false) const;
    /// True until the tween completed, was killed or its target expired.
    bool IsActive() const;
    /// True while active and past its delay, i.e. moving its value.
    bool IsPlaying() const;
    /// Seconds of game time played since the start (delay excluded, repetitions included);
    /// 0 before the start and once ended.
    float Elapsed() const;

    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

  private:
    friend class TweenManager;
    friend class Sequence;
    TweenHandle(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}

    TweenManager* manager_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0: none

    // The live record; a sequence's only when `orSequence`.
    TweenRecord* Find(bool orSequence) const;
};

/// Tweens played as a group. Join runs a tween alongside the one added last; Append runs it
/// after everything added so far (a tween's length: its delay plus duration x loops). Add
/// tweens right after creating them: offsets count from when they are added, and a tween that
/// already started only counts for completion. The sequence completes once its last tween has
/// ended, however it ended, in that same Update after every tween stepped. An empty sequence
/// completes at the next Update that advances time.
class Sequence {
  public:
    Sequence() = default;

    /// Runs `tween` at the same time as the tween added last (from the start if none).
    Sequence Join(TweenHandle tween) const;
    /// Runs `tween` once everything added so far has played.
    Sequence Append(TweenHandle tween) const;
    /// Runs `fn` once when the sequence completes (see above) or by Kill(true).
    Sequence OnComplete(std::function<void()> fn) const;
    /// Stops the sequence and its tweens; with `complete` their completions run, then its own.
    void Kill(bool complete = false) const { handle_.Kill(complete); }
    /// True until the sequence completed or was killed.
    bool IsActive() const { return handle_.IsActive(); }
    /// The sequence as a plain handle, to keep in a handle field.
    TweenHandle Handle() const { return handle_; }

  private:
    friend class TweenManager;
    explicit Sequence(TweenHandle handle) : handle_(handle) {}
    TweenHandle handle_;
};

// ---- Manager ---------------------------------------------------------------------------------

/// Reads a tweened value.
template <class T>
using Getter = std::type_identity_t<std::function<T()>>;
/// Writes a tweened value.
template <class T>
using Setter = std::type_identity_t<std::function<void(T)>>;

namespace detail {
// Every tweened value travels as a glm::vec4 through these, kept in place: each holds a
// caller's getter or setter and the widening or narrowing around it.
inline constexpr std::size_t kAccessorSize = sizeof(std::function<void()>);
using ValueGetter = InlineCallable<glm::vec4(), kAccessorSize>;
using ValueSetter = InlineCallable<void(const glm::vec4&), kAccessorSize>;
}  // namespace detail

/// Owns and advances the tweens. Tween records are pooled: once the pool has grown, Update
/// allocates nothing.
class TweenManager {
  public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Moves a float or glm::vec2/3/4 from its start (read when the tween starts) to `end` over
    /// `duration` seconds, ease OutQuad; the last step sets exactly `end` (a duration of 0 sets
    /// it at the first step). Without a getter or setter nothing is created: the handle is dead.
    template <class T>
    TweenHandle To(Getter<T> get, Setter<T> set, T end, float duration);

    /// Punches a value by `punch` from its start and settles back exactly on the start after
    /// `duration` seconds; the offset follows PunchCurve(t, vibrato, elasticity). Linear time by
    /// default (the curve is already shaped; SetEase reshapes the time).
    template <class T>
    TweenHandle Punch(Getter<T> get, Setter<T> set, T punch, float duration, int vibrato,
                      float elasticity);

    /// A new, empty sequence.
    [[nodiscard]] Sequence CreateSequence();

    /// Advances every tween by `gameDt` seconds of game time; 0 or less holds them all. A tween
    /// within 10 microseconds of its end finishes in this step (frame times rarely sum exactly).
    void Update(float gameDt);
    /// Ends every tween and sequence quietly (no setter, no completion).
    void KillAll();
    /// Ends quietly every tween whose target is `target`.
    void KillTarget(const std::weak_ptr<const void>& target);
    /// Number of tweens and sequences still active.
    std::size_t ActiveCount() const;
    /// Ends everything quietly and releases the pool (for tests); old handles stay dead. From
    /// inside a callback it only ends everything.
    void Reset();

  private:
    friend class TweenHandle;
    friend class Sequence;
    struct Pool;

    using ValueGetter = detail::ValueGetter;
    using ValueSetter = detail::ValueSetter;
    TweenHandle Create(bool punch, ValueGetter get, ValueSetter set, glm::vec4 endOrPunch,
                       float duration, int vibrato, float elasticity);

    std::unique_ptr<Pool> pool_;
};

/// The engine's tween manager (made by tween::Install; it dies with the engine).
TweenManager& Tweens(Engine& engine);

// ---- Implementation of the templates ---------------------------------------------------------

namespace detail {
// Every tweened value travels as a glm::vec4; the unused components stay 0.
template <class T>
constexpr bool kTweenable = std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> ||
                            std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>;

template <class T>
glm::vec4 Widen(const T& v) {
    if constexpr (std::is_same_v<T, float>)
        return glm::vec4(v, 0.0f, 0.0f, 0.0f);
    else if constexpr (std::is_same_v<T, glm::vec2>)
        return glm::vec4(v, 0.0f, 0.0f);
    else if constexpr (std::is_same_v<T, glm::vec3>)
        return glm::vec4(v, 0.0f);
    else
        return v;
}

template <class T>
T Narrow(const glm::vec4& v) {
    if constexpr (std::is_same_v<T, float>)
        return v.x;
    else
        return T(v);
}
}  // namespace detail

template <class T>
TweenHandle TweenManager::To(Getter<T> get, Setter<T> set, T end, float duration) {
    static_assert(detail::kTweenable<T>, "tweens move float, glm::vec2, glm::vec3 or glm::vec4");
    if (!get || !set) return {};
    return Create(
        false, [g = std::move(get)] { return detail::Widen<T>(g()); },
        [s = std::move(set)](const glm::vec4& v) { s(detail::Narrow<T>(v)); },
        detail::Widen<T>(end), duration, 1, 0.0f);
}

template <class T>
TweenHandle TweenManager::Punch(Getter<T> get, Setter<T> set, T punch, float duration, int vibrato,
                                float elasticity) {
    static_assert(detail::kTweenable<T>, "tweens move float, glm::vec2, glm::vec3 or glm::vec4");
    if (!get || !set) return {};
    return Create(
        true, [g = std::move(get)] { return detail::Widen<T>(g()); },
        [s = std::move(set)](const glm::vec4& v) { s(detail::Narrow<T>(v)); },
        detail::Widen<T>(punch), duration, vibrato, elasticity);
}

}  // namespace engine::tween
