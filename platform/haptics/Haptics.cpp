#include "platform/haptics/Haptics.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace engine::haptics {
namespace {
// "haptic pulse: Success at 12.350 s" (the engine's unscaled time): the time lets a log be
// read for how often they came. What plays where no backend was set.
void LogLine(Engine& engine, const char* kind, const char* name) {
    char at[32];
    std::snprintf(at, sizeof at, " at %.3f s", engine.time().realTime);
    log::Info(std::string("haptic ") + kind + ": " + name + at);
}
// The device's vibrator: one per program, like the log's sinks (platform/README.md); null
// for the log lines. Each engine forgets what it played when the backend changes.
std::shared_ptr<Backend>& TheBackend() {
    static std::shared_ptr<Backend> backend;
    return backend;
}
std::atomic<std::uint64_t>& BackendVersion() {
    static std::atomic<std::uint64_t> version{0};
    return version;
}
constexpr std::size_t kPulseKinds = static_cast<std::size_t>(Pulse::SoftImpact) + 1;
struct State {
    bool active = true;
    std::function<double()> clock;
    // When each pulse kind last played, when any did, and when the last pattern did; all
    // forgotten with a new backend or clock.
    std::array<double, kPulseKinds> lastOfKind{};
    std::array<bool, kPulseKinds> playedKind{};
    double lastAny = 0;
    bool playedAny = false;
    double lastPattern = 0;
    bool playedPattern = false;
    std::uint64_t backendVersion = 0;  // the backend the times above were played on
    void Forget() {
        playedKind.fill(false);
        playedAny = playedPattern = false;
    }
    double Now(Engine& engine) const { return clock ? clock() : engine.time().realTime; }
};
// Whether `now` is less than `spacing` after `then`; a clock gone back (a new engine's)
// counts as long after.
bool Within(double now, double then, double spacing) {
    return now >= then && now - then < spacing;
}
// One State per engine, in its context.
State& S(Engine& engine) {
    State& s = engine.context().FindOrEmplace<State>();
    if (s.backendVersion != BackendVersion()) {
        s.Forget();
        s.backendVersion = BackendVersion();
    }
    return s;
}
}  // namespace

const char* PulseName(Pulse p) {
    switch (p) {
        case Pulse::Selection:
            return "Selection";
        case Pulse::Success:
            return "Success";
        case Pulse::Warning:
            return "Warning";
        case Pulse::Failure:
            return "Failure";
        case Pulse::LightImpact:
            return "LightImpact";
        case Pulse::MediumImpact:
            return "MediumImpact";
        case Pulse::HeavyImpact:
            return "HeavyImpact";
        case Pulse::RigidImpact:
            return "RigidImpact";
        case Pulse::SoftImpact:
            return "SoftImpact";
    }
    return "?";
}

const char* PatternName(Pattern p) {
    switch (p) {
        case Pattern::Break:
            return "Break";
        case Pattern::Win:
            return "Win";
    }
    return "?";
}

void SetBackend(std::shared_ptr<Backend> backend) {
    TheBackend() = std::move(backend);
    ++BackendVersion();
}
void SetClock(Engine& engine, std::function<double()> seconds) {
    State& s = S(engine);
    s.clock = std::move(seconds);
    s.Forget();
}
void SetHapticsActive(Engine& engine, bool on) {
    S(engine).active = on;
}
bool HapticsActive(Engine& engine) {
    return S(engine).active;
}

void Play(Engine& engine, Pulse p, bool, bool) {
    State& s = S(engine);
    if (!s.active) return;
    const double now = s.Now(engine);
    const auto kind = static_cast<std::size_t>(p);
    if (s.playedPattern && Within(now, s.lastPattern, kRepeatSpacing)) return;
    if (s.playedAny && Within(now, s.lastAny, kMinPulseSpacing)) return;
    if (s.playedKind[kind] && Within(now, s.lastOfKind[kind], kRepeatSpacing)) return;
    s.playedAny = s.playedKind[kind] = true;
    s.lastAny = s.lastOfKind[kind] = now;
    if (const auto& backend = TheBackend())
        backend->Play(p);
    else
        LogLine(engine, "pulse", PulseName(p));
}

void Play(Engine& engine, Pattern p) {
    State& s = S(engine);
    if (!s.active) return;
    s.playedPattern = true;
    s.lastPattern = s.Now(engine);
    if (const auto& backend = TheBackend())
        backend->Play(p);
    else
        LogLine(engine, "pattern", PatternName(p));
}

}  // namespace engine::haptics
