// Init, Update, Shutdown and the listener. OpenAL's context is process-wide, so the
// module keeps one output for the process rather than pretending to allow several.
#include <algorithm>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/System.h"
#include "platform/log/Log.h"

namespace engine::audio {
namespace {

// The listener values sit beside the pool rather than in it, so they survive Shutdown and a later
// Init.
struct State {
    std::unique_ptr<detail::VoicePool> pool;
    Backend backend = Backend::Null;
    float listenerVolume = 1.0f;
    glm::vec3 listenerPosition{0.0f};
};

State& S() {
    static State state;
    return state;
}

// Without a pool the values are just remembered, and Init pushes them once one exists.
void PushListener() {
    if (S().pool) S().pool->SetListener(S().listenerVolume, S().listenerPosition);
}

}  // namespace

namespace detail {
VoicePool* Pool() {
    return S().pool.get();
}
}  // namespace detail

Backend Init(Backend backend) {
    // The old device must be gone before a new one opens: its destructor clears the current
    // context and the open-device serial, which would otherwise hit the new device.
    Shutdown();
    std::unique_ptr<detail::Device> device;
    if (backend == Backend::OpenAL) {
        std::string error;
        device = detail::OpenAlDevice(&error);
        // A missing OpenAL device is not an error to the caller, who learns of the silent fallback
        // from the returned backend.
        if (!device) {
            log::Warning("audio: " + error + "; running silent (Null backend)");
            backend = Backend::Null;
        }
    }
    if (!device) device = detail::OpenNullDevice();
    S().pool = std::make_unique<detail::VoicePool>(std::move(device));
    S().backend = backend;
    // A new pool knows nothing of a volume or position set earlier.
    PushListener();
    return backend;
}

void Shutdown() {
    S().pool.reset();
    S().backend = Backend::Null;
}

bool IsInitialized() {
    return S().pool != nullptr;
}

Backend ActiveBackend() {
    return S().backend;
}

void Update(float dt) {
    // Time never runs backwards: a dt of -0.5 becomes 0, and so does NaN, since std::max keeps its
    // first argument when the comparison is false.
    if (S().pool) S().pool->Update(std::max(0.0, double(dt)));
}

int ActiveVoiceCount() {
    return S().pool ? S().pool->ActiveCount() : 0;
}

void PrepareClip(const Clip& clip) {
    if (S().pool) S().pool->Prepare(clip);
}

void SetListenerVolume(float volume) {
    // The stored value is the clamped one, so ListenerVolume returns 1 after a request for 1.7.
    S().listenerVolume = std::clamp(volume, 0.0f, 1.0f);
    PushListener();
}

float ListenerVolume() {
    return S().listenerVolume;
}

void SetListenerPosition(glm::vec3 position) {
    S().listenerPosition = position;
    PushListener();
}

glm::vec3 ListenerPosition() {
    return S().listenerPosition;
}

}  // namespace engine::audio
