/*
 * Drives one frame by advancing the clock first, so that the later stages read the same FrameTime
 * by reference. Simulation is cut into fixed slices fed from an accumulator, which carries the
 * unused remainder into the next frame. Destroyed objects leave the engine's lists before the
 * systems render. The wait comes last and is measured against a deadline that also carries over
 * between frames.
 */
#include "platform/core/Frame.h"

#include <thread>

#include "platform/core/Component.h"
#include "platform/core/GameClock.h"
#include "platform/core/ObjectLifecycle.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SystemList.h"

namespace engine {

Frame::Frame(Parts parts, FrameConfig config)
    : parts_(parts), config_(config), deadline_(std::chrono::steady_clock::now()) {}

void Frame::Tick() {
    Engine& engine = parts_.engine;
    FrameTime& time = parts_.clock.time();
    parts_.clock.Advance(config_.fixedDt);
    parts_.scenes.ProcessLoads();
    parts_.systems.Each([&](System& s) { s.EarlyUpdate(engine); });
    RunFixedSteps();
    // Needed again after the fixed steps: a frame may run none of them, and Step itself can enable
    // components. A component that has not started gets no Update.
    parts_.objects.RunStarts();
    parts_.objects.CallEachRunning(FrameCall::Update);
    parts_.routines.Step(time);
    parts_.systems.Each([&](System& s) { s.AfterRoutines(engine); });
    parts_.objects.CallEachRunning(FrameCall::AfterUpdate);
    parts_.objects.RunDestroyQueue(time.time);
    parts_.objects.Compact();
    parts_.systems.Each([&](System& s) { s.Render(engine); });
    Pace();
}

void Frame::RunFixedSteps() {
    FrameTime& time = parts_.clock.time();
    fixedAccumulator_ += time.delta;
    int steps = 0;
    const double fdt = time.stepDelta;
    const auto begin = std::chrono::steady_clock::now();
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 stays for the next frame.
    // The 1e-7 lets a sum that rounding left just short still count as a whole step.
    while (fixedAccumulator_ + 1e-7 >= fdt && steps < time.maxFixedStepsPerFrame) {
        fixedAccumulator_ -= fdt;
        ++steps;
        parts_.objects.RunStarts();
        time.inFixedStep = true;
        parts_.systems.Each(
            [&](System& s) { s.FixedStep(parts_.engine, static_cast<float>(fdt)); });
        parts_.objects.CallEachRunning(FrameCall::Step);
        time.inFixedStep = false;
    }
    // Too far behind: drop the backlog instead of spiralling.
    if (steps == time.maxFixedStepsPerFrame && fixedAccumulator_ > fdt) fixedAccumulator_ = 0;
    time.fixedStepsThisFrame = steps;
    time.fixedStepsSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void Frame::Pace() {
#ifdef __EMSCRIPTEN__
    // A browser frame must return to be shown; requestAnimationFrame paces it instead.
    return;
#endif
    if (!config_.pace || config_.fixedDt > 0 || settings_.frameRateTarget <= 0) return;
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / settings_.frameRateTarget));
    // Moving the old deadline, not the current time, evens out small delays: at a target of 50, a
    // frame ending 5 ms late leaves 15 ms for the next.
    deadline_ += period;
    const auto now = std::chrono::steady_clock::now();
    if (deadline_ < now - period) deadline_ = now;  // fell behind: don't catch up
    if (deadline_ > now) std::this_thread::sleep_until(deadline_);
}

}  // namespace engine
