/*
 * Plays haptic pulses through a replaceable backend, dropping those that come while the switch is
 * off or too soon after the last one. The backend is shared by the whole program, while the
 * switch, the clock and the time of the last pulse live in the current engine's context. A pulse
 * therefore needs a current engine, and so do the setters for the clock and the switch; the
 * backend can be set without one.
 */
#include "platform/haptics/Haptics.h"

#include <chrono>
#include <string>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace engine::haptics {
namespace {
class LogBackend : public Backend {
  public:
    void Play(Pulse p) override { log::Info(std::string("haptic pulse: ") + PulseName(p)); }
};
double DefaultClock() {
    if (Engine::HasCurrent()) return Engine::Current().time().unscaledTime;
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
// The device's vibrator: one per program, like the log's sinks (platform/README.md).
std::shared_ptr<Backend>& TheBackend() {
    static std::shared_ptr<Backend> backend = std::make_shared<LogBackend>();
    return backend;
}
struct State {
    bool active = true;
    std::function<double()> clock;
    // Needed because 0 is a valid clock reading, so lastPlayed alone could not say that nothing
    // has played yet.
    bool played = false;  // whether `lastPlayed` holds the time of a pulse
    double lastPlayed = 0;
};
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

void SetBackend(std::shared_ptr<Backend> backend) {
    // Null brings back the log backend, so the shared pointer is never left empty.
    TheBackend() = backend ? std::move(backend) : std::make_shared<LogBackend>();
    if (Engine::HasCurrent()) S().played = false;
}
void SetClock(std::function<double()> seconds) {
    S().clock = std::move(seconds);
    // Times from two clocks cannot be compared, so the spacing starts over.
    S().played = false;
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
    const double now = s.clock ? s.clock() : DefaultClock();
    // With pulses asked for at 1.00, 1.05 and 1.12, the second is dropped and the third plays: a
    // dropped pulse leaves lastPlayed at 1.00. A clock that has gone back fails the middle test
    // and lets the pulse through.
    if (s.played && now >= s.lastPlayed && now - s.lastPlayed < kMinPulseSpacing) return;
    s.played = true;
    s.lastPlayed = now;
    TheBackend()->Play(p);
}

}  // namespace engine::haptics
