#pragma once
// Haptic pulses with one global on/off switch (the player's vibration setting). A pulse
// asked for while haptics are off is dropped, and so is one asked for less than
// kMinPulseSpacing after the last one played: one motor plays one pulse at a time, and a
// stream of droplets striking the steered body would otherwise buzz without pause.
// Backends: a log line (desktop, which has no vibration motor), a recording one (tests), a
// device one on phones.
#include <functional>
#include <memory>
#include <vector>

namespace engine::haptics {

enum class Pulse {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

/// Name of a pulse for logs ("SoftImpact").
const char* PulseName(Pulse p);

class Backend {
  public:
    virtual ~Backend() = default;
    virtual void Play(Pulse p) = 0;
};

/// Seconds that must pass between two pulses played.
inline constexpr double kMinPulseSpacing = 0.1;

/// Replaces the backend (default: one log line per pulse); the new one has played nothing,
/// so its first pulse is never held back by the spacing.
void SetBackend(std::shared_ptr<Backend> backend);
/// The clock pulses are spaced on, in seconds; null restores the default: the current
/// engine's unscaled time (so a run with a fixed frame time spaces pulses the same way every
/// time), or a steady clock where no engine runs. A clock that goes back (a new engine)
/// starts the spacing afresh.
void SetClock(std::function<double()> seconds);
/// The current engine's switch (haptics state is kept per engine); on in a new engine.
void SetHapticsActive(bool on);
bool HapticsActive();
/// Plays a pulse unless haptics are off or the last one played is under kMinPulseSpacing
/// ago. `fallbackVibrate` (a plain vibration where the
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
