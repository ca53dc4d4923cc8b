#include "platform/tween/TweenPool.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

namespace engine::tween {
namespace {

// Frame times are floats that rarely sum to a duration exactly (0.3 + 0.7 < 1 in float); a
// tween within 10 microseconds of its end finishes now rather than one frame late.
constexpr double kTimeEpsilon = 1e-5;

bool TargetGone(const TweenRecord& r) {
    // expired() alone is also true for a record that never had a target.
    return r.hasTarget && r.target.expired();
}

bool SameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// Seconds a tween plays after its delay, all repetitions included.
double PlayLength(const TweenRecord& r) {
    // Tested before loops, so an endless tween of zero duration finishes at once. Step then counts
    // it as done and never divides by the duration.
    if (r.duration <= 0.0f) return 0.0;
    if (r.loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(r.duration) * r.loops;
}

glm::vec4 FinalValue(const TweenRecord& r) {
    return r.kind == TweenKind::Punch ? r.start : r.end;
}

glm::vec4 ValueAt(const TweenRecord& r, float progress) {
    const float eased = Evaluate(r.ease, progress);
    if (r.kind == TweenKind::Punch)
        return r.start + r.end * PunchCurve(eased, r.vibrato, r.elasticity);
    return glm::mix(r.start, r.end, eased);
}

}  // namespace

// Marks a stretch of work that may call user code; ended slots are recycled when the
// outermost one closes.
struct TweenManager::Pool::Pass {
    explicit Pass(Pool& pool) : pool(pool) { ++pool.depth; }
    ~Pass() {
        if (--pool.depth == 0) pool.Recycle();
    }
    Pool& pool;
};

void TweenManager::Pool::Prepare(std::size_t count) {
    if (records.size() >= count) return;
    freeSlots.reserve(2 * count);
    retired.reserve(2 * count);
    // Handed out lowest first, as records appended one by one would be.
    for (std::size_t i = count; i-- > records.size();)
        freeSlots.push_back(static_cast<std::uint32_t>(i));
    records.resize(count);
}

std::uint32_t TweenManager::Pool::Acquire() {
    std::uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records.size());
        records.emplace_back();
        const std::size_t slots = records.size();
        // Growing happens here so that the push_back calls in Retire and Recycle need no memory;
        // Recycle runs inside a destructor, where a throw would end the program.
        if (freeSlots.capacity() < slots) freeSlots.reserve(slots * 2);
        if (retired.capacity() < slots) retired.reserve(slots * 2);
    }
    TweenRecord& r = records[index];
    r = TweenRecord{};
    r.generation = nextGeneration++;
    // 0 marks a slot that is not live, so the counter skips it when it wraps.
    if (nextGeneration == 0) nextGeneration = 1;
    r.bornIn = serial;
    return index;
}

TweenRecord* TweenManager::Pool::Live(std::uint32_t index, std::uint32_t generation) {
    // A retired record has generation 0 and would match a zero argument; Retire relies on null
    // here for tweens without a parent.
    if (generation == 0 || index >= records.size()) return nullptr;
    TweenRecord& r = records[index];
    return r.generation == generation ? &r : nullptr;
}

void TweenManager::Pool::Update(double dt) {
    // Written as a negation so that NaN is rejected too.
    if (!(dt > 0.0)) return;
    Pass pass(*this);
    ++serial;
    // Records added during the pass have bornIn == serial and wait for the next Update.
    for (std::uint32_t i = 0; i < records.size(); ++i) {
        const TweenRecord& r = records[i];
        if (r.generation != 0 && r.bornIn != serial && r.kind != TweenKind::Sequence) Step(i, dt);
    }
    // Sequences after the tweens, so one whose last tween ended this Update completes now.
    for (std::uint32_t i = 0; i < records.size(); ++i) {
        const TweenRecord& r = records[i];
        if (r.generation != 0 && r.bornIn != serial && r.kind == TweenKind::Sequence &&
            r.liveTweens == 0)
            Complete(i);
    }
}

void TweenManager::Pool::Step(std::uint32_t index, double dt) {
    TweenRecord& r = records[index];
    const std::uint32_t generation = r.generation;
    if (TargetGone(r)) return Retire(index);

    if (!r.started) {
        if (r.wait > dt + kTimeEpsilon) {
            r.wait -= dt;
            return;
        }
        // With 0.02 s left to wait and a 0.05 s frame, 0.03 s are played. The clamp covers a wait
        // that exceeds dt by less than the epsilon.
        dt = std::max(0.0, dt - r.wait);  // the rest of the frame already plays
        r.wait = 0.0;
        const glm::vec4 start = r.get();
        if (r.generation != generation) return;  // the getter killed it
        r.start = start;
        r.started = true;
    }

    r.elapsed += dt;
    // For a 1 s tween with 3 loops, elapsed 2.25 gives progress 0.25. At 3.0 fmod would give 0 and
    // jump back to the start, so a finished tween writes FinalValue instead.
    const bool done = r.elapsed >= PlayLength(r) - kTimeEpsilon;
    const glm::vec4 value =
        done
            ? FinalValue(r)
            : ValueAt(r, static_cast<float>(std::fmod(r.elapsed, double{r.duration}) / r.duration));
    r.set(value);
    if (done && r.generation == generation) Complete(index);
}

