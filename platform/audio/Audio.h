#pragma once
// Audio: clips, sources, a mixer of groups with decibel parameters, and one listener.
//
//   audio::Init(audio::Backend::OpenAL);          // falls back to Null (silent) without a device
//   auto click = audio::LoadClip("assets/sounds/button.ogg");
//   audio::Source source;                         // cheap; you own it
//   source.SetClip(click);
//   source.Play();
//   every frame: audio::Update(unscaledDt);       // ends sounds, applies mixer changes
//   audio::Shutdown();
//
// Playing takes a voice from a fixed pool of kVoiceCount; when all are busy the oldest
// sound that ends by itself is stolen, a loop only when every voice loops. The Null
// backend keeps the same voices and the same clock, advanced by Update, so headless runs
// and tests see what a player would hear. Main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace engine::audio {

// ---- System ----------------------------------------------------------------------------

enum class Backend {
    OpenAL,  ///< the default OpenAL Soft device: real sound
    Null,    ///< no device: same voices and timing, silent
};

/// Most voices (sources' clips plus one-shots) that sound at once.
inline constexpr int kVoiceCount = 32;

/// Opens the output (closing an open one first); returns the backend in use, which is
/// Null when OpenAL was asked for and no device opened (one engine log warning says so).
Backend Init(Backend backend);
/// Stops every sound and closes the output; sources stay valid and silent until Init.
void Shutdown();
/// True between Init and Shutdown.
bool IsInitialized();
/// The backend in use; Null when not initialized.
Backend ActiveBackend();
/// Once a frame, dt in unscaled seconds: advances the Null clock, frees the voices of
/// ended sounds and applies mixer and listener changes. Allocates nothing.
void Update(float dt);
/// Number of voices sounding or paused now (clips and one-shots), at most kVoiceCount.
int ActiveVoiceCount();

// ---- Listener --------------------------------------------------------------------------

/// Global volume of the whole mix, 0 (silent) to 1; clamped. Kept across Init/Shutdown.
void SetListenerVolume(float volume);
/// Global volume of the whole mix, 0 to 1.
float ListenerVolume();
/// Listener position in world metres (orientation: looking down -z, +y up).
void SetListenerPosition(glm::vec3 position);
/// Listener position in world metres.
glm::vec3 ListenerPosition();

// ---- Clips -----------------------------------------------------------------------------

/// A clip that cannot be read or made; what() names the file and the problem.
class ClipError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace detail {
struct DeviceBuffer {  // the clip's copy on an OpenAL device, made on first play
    unsigned id = 0;
    std::uint64_t device = 0;
};
struct ClipAccess;
}  // namespace detail

/// Decoded 16-bit PCM sound, shared by every source that plays it. Immutable.
class Clip {
  public:
    /// Interleaved samples; throws ClipError unless channels is 1 or 2, sampleRate > 0
    /// and samples holds a whole, non-zero number of frames.
    Clip(std::vector<std::int16_t> samples, int channels, int sampleRate);
    ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    /// Duration in seconds at pitch 1.
    float Length() const { return float(Frames()) / float(rate_); }
    /// Sample frames (one sample per channel each).
    std::size_t Frames() const { return samples_.size() / std::size_t(channels_); }
    /// 1 (mono, positional) or 2 (stereo, never positional).
    int Channels() const { return channels_; }
    /// Frames per second.
    int SampleRate() const { return rate_; }
    /// Interleaved samples.
    std::span<const std::int16_t> Samples() const { return samples_; }

  private:
    friend struct detail::ClipAccess;
    std::vector<std::int16_t> samples_;
    int channels_;
    int rate_;
    mutable detail::DeviceBuffer buffer_;
};

/// Reads a sound file into a clip: a RIFF WAVE file of 16-bit PCM or an Ogg Vorbis stream
/// (told apart by their first bytes, not the name), mono or stereo, any rate; throws
/// ClipError on anything else. Clips are cached by path while someone holds them.
[[nodiscard]] std::shared_ptr<Clip> LoadClip(const std::string& path);
/// The clips LoadClip has read that something still holds, by path.
[[nodiscard]] std::vector<std::shared_ptr<Clip>> LoadedClips();
/// Copies a clip onto the open output now, so that its first play does not (on the
/// browser's output a long clip's copy takes a while); nothing without an output.
void PrepareClip(const Clip& clip);
/// The WAVE reader on bytes in memory; name appears in error messages.
[[nodiscard]] std::shared_ptr<Clip> DecodeWav(std::span<const std::uint8_t> bytes,
                                              std::string_view name);
/// The Ogg Vorbis reader on bytes in memory, decoding the whole stream to 16-bit PCM;
/// name appears in error messages.
[[nodiscard]] std::shared_ptr<Clip> DecodeOgg(std::span<const std::uint8_t> bytes,
                                              std::string_view name);
/// True when bytes start like an Ogg stream ("OggS").
bool LooksLikeOgg(std::span<const std::uint8_t> bytes);

// ---- Mixer -----------------------------------------------------------------------------

/// Volume in decibels below which a group is silent.
inline constexpr float kSilentDecibels = -80.0f;

/// Linear gain of a level in decibels: 0 dB -> 1, +6 dB -> ~2, -80 dB or less -> 0.
float DecibelsToGain(float dB);

class Mixer;

