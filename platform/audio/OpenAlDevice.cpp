// The real output on OpenAL Soft. One AL source per voice, made once when the device
// opens, so the number of AL sources stays bounded however many Sources the game makes.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/audio/ClipBuffers.h"
#include "platform/audio/Device.h"

namespace engine::audio::detail {
namespace {

// Serial of the open device (0: none) and the clip buffers made on it.
std::uint64_t g_openDevice = 0;
// Only ever counts up, so a serial is not reused. A clip whose buffer was made on device 1 is seen
// as stale once device 2 is open, even if the buffer ids happen to match.
std::uint64_t g_lastDevice = 0;
// Buffers still alive on the open device. BufferFor adds to it, ReleaseClipBuffer removes from it,
// and the device's destructor deletes the rest.
std::vector<ALuint> g_buffers;

// OpenAL caps a source's gain at AL_MAX_GAIN (1 by default) before the listener gain;
// mixer groups may boost (+6 dB music), so lift the cap to what OpenAL Soft mixes.
constexpr float kMaxSourceGain = 16.0f;

// Expects its context to be current already and owns both handles from construction on. The serial
// and buffer list are globals, so only one instance may exist at a time.
class AlDevice final : public Device {
  public:
    AlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        serial_ = ++g_lastDevice;
        g_openDevice = serial_;
        for (count_ = 0; count_ < kVoiceCount; ++count_) {
            // Clears any earlier error, so the check below sees only the result of alGenSources.
            // The loop ends at the first refusal: if the sixth source fails, count_ is 5 and
            // voices 0 to 4 are usable.
            alGetError();
            alGenSources(1, &sources_[count_]);
            if (alGetError() != AL_NO_ERROR) break;
            alSourcef(sources_[count_], AL_MAX_GAIN, kMaxSourceGain);
        }
    }
    // The order matters. OpenAL will not delete a buffer that is attached to a source, so the
    // voices let go first; the context must stay current until sources and buffers are gone, and
    // must be destroyed before its device is closed.
    ~AlDevice() override {
        for (int i = 0; i < count_; ++i) Stop(i);
        alDeleteSources(count_, sources_.data());
        if (!g_buffers.empty()) alDeleteBuffers(ALsizei(g_buffers.size()), g_buffers.data());
        g_buffers.clear();
        // Clips that die after this find no matching device and leave OpenAL alone.
        g_openDevice = 0;
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    int VoiceCount() const override { return count_; }

    void Start(int voice, const Clip& clip, const VoiceParams& params,
               double startSeconds) override {
        ALuint s = sources_[voice];
        // OpenAL refuses a new AL_BUFFER on a playing or paused source, so a reused voice is
        // stopped first.
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, ALint(BufferFor(clip)));
        Apply(voice, params);
        // Set after the buffer, since the offset refers to it, and before play, so that the sound
        // begins there.
        alSourcef(s, AL_SEC_OFFSET, float(startSeconds));
        alSourcePlay(s);
    }
    void Prepare(const Clip& clip) override { (void)BufferFor(clip); }
    void Stop(int voice) override {
        alSourceStop(sources_[voice]);
        alSourcei(sources_[voice], AL_BUFFER, 0);
    }
    // alSourcePlay restarts a source that is already playing and replays one that has ended.
    // Resuming therefore acts only on a source that is really paused.
    void SetPaused(int voice, bool paused) override {
        if (paused) {
            alSourcePause(sources_[voice]);
        } else if (State(voice) == AL_PAUSED) {
            alSourcePlay(sources_[voice]);
        }
    }
    void Apply(int voice, const VoiceParams& p) override {
        ALuint s = sources_[voice];
        alSourcef(s, AL_GAIN, p.gain);
        alSourcef(s, AL_PITCH, p.pitch);
        alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        alSourcei(s, AL_SOURCE_RELATIVE, p.relative ? AL_TRUE : AL_FALSE);
        alSource3f(s, AL_POSITION, p.position.x, p.position.y, p.position.z);
    }
    // A source that was never played is AL_INITIAL, not AL_STOPPED, and so does not count as
    // ended.
    bool Ended(int voice) override { return State(voice) == AL_STOPPED; }
    double Time(int voice) override {
        ALfloat t = 0.0f;
        alGetSourcef(sources_[voice], AL_SEC_OFFSET, &t);
        return t;
    }
    void Seek(int voice, double seconds) override {
        alSourcef(sources_[voice], AL_SEC_OFFSET, float(seconds));
    }
    void Advance(double) override {}  // OpenAL keeps its own clock
    void SetListener(float gain, glm::vec3 p) override {
        alListenerf(AL_GAIN, gain);
        alListener3f(AL_POSITION, p.x, p.y, p.z);
    }

  private:
    ALint State(int voice) {
        ALint state = AL_INITIAL;
        alGetSourcei(sources_[voice], AL_SOURCE_STATE, &state);
        return state;
    }
    // Uploads the clip once per device and notes the id on the clip itself, so later starts reuse
    // it. alBufferData copies the samples. An id from an earlier device is simply overwritten, as
    // that buffer was deleted when its device closed.
    ALuint BufferFor(const Clip& clip) {
        DeviceBuffer& b = ClipAccess::Buffer(clip);
        if (b.device == serial_) return b.id;
        ALuint id = 0;
        alGenBuffers(1, &id);
        auto samples = clip.Samples();
        alBufferData(id, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     samples.data(), ALsizei(samples.size_bytes()), clip.SampleRate());
        g_buffers.push_back(id);
        b = DeviceBuffer{id, serial_};
        return id;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::array<ALuint, kVoiceCount> sources_{};
    int count_ = 0;
    std::uint64_t serial_ = 0;
};

}  // namespace

// Does nothing for a clip that was never uploaded or whose device has closed; the same id could
// name another clip's buffer on the current device.
void ReleaseClipBuffer(DeviceBuffer& buffer) {
    if (buffer.id == 0 || buffer.device != g_openDevice) return;
    alDeleteBuffers(1, &buffer.id);
    // Must leave the list too: alDeleteBuffers deletes nothing when one of the names it gets is
    // invalid, so a stale id would spoil the destructor's bulk delete.
    std::erase(g_buffers, buffer.id);
    buffer = DeviceBuffer{};
}

std::unique_ptr<Device> OpenAlDevice(std::string* error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        *error = "no OpenAL device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        *error = "the OpenAL device gave no context";
        return nullptr;
    }
    // From here the AlDevice closes device and context; the failures above had to do it by hand.
    auto al = std::make_unique<AlDevice>(device, context);
    if (al->VoiceCount() == 0) {
        *error = "the OpenAL device gave no sources";
        return nullptr;  // the destructor closes the device
    }
    return al;
}

}  // namespace engine::audio::detail
