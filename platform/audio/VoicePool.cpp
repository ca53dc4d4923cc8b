/*
 * Shares a fixed number of device voices among sounds. Start takes a voice, stamps it with a new
 * serial, resolves its settings and hands the clip to the device. Calls by VoiceRef pass through
 * Holds, so a stale reference does nothing, while calls by owner scan all voices. Update has to
 * run regularly, since it moves the clock, frees ended voices and carries mixer and listener
 * changes to the device.
 */
#include "platform/audio/VoicePool.h"

#include <algorithm>
#include <utility>

namespace engine::audio::detail {
namespace {

// Serials keep growing across Init/Shutdown so a Source never mistakes a voice of a new
// pool for its old one.
std::uint64_t g_lastSerial = 0;

// Which voice to steal first: sounds that end by themselves (the oldest has least left to
// play) before loops, which would otherwise fall silent for good.
int StealRank(bool loop) {
    return loop ? 1 : 0;
}

}  // namespace

// device_ is declared before count_ and therefore set first; count_ must ask the member because
// the parameter has been moved from.
VoicePool::VoicePool(std::unique_ptr<Device> device)
    : device_(std::move(device)), count_(std::min(device_->VoiceCount(), kVoiceCount)) {}

VoicePool::~VoicePool() {
    // Runs while device_ still exists, so clips released here can still delete their buffers.
    for (int i = 0; i < count_; ++i) Free(i);
}

VoiceRef VoicePool::Start(std::uint64_t owner, bool oneShot, std::shared_ptr<Clip> clip,
                          const VoiceSettings& settings, float volumeScale, double startSeconds) {
    int index = Acquire();
    Voice& v = voices_[index];
    v.active = true;
    v.oneShot = oneShot;
    v.paused = false;
    v.owner = owner;
    // Makes older references to this voice stale: {3, 41} is no longer held once voice 3 carries
    // serial 57.
    v.serial = ++g_lastSerial;
    v.clip = std::move(clip);
    v.settings = settings;
    v.volumeScale = volumeScale;
    // Needs the fields set above, and becomes the baseline that Refresh compares with.
    v.applied = Resolve(v);
    device_->Start(index, *v.clip, v.applied, startSeconds);
    return VoiceRef{index, v.serial};
}

bool VoicePool::Holds(VoiceRef ref) const {
    return ref.index >= 0 && ref.index < count_ && voices_[ref.index].active &&
           voices_[ref.index].serial == ref.serial;
}

bool VoicePool::IsSounding(VoiceRef ref) {
    return Holds(ref) && !voices_[ref.index].paused && !device_->Ended(ref.index);
}

double VoicePool::Time(VoiceRef ref) {
    return Holds(ref) ? device_->Time(ref.index) : 0.0;
}

void VoicePool::Seek(VoiceRef ref, double seconds) {
    if (Holds(ref)) device_->Seek(ref.index, seconds);
}

void VoicePool::Stop(VoiceRef ref) {
    if (Holds(ref)) Free(ref.index);
}

void VoicePool::StopOwner(std::uint64_t owner) {
    for (int i = 0; i < count_; ++i) {
        if (voices_[i].active && voices_[i].owner == owner) Free(i);
    }
}

void VoicePool::PauseOwner(std::uint64_t owner, bool paused) {
    for (int i = 0; i < count_; ++i) {
        Voice& v = voices_[i];
        if (!v.active || v.owner != owner || v.paused == paused) continue;
        v.paused = paused;
        device_->SetPaused(i, paused);
    }
}

void VoicePool::ApplyOwner(std::uint64_t owner, const VoiceSettings& settings) {
    for (int i = 0; i < count_; ++i) {
        if (!voices_[i].active || voices_[i].owner != owner) continue;
        voices_[i].settings = settings;
        Refresh(i);
    }
}

void VoicePool::SetListener(float gain, glm::vec3 position) {
    // Kept for Resolve, which needs it for blends below 1; voices follow at their next Refresh.
    listener_ = position;
    device_->SetListener(gain, position);
}

void VoicePool::Update(double dt) {
    // Comes first, so a voice that ends within this step is freed in the same call.
    device_->Advance(dt);
    for (int i = 0; i < count_; ++i) {
        if (!voices_[i].active) continue;
        if (device_->Ended(i)) {
            Free(i);
        } else {
            Refresh(i);  // mixer parameters or the listener may have moved
        }
    }
}

int VoicePool::ActiveCount() {
    int n = 0;
    for (int i = 0; i < count_; ++i) n += voices_[i].active && !device_->Ended(i);
    return n;
}

int VoicePool::Acquire() {
    for (int i = 0; i < count_; ++i) {
        if (!voices_[i].active) return i;
    }
    // Voices that ended since the last Update are reused before any sounding one is cut off.
    for (int i = 0; i < count_; ++i) {
        if (device_->Ended(i)) {
            Free(i);
            return i;
        }
    }
    // Starting from voice 0 assumes the device has at least one voice.
    int victim = 0;
    for (int i = 1; i < count_; ++i) {
        const Voice& a = voices_[i];
        const Voice& b = voices_[victim];
        int ra = StealRank(a.applied.loop);
        int rb = StealRank(b.applied.loop);
        // With a loop of serial 5 and plain sounds of serials 9 and 12, the voice with 9 is taken.
        // A loop goes only when all voices loop, the oldest first.
        if (ra < rb || (ra == rb && a.serial < b.serial)) victim = i;
    }
    Free(victim);
    return victim;
}

void VoicePool::Free(int index) {
    Voice& v = voices_[index];
    if (!v.active) return;
    // The device must let go before the clip does, as dropping the last reference deletes the
    // clip's buffer.
    device_->Stop(index);
    v.active = false;
    v.clip.reset();
}

VoiceParams VoicePool::Resolve(const Voice& v) const {
    const VoiceSettings& s = v.settings;
    VoiceParams p;
    // Volume 0.5, scale 0.5 and group gain 0.5 give 0.125.
    p.gain = s.volume * v.volumeScale * (s.output ? s.output->Gain() : 1.0f);
    p.pitch = s.pitch;
    p.loop = s.loop && !v.oneShot;
    // A partial blend pulls the sound towards the listener: 0 sits on it (plain 2D),
    // 1 is the world position.
    if (s.spatialBlend >= 1.0f) {
        p.relative = false;
        p.position = s.position;
    } else {
        p.relative = true;
        // With the source at x = 10, the listener at x = 4 and a blend of 0.5, the offset is 3.
        p.position = s.spatialBlend * (s.position - listener_);
    }
    return p;
}

void VoicePool::Refresh(int index) {
    Voice& v = voices_[index];
    VoiceParams p = Resolve(v);
    // Skips the device call when nothing changed, which keeps refreshing every voice on each
    // Update cheap.
    if (p == v.applied) return;
    v.applied = p;
    device_->Apply(index, p);
}

}  // namespace engine::audio::detail
