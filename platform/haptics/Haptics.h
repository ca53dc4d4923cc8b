#pragma once
// Haptic pulses with one global on/off switch (the player's vibration setting). A pulse
// asked for while haptics are off is dropped. Backends: a log line (desktop, which has no
// vibration motor), a recording one (tests), a device one on phones.
#include <memory>
#include <vector>

namespace engine::haptics {

enum class Pulse { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact,
                   RigidImpact, SoftImpact };

/// Name of a pulse for logs ("SoftImpact").
const char* PulseName(Pulse p);

class Backend {
public:
    virtual ~Backend() = default;
    virtual void Play(Pulse p) = 0;
};

/// Replaces the backend (default: one log line per pulse).
void SetBackend(std::shared_ptr<Backend> backend);
/// The global switch; on at start-up.
void SetHapticsActive(bool on);
bool HapticsActive();
/// Plays a pulse unless haptics are off. `fallbackVibrate` (a plain vibration where the
/// device has no pulses) and `rumble` (gamepads) are accepted for the callers' sake; the
/// desktop backends have neither.
void Play(Pulse p, bool fallbackVibrate = false, bool rumble = false);

/// Keeps every pulse played, for tests.
class RecordingBackend : public Backend {
public:
    void Play(Pulse p) override { played.push_back(p); }
    std::vector<Pulse> played;
};

}  // namespace engine::haptics
