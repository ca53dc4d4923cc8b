// The silent device: each voice is a clock that runs at its pitch while Advance is called,
// so sounds end exactly when they would have on a real device.
#include <array>
#include <cmath>

#include "platform/audio/Device.h"

namespace engine::audio::detail {
namespace {

struct NullVoice {
    bool started = false;
    bool paused = false;
    bool ended = false;
    bool loop = false;
    double pitch = 1.0;
    double length = 0.0;
    double time = 0.0;
};

class NullDevice final : public Device {
  public:
    int VoiceCount() const override { return kVoiceCount; }

    void Start(int voice, const Clip& clip, const VoiceParams& params,
               double startSeconds) override {
        NullVoice& v = voices_[voice];
        // Wipes the flags of the previous sound; a leftover ended would make Advance skip the new
        // one.
        v = NullVoice{};
        v.started = true;
        // 22050 frames at 44100 Hz last 0.5 s. Clip's constructor rules out a zero rate and an
        // empty clip, so the length is above 0.
        v.length = double(clip.Frames()) / double(clip.SampleRate());
        v.time = startSeconds;
        Apply(voice, params);
    }
    void Stop(int voice) override { voices_[voice] = NullVoice{}; }
    void SetPaused(int voice, bool paused) override { voices_[voice].paused = paused; }
    void Apply(int voice, const VoiceParams& params) override {
        // Only loop and pitch affect the clock; gain and position have no use here.
        voices_[voice].loop = params.loop;
        voices_[voice].pitch = params.pitch;
    }
    bool Ended(int voice) override { return voices_[voice].ended; }
    double Time(int voice) override { return voices_[voice].time; }
    void Seek(int voice, double seconds) override { voices_[voice].time = seconds; }

    void Advance(double dt) override {
        for (NullVoice& v : voices_) {
            if (!v.started || v.paused || v.ended) continue;
            // At pitch 2 a step of 0.1 s moves 0.2 s through the clip. At pitch 0 the clock stands
            // still and the voice does not end.
            v.time += dt * v.pitch;
            if (v.time < v.length) continue;
            if (v.loop) {
                // Keeps the overshoot: in a 2 s clip, 1.9 s plus 0.5 s wraps to 0.4 s, and a step
                // spanning several loops wraps correctly too.
                v.time = std::fmod(v.time, v.length);
            } else {
                v.ended = true;
                v.time = 0.0;
            }
        }
    }
    void SetListener(float, glm::vec3) override {}

  private:
    std::array<NullVoice, kVoiceCount> voices_{};
};

}  // namespace

std::unique_ptr<Device> OpenNullDevice() {
    return std::make_unique<NullDevice>();
}

}  // namespace engine::audio::detail