void TweenManager::Pool::Complete(std::uint32_t index) {
    TweenRecord& r = records[index];
    // The callback is moved out and runs last, so it already sees the tween as ended and its
    // sequence's count lowered.
    std::function<void()> fn = std::move(r.onComplete);
    r.onComplete = nullptr;
    Retire(index);
    if (fn) fn();
}

void TweenManager::Pool::Retire(std::uint32_t index) {
    TweenRecord& r = records[index];
    // The sequence may have ended first; the generation check then yields null and no count is
    // touched.
    if (TweenRecord* sequence = Live(r.parent, r.parentGeneration)) --sequence->liveTweens;
    r.generation = 0;
    retired.push_back(index);  // every caller holds a Pass, which recycles it
}

void TweenManager::Pool::Recycle() {
    // Clearing a callable runs its captures' destructors, which may end more tweens.
    ++depth;
    while (!retired.empty()) {
        const std::uint32_t index = retired.back();
        retired.pop_back();
        TweenRecord& r = records[index];
        r.get = nullptr;
        r.set = nullptr;
        r.onComplete = nullptr;
        r.target.reset();
        // Freed only after clearing: a capture's destructor may create a tween, which must not
        // receive a slot still being emptied.
        freeSlots.push_back(index);
    }
    --depth;
}

void TweenManager::Pool::Kill(std::uint32_t index, std::uint32_t generation, bool complete) {
    TweenRecord* found = Live(index, generation);
    if (!found) return;
    Pass pass(*this);
    TweenRecord& r = *found;

    // The sequence's tweens are ended first, with the same complete flag, and then the sequence
    // itself.
    if (r.kind == TweenKind::Sequence) {
        for (std::uint32_t i = 0; i < records.size(); ++i) {
            const TweenRecord& t = records[i];
            if (t.generation != 0 && t.parent == index && t.parentGeneration == generation)
                Kill(i, t.generation, complete);
        }
        if (r.generation != generation) return;  // a completion killed the sequence
        return complete ? Complete(index) : Retire(index);
    }

    if (!complete || TargetGone(r)) return Retire(index);
    // A tween that has not started still needs its start value, since a punch ends there.
    if (!r.started) {
        const glm::vec4 start = r.get();
        if (r.generation != generation) return;
        r.start = start;
        r.started = true;
    }
    r.set(FinalValue(r));
    if (r.generation == generation) Complete(index);
}

void TweenManager::Pool::KillAll() {
    Pass pass(*this);
    for (std::uint32_t i = 0; i < records.size(); ++i)
        if (records[i].generation != 0) Retire(i);
}

void TweenManager::Pool::KillTarget(const std::weak_ptr<const void>& target) {
    Pass pass(*this);
    for (std::uint32_t i = 0; i < records.size(); ++i) {
        const TweenRecord& r = records[i];
        // SetTarget skips sequences, so they are not matched here; one that loses its last tween
        // this way still completes in Update.
        if (r.generation != 0 && r.hasTarget && SameOwner(r.target, target)) Retire(i);
    }
}

void TweenManager::Pool::Add(std::uint32_t sequence, std::uint32_t sequenceGeneration,
                             std::uint32_t tween, std::uint32_t tweenGeneration, bool append) {
    TweenRecord* s = Live(sequence, sequenceGeneration);
    TweenRecord* t = Live(tween, tweenGeneration);
    if (!s || !t || s->kind != TweenKind::Sequence || t->kind == TweenKind::Sequence ||
        t->parentGeneration != 0)
        return;
    // Append A (1 s), Join B (2 s), Append C: A and B start at 0, length becomes 2, and C starts
    // at 2. A later Join would also start at 2, since insertAt follows the last placement.
    const double at = append ? s->length : s->insertAt;
    s->insertAt = at;
    if (!t->started) t->wait += at;
    s->length = std::max(s->length, at + t->delay + PlayLength(*t));
    t->parent = sequence;
    t->parentGeneration = sequenceGeneration;
    ++s->liveTweens;
}

std::size_t TweenManager::Pool::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(records.begin(), records.end(),
                                                  [](const auto& r) { return r.generation != 0; }));
}

void TweenManager::Pool::Reset() {
    KillAll();
    if (depth > 0) return;  // records are still in use by the running pass
    // nextGeneration is not reset, so handles from before cannot match records created later.
    records.clear();
    freeSlots = {};
    retired = {};
}

}  // namespace engine::tween