/// One node of a mixer. Its volume scales everything routed to it and to its children.
class MixerGroup {
  public:
    /// Name, unique in its mixer.
    const std::string& Name() const { return name_; }
    /// Parent group; nullptr for a root.
    const MixerGroup* Parent() const { return parent_.get(); }
    /// The mixer that made it (valid while that mixer lives).
    Mixer* Owner() const { return owner_; }
    /// The group's own volume in decibels (0 until an exposed parameter sets it).
    float VolumeDecibels() const { return volumeDb_; }
    /// Linear gain of the group and all its parents multiplied.
    float Gain() const;

  private:
    friend class Mixer;
    std::string name_;
    std::shared_ptr<MixerGroup> parent_;
    Mixer* owner_ = nullptr;
    float volumeDb_ = 0.0f;
};

/// A tree of groups and the parameters exposed on their volumes. Groups are shared, so a
/// source keeps its output group alive; create mixers once and keep them for the run.
class Mixer {
  public:
    Mixer() = default;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    /// Adds a group under parent (nullptr: a root); throws std::invalid_argument when the
    /// name is taken or the parent belongs to another mixer.
    std::shared_ptr<MixerGroup> AddGroup(std::string name,
                                         const std::shared_ptr<MixerGroup>& parent = nullptr);
    /// The group of that name, or nullptr.
    std::shared_ptr<MixerGroup> FindGroup(std::string_view name) const;
    /// Binds a parameter to the group's volume; throws std::invalid_argument when the
    /// parameter exists or the group belongs to another mixer.
    void ExposeVolume(const MixerGroup& group, std::string param);
    /// Sets the bound group's volume in decibels; false (and nothing changes) when no
    /// such parameter. Takes effect on sounding voices at the next Update.
    bool SetFloat(std::string_view param, float dB);
    /// Reads the bound group's volume in decibels; false when no such parameter.
    bool GetFloat(std::string_view param, float* dB) const;

  private:
    std::vector<std::shared_ptr<MixerGroup>> groups_;
    std::map<std::string, MixerGroup*, std::less<>> params_;
};

// ---- Sources ---------------------------------------------------------------------------

/// A sound emitter you own. It plays one clip at a time, plus any number of one-shots
/// over it. Destroying it stops all its sounds. Before Init it stays silent.
class Source {
  public:
    Source();
    ~Source();
    Source(Source&& other) noexcept;
    Source& operator=(Source&& other) noexcept;
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    /// The clip Play starts; changing it stops the clip that plays.
    void SetClip(std::shared_ptr<Clip> clip);
    /// The clip Play starts (may be null).
    const std::shared_ptr<Clip>& GetClip() const { return clip_; }
    /// Volume 0..1 (clamped), multiplied by the output group chain and the listener.
    void SetVolume(float volume);
    /// Volume 0..1.
    float Volume() const { return volume_; }
    /// Playback speed factor (1 normal, 2 an octave up and half as long); below 0 -> 0.
    void SetPitch(float pitch);
    /// Playback speed factor.
    float Pitch() const { return pitch_; }
    /// Whether the clip starts over at its end (one-shots never loop).
    void SetLoop(bool loop);
    /// Whether the clip loops.
    bool IsLooping() const { return loop_; }
    /// 0 = 2D (heard at the listener), 1 = fully positional at Position(), in between
    /// heard that far along the way from the listener to it; clamped 0..1. Positional
    /// sounds fade with distance as OpenAL's default model does (1/d beyond 1 m).
    void SetSpatialBlend(float blend);
    /// 0 = 2D, 1 = positional.
    float SpatialBlend() const { return spatialBlend_; }
    /// World position in metres; used as far as SpatialBlend says.
    void SetPosition(glm::vec3 position);
    /// World position in metres.
    glm::vec3 Position() const { return position_; }
    /// Mixer group the source plays through; nullptr goes straight to the listener.
    void SetOutput(std::shared_ptr<MixerGroup> group);
    /// Mixer group the source plays through, or nullptr.
    const std::shared_ptr<MixerGroup>& Output() const { return output_; }

    /// Starts the clip from the start (or from the time SetTime gave while stopped);
    /// restarts it when already playing. Does nothing without a clip or before Init.
    void Play();
    /// Stops the clip and this source's one-shots.
    void Stop();
    /// Holds the clip and this source's one-shots where they are.
    void Pause();
    /// Resumes what Pause held.
    void UnPause();
    /// True while the clip sounds: started, not paused, not ended or stolen. One-shots
    /// do not count.
    bool IsPlaying() const;
    /// Plays clip once on a voice of its own, at Volume() x volumeScale, overlapping
    /// whatever the source plays; follows the source's pitch, position and output.
    void PlayOneShot(std::shared_ptr<Clip> clip, float volumeScale = 1.0f);
    /// Seconds into the clip (wraps when looping); when stopped, where the next Play
    /// starts (0 unless SetTime said otherwise).
    float Time() const;
    /// Seeks the playing clip, or sets where the next Play starts; clamped to the clip.
    void SetTime(float seconds);
    /// The gain the mix applies to the clip now: volume x output chain x listener volume.
    float AppliedGain() const;

  private:
    void PushSettings();
    std::uint64_t id_;
    std::shared_ptr<Clip> clip_;
    std::shared_ptr<MixerGroup> output_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    float startTime_ = 0.0f;
    bool loop_ = false;
    glm::vec3 position_{0.0f};
    int voice_ = -1;
    std::uint64_t voiceSerial_ = 0;
};

}  // namespace engine::audio
