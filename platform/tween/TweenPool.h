#pragma once
// Internal: the pooled tween records behind TweenManager and how they step.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/tween/Tween.h"

namespace engine::tween {

enum class TweenKind : std::uint8_t { To, Punch, Sequence };

// One tween or sequence. Slots are reused; generation 0 marks a slot that is not live.
struct TweenRecord {
    std::uint32_t generation = 0;
    std::uint64_t bornIn = 0;  // Update serial current at creation; steps from the next one on
    TweenKind kind = TweenKind::To;
    Ease ease = Ease::OutQuad;
    bool started = false;
    bool hasTarget = false;
    int loops = 1;  // negative: endless
    int vibrato = 1;
    float elasticity = 0.0f;
    float duration = 0.0f;
    float delay = 0.0f;
    double wait = 0.0;     // seconds left before the start: sequence offset + delay
    double elapsed = 0.0;  // seconds played since the start
    glm::vec4 start{0.0f};
    glm::vec4 end{0.0f};  // the end value of To, the punch of Punch
    detail::ValueGetter get;
    detail::ValueSetter set;
    std::function<void()> onComplete;
    std::weak_ptr<const void> target;
    // The sequence this tween belongs to (parentGeneration 0: none).
    std::uint32_t parent = 0;
    std::uint32_t parentGeneration = 0;
    // Sequence bookkeeping.
    int liveTweens = 0;
    double insertAt = 0.0;  // where Join places the next tween
    double length = 0.0;    // where Append places the next tween
};

struct TweenManager::Pool {
    // A deque keeps references to records valid while callbacks add records.
    std::deque<TweenRecord> records;
    std::vector<std::uint32_t> freeSlots;
    // Slots that ended while a pass was running; their callables may still be executing, so
    // they are cleared and recycled only when the outermost pass returns. Both vectors keep
    // room for every slot, so ending a tween never allocates.
    std::vector<std::uint32_t> retired;
    std::uint32_t nextGeneration = 1;
    std::uint64_t serial = 0;
    int depth = 0;  // nesting of passes that call user code

    /// Free records up to `count` in all, made ahead so that the first tweens of a scene
    /// (a gate's pulse, a panel's fade) find one waiting.
    void Prepare(std::size_t count);
    std::uint32_t Acquire();
    TweenRecord* Live(std::uint32_t index, std::uint32_t generation);
    void Update(double dt);
    void Kill(std::uint32_t index, std::uint32_t generation, bool complete);
    void KillAll();
    void KillTarget(const std::weak_ptr<const void>& target);
    void Add(std::uint32_t sequence, std::uint32_t sequenceGeneration, std::uint32_t tween,
             std::uint32_t tweenGeneration, bool append);
    std::size_t ActiveCount() const;
    void Reset();

  private:
    struct Pass;
    void Step(std::uint32_t index, double dt);
    void Complete(std::uint32_t index);
    void Retire(std::uint32_t index);
    void Recycle();
};

}  // namespace engine::tween
