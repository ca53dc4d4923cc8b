#pragma once
// Internal to the audio module: the output a voice pool plays on. One implementation
// talks to OpenAL Soft, the other (Null) only keeps each voice's clock.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "platform/audio/Audio.h"

namespace engine::audio::detail {

/// What a voice sounds like right now, already resolved from its source and mixer.
struct VoiceParams {
    float gain = 1.0f;  ///< source volume x one-shot scale x group chain (listener apart)
    float pitch = 1.0f;
    bool loop = false;
    bool relative = true;  ///< position is an offset from the listener
    glm::vec3 position{0.0f};
    bool operator==(const VoiceParams&) const = default;
};

/// A fixed set of voices, addressed 0..VoiceCount()-1.
class Device {
  public:
    virtual ~Device() = default;
    /// Voices this device offers (at most kVoiceCount).
    virtual int VoiceCount() const = 0;
    /// Starts clip on voice at startSeconds into it.
    virtual void Start(int voice, const Clip& clip, const VoiceParams& params,
                       double startSeconds) = 0;
    /// Makes the clip's copy on the device now rather than at its first start (a long
    /// clip's copy takes a while); devices without copies do nothing.
    virtual void Prepare(const Clip&) {}
    /// Silences the voice and lets go of its clip.
    virtual void Stop(int voice) = 0;
    /// Holds or resumes the voice.
    virtual void SetPaused(int voice, bool paused) = 0;
    /// Applies new parameters to a started voice.
    virtual void Apply(int voice, const VoiceParams& params) = 0;
    /// True once a started, non-looping voice has played to its end.
    virtual bool Ended(int voice) = 0;
    /// Seconds into the voice's clip.
    virtual double Time(int voice) = 0;
    /// Moves the voice to seconds into its clip.
    virtual void Seek(int voice, double seconds) = 0;
    /// Advances the voices' clocks by dt seconds where the device keeps them itself.
    virtual void Advance(double dt) = 0;
    /// Listener gain 0..1 and position in metres.
    virtual void SetListener(float gain, glm::vec3 position) = 0;
};

/// A device without output: the voices keep time as Advance says.
[[nodiscard]] std::unique_ptr<Device> OpenNullDevice();
/// The default OpenAL device, or nullptr with *error set.
[[nodiscard]] std::unique_ptr<Device> OpenAlDevice(std::string* error);

}  // namespace engine::audio::detail
