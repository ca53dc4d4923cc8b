#pragma once
// The routine scheduler: owns every running routine's frame and resumes the routines whose
// wait is over, once per frame after Update. Stopped and finished routines are freed
// between frames, never while one of them runs.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Routine.h"

namespace engine {

class Component;
struct FrameTime;

class RoutineScheduler {
  public:
    /// `clock` is the engine's time, which the routines' waits start from.
    explicit RoutineScheduler(const FrameTime& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Takes the routine and runs it at once up to its first wait; `owner` may be null.
    RoutineHandle Start(const Component* owner, Routine routine);
    /// Unknown, stopped and finished handles are ignored.
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component* owner);
    void StopAll();
    /// Routines that have neither finished nor been stopped.
    std::size_t Count() const;
    /// Resumes each routine whose wait is over (waits never end in the frame they began).
    void Step(const FrameTime& time);
    /// Frees the frames of finished and stopped routines.
    void Purge();

  private:
    struct Entry {
        std::uint64_t id;
        const Component* owner;
        Routine::Handle h;
        bool stopped;
    };
    const FrameTime& clock_;
    std::vector<Entry> routines_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
