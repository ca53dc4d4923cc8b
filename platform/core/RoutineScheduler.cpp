/*
 * Drives coroutines from one list of entries. Start takes over a routine's frame, lends it the
 * clock and runs it to its first wait; each awaiter then stamps its wait through BeginWait, and
 * Step compares those stamps with the current time to pick what to resume. Stopping only sets a
 * mark, so a routine may stop itself or others while it runs; the frames are destroyed later, in
 * Purge.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Error.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace engine {

namespace detail {
// Runs after the awaiter has replaced the whole wait. Real-time waits are stamped from the real
// clock and the others from game time, the same clocks Step subtracts from.
void BeginWait(Routine::promise_type& p) {
    if (!p.clock) return;
    RoutineWait& w = p.wait;
    w.startFrame = p.clock->frameCount;
    w.startTime = w.kind == RoutineWait::Kind::RealSeconds ? p.clock->realTime : p.clock->time;
}
}  // namespace detail

namespace {
// Rethrows the stored exception to sort it by type: a FatalError goes on to the caller of Start or
// Step, other std::exceptions are only logged. The stored copy is cleared first, so it is reported
// once.
void ReportError(Routine::Handle h) {
    if (!h.promise().error) return;
    auto error = h.promise().error;
    h.promise().error = nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const FatalError&) {
        throw;
    } catch (const std::exception& ex) {
        log::Error(std::string("Exception in a routine: ") + ex.what());
    }
}
}  // namespace

// Room for the routines a scene runs at once (a level's spouts, its screens' pulses): the
// first frame, where they all start, does not grow the list.
constexpr std::size_t kRoutinesAhead = 64;

RoutineScheduler::RoutineScheduler(const FrameTime& clock) : clock_(clock) {
    routines_.reserve(kRoutinesAhead);
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
    Purge();
}

RoutineHandle RoutineScheduler::Start(const Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    const std::uint64_t id = nextId_++;
    Routine::Handle h = routine.Release();
    h.promise().clock = &clock_;
    routines_.push_back(Entry{id, owner, h, false});
    h.resume();  // runs up to the first wait
    if (h.done()) {
        // Looked up again by id, because the routine may have started others during resume and so
        // moved the entries.
        auto it = std::find_if(routines_.begin(), routines_.end(),
                               [id](const Entry& r) { return r.id == id; });
        // Marked before ReportError, which may throw, so that a later Purge still frees the frame.
        it->stopped = true;
        ReportError(h);
    }
    return RoutineHandle{id};
}

void RoutineScheduler::Purge() {
    auto it = std::remove_if(routines_.begin(), routines_.end(), [](Entry& r) {
        if (!r.stopped) return false;
        r.h.destroy();
        return true;
    });
    routines_.erase(it, routines_.end());
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& r : routines_) {
        if (r.id == handle.id && !r.stopped) {
            r.stopped = true;
            return;
        }
    }
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto& r : routines_)
        if (r.owner == owner) r.stopped = true;
}

void RoutineScheduler::StopAll() {
    for (auto& r : routines_) r.stopped = true;
}

std::size_t RoutineScheduler::Count() const {
    std::size_t n = 0;
    for (auto& r : routines_) n += r.stopped ? 0 : 1;
    return n;
}

void RoutineScheduler::Step(const FrameTime& time) {
    const std::int64_t frame = time.frameCount;
    // Fixed before the loop: routines started during this pass are left for the next one. Access
    // goes by index because a resumed routine may grow the vector.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        if (routines_[i].stopped) continue;
        Routine::Handle h = routines_[i].h;
        RoutineWait& w = h.promise().wait;
        if (w.startFrame >= frame) continue;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::NextFrame:
                ready = true;
                break;
            case RoutineWait::Kind::GameSeconds:
                // A 1 second wait begun at time 2 is over at about time 3; the epsilon absorbs
                // rounding.
                ready = time.time - w.startTime + kTimeEpsilon >= w.seconds;
                break;
            case RoutineWait::Kind::RealSeconds:
                ready = time.realTime - w.startTime + kTimeEpsilon >= w.seconds;
                break;
            case RoutineWait::Kind::Until: {
                try {
                    // An empty condition counts as met; one that throws a std::exception ends its
                    // routine.
                    ready = !w.until || w.until();
                } catch (const std::exception& ex) {
                    log::Error(std::string("Exception in a routine's condition: ") + ex.what());
                    routines_[i].stopped = true;
                }
                break;
            }
        }
        if (!ready || routines_[i].stopped) continue;
        h.resume();
        if (h.done()) {
            routines_[i].stopped = true;
            ReportError(h);
        }
    }
    Purge();
}

}  // namespace engine
