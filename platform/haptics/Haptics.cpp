#include "platform/haptics/Haptics.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace engine::haptics {
namespace {
double DefaultClock() {
    if (Engine::HasCurrent()) return Engine::Current().time().realTime;
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
// "haptic pulse: Success at 12.350 s": the time lets a log be read for how often they came.
void LogLine(const char* kind, const char* name) {
    char at[32];
    std::snprintf(at, sizeof at, " at %.3f s", DefaultClock());
    log::Info(std::string("haptic ") + kind + ": " + name + at);
}
class LogBackend : public Backend {
  public:
    void Play(Pulse p) override { LogLine("pulse", PulseName(p)); }
    void Play(Pattern p) override { LogLine("pattern", PatternName(p)); }
};
// The device's vibrator: one per program, like the log's sinks (platform/README.md).
std::shared_ptr<Backend>& TheBackend() {
    static std::shared_ptr<Backend> backend = std::make_shared<LogBackend>();
    return backend;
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
    void Forget() {
        playedKind.fill(false);
        playedAny = playedPattern = false;
    }
    double Now() const { return clock ? clock() : DefaultClock(); }
};
// Whether `now` is less than `spacing` after `then`; a clock gone back (a new engine's)
// counts as long after.
bool Within(double now, double then, double spacing) {
    return now >= then && now - then < spacing;
}
// One State per engine, in its context.
State& S() {
    return Engine::Current().context().FindOrEmplace<State>();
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
    TheBackend() = backend ? std::move(backend) : std::make_shared<LogBackend>();
    if (Engine::HasCurrent()) S().Forget();
}
void SetClock(std::function<double()> seconds) {
    S().clock = std::move(seconds);
    S().Forget();
}
void SetHapticsActive(bool on) {
    S().active = on;
}
bool HapticsActive() {
    return !Engine::HasCurrent() || S().active;
}

void Play(Pulse p, bool, bool) {
    if (!Engine::HasCurrent()) return;  // nothing runs to feel it
    State& s = S();
    if (!s.active || !TheBackend()) return;
    const double now = s.Now();
    const auto kind = static_cast<std::size_t>(p);
    if (s.playedPattern && Within(now, s.lastPattern, kRepeatSpacing)) return;
    if (s.playedAny && Within(now, s.lastAny, kMinPulseSpacing)) return;
    if (s.playedKind[kind] && Within(now, s.lastOfKind[kind], kRepeatSpacing)) return;
    s.playedAny = s.playedKind[kind] = true;
    s.lastAny = s.lastOfKind[kind] = now;
    TheBackend()->Play(p);
}

void Play(Pattern p) {
    if (!Engine::HasCurrent()) return;
    State& s = S();
    if (!s.active || !TheBackend()) return;
    s.playedPattern = true;
    s.lastPattern = s.Now();
    TheBackend()->Play(p);
}

}  // namespace engine::haptics
