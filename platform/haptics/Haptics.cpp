#include "platform/haptics/Haptics.h"

#include <string>

#include "platform/log/Log.h"

namespace engine::haptics {
namespace {
class LogBackend : public Backend {
public:
    void Play(Pulse p) override { log::Info(std::string("haptic pulse: ") + PulseName(p)); }
};
struct State {
    std::shared_ptr<Backend> backend = std::make_shared<LogBackend>();
    bool active = true;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

const char* PulseName(Pulse p) {
    switch (p) {
        case Pulse::Selection: return "Selection";
        case Pulse::Success: return "Success";
        case Pulse::Warning: return "Warning";
        case Pulse::Failure: return "Failure";
        case Pulse::LightImpact: return "LightImpact";
        case Pulse::MediumImpact: return "MediumImpact";
        case Pulse::HeavyImpact: return "HeavyImpact";
        case Pulse::RigidImpact: return "RigidImpact";
        case Pulse::SoftImpact: return "SoftImpact";
    }
    return "?";
}

void SetBackend(std::shared_ptr<Backend> backend) {
    S().backend = backend ? std::move(backend) : std::make_shared<LogBackend>();
}
void SetHapticsActive(bool on) { S().active = on; }
bool HapticsActive() { return S().active; }

void Play(Pulse p, bool, bool) {
    if (!S().active || !S().backend) return;
    S().backend->Play(p);
}

}  // namespace engine::haptics
