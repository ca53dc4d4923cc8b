#pragma once
// Haptic pulses and patterns with one global on/off switch (the player's vibration
// setting). While haptics are off everything is dropped. Pulses are spaced: one motor
// plays one pulse at a time (kMinPulseSpacing between any two), and the same pulse is not
// repeated within kRepeatSpacing, so a stream of droplets striking the steered body taps
// at most twice a second instead of buzzing without pause. Patterns mark the moments (a
// break, a win): they always play, and hold every pulse back for kRepeatSpacing after
// them so that they are felt alone.
// Backends: a log line (desktop, which has no vibration motor), a recording one (tests), a
// device one on phones.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Fwd.h"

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

/// A sequence of buzzes a device plays as one, for the game's big moments.
enum class Pattern {
    Break,  ///< two heavy knocks, the second harder: something gave way
    Win     ///< three rising taps and a long one: a flourish
};

/// Name of a pulse for logs ("SoftImpact").
const char* PulseName(Pulse p);
/// Name of a pattern for logs ("Break").
const char* PatternName(Pattern p);

class Backend {
  public:
    virtual ~Backend() = default;
    virtual void Play(Pulse p) = 0;
    virtual void Play(Pattern p) = 0;
};

/// Seconds that must pass between any two pulses played.
inline constexpr double kMinPulseSpacing = 0.1;
/// Seconds that must pass before the same pulse plays again, and after a pattern before
/// any pulse plays.
inline constexpr double kRepeatSpacing = 0.5;

/// Replaces the backend of the program (default, and null: one log line per pulse); the new
/// one has played nothing, so its first pulse is never held back by the spacing.
void SetBackend(std::shared_ptr<Backend> backend);
/// The clock the engine's pulses are spaced on, in seconds; null restores the default: the
/// engine's unscaled time (so a run with a fixed frame time spaces pulses the same way every
/// time). A clock that goes back starts the spacing afresh.
void SetClock(Engine& engine, std::function<double()> seconds);
/// The engine's switch (haptics state is kept per engine); on in a new engine.
void SetHapticsActive(Engine& engine, bool on);
bool HapticsActive(Engine& engine);
/// Plays a pulse unless haptics are off or the spacing holds it back. `fallbackVibrate` (a
/// plain vibration where the device has no pulses) and `rumble` (gamepads) are accepted
/// for the callers' sake; the desktop backends have neither.
void Play(Engine& engine, Pulse p, bool fallbackVibrate = false, bool rumble = false);
/// Plays a pattern unless haptics are off; never held back by the spacing.
void Play(Engine& engine, Pattern p);

/// Keeps every pulse and pattern played, for tests.
class RecordingBackend : public Backend {
  public:
    void Play(Pulse p) override { played.push_back(p); }
    void Play(Pattern p) override { patterns.push_back(p); }
    std::vector<Pulse> played;
    std::vector<Pattern> patterns;
};

}  // namespace engine::haptics
