#pragma once
// Internal to the audio module: the fixed set of voices every Source plays on. A voice
// remembers who started it (owner), whether it is a one-shot, and the serial of that
// start, so a Source can tell whether its voice was stolen since.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/audio/Audio.h"
#include "platform/audio/Device.h"

namespace engine::audio::detail {

/// What a Source asks of its voices (copied into each voice it starts).
struct VoiceSettings {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    float spatialBlend = 0.0f;
    glm::vec3 position{0.0f};
    const MixerGroup* output = nullptr;  // kept alive by the owning Source
};

/// Identifies one start on one voice; stale once the voice is reused.
struct VoiceRef {
    int index = -1;
    std::uint64_t serial = 0;
};

class VoicePool {
  public:
    explicit VoicePool(std::unique_ptr<Device> device);
    ~VoicePool();
    VoicePool(const VoicePool&) = delete;
    VoicePool& operator=(const VoicePool&) = delete;

    /// Starts clip for owner on a free voice, stealing one when none is free.
    [[nodiscard]] VoiceRef Start(std::uint64_t owner, bool oneShot, std::shared_ptr<Clip> clip,
                                 const VoiceSettings& settings, float volumeScale,
                                 double startSeconds);
    /// Makes clip's copy on the device ahead of its first start.
    void Prepare(const Clip& clip) { device_->Prepare(clip); }
    /// True while ref's voice still carries that start (possibly ended, not yet freed).
    bool Holds(VoiceRef ref) const;
    /// True while ref's voice sounds: held, not paused, not ended.
    bool IsSounding(VoiceRef ref);
    /// Seconds into ref's clip; 0 when no longer held.
    double Time(VoiceRef ref);
    /// Moves ref's voice to seconds into its clip.
    void Seek(VoiceRef ref, double seconds);
    /// Frees ref's voice.
    void Stop(VoiceRef ref);
    /// Frees every voice of owner.
    void StopOwner(std::uint64_t owner);
    /// Holds or resumes every voice of owner.
    void PauseOwner(std::uint64_t owner, bool paused);
    /// Gives every voice of owner new settings (one-shots never loop).
    void ApplyOwner(std::uint64_t owner, const VoiceSettings& settings);
    /// New listener gain and position.
    void SetListener(float gain, glm::vec3 position);
    /// Advances the clock, frees ended voices, re-applies changed parameters.
    void Update(double dt);
    /// Voices started and not ended.
    int ActiveCount();

  private:
    struct Voice {
        bool active = false;
        bool oneShot = false;
        bool paused = false;
        std::uint64_t owner = 0;
        std::uint64_t serial = 0;
        std::shared_ptr<Clip> clip;
        VoiceSettings settings;
        float volumeScale = 1.0f;
        VoiceParams applied;
    };
    [[nodiscard]] int Acquire();
    void Free(int index);
    VoiceParams Resolve(const Voice& v) const;
    void Refresh(int index);

    std::unique_ptr<Device> device_;
    int count_;
    std::array<Voice, kVoiceCount> voices_{};
    glm::vec3 listener_{0.0f};
};

}  // namespace engine::audio::detail
