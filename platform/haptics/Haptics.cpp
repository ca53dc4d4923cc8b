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
struct State {
    std::shared_ptr<Backend> backend = std::make_shared<LogBackend>();
    bool active = true;
    std::function<double()> clock;
    bool played = false;  // whether `lastPlayed` holds the time of a pulse
    double lastPlayed = 0;
};
State& S() {
    static State s;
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

void SetBackend(std::shared_ptr<Backend> backend) {
    S().backend = backend ? std::move(backend) : std::make_shared<LogBackend>();
    S().played = false;
}
void SetClock(std::function<double()> seconds) {
    S().clock = std::move(seconds);
    S().played = false;
}
void SetHapticsActive(bool on) {
    S().active = on;
}
bool HapticsActive() {
    return S().active;
}

void Play(Pulse p, bool, bool) {
    State& s = S();
    if (!s.active || !s.backend) return;
    const double now = s.clock ? s.clock() : DefaultClock();
    if (s.played && now >= s.lastPlayed && now - s.lastPlayed < kMinPulseSpacing) return;
    s.played = true;
    s.lastPlayed = now;
    s.backend->Play(p);
}

}  // namespace engine::haptics
