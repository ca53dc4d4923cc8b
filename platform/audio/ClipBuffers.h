#pragma once
// Internal to the audio module: a clip's copy on the open OpenAL device. The device makes
// it on first play and deletes whatever is left when it closes; a clip that dies first
// deletes its own.
#include "platform/audio/Audio.h"

namespace engine::audio::detail {

struct ClipAccess {
    static DeviceBuffer& Buffer(const Clip& clip) { return clip.buffer_; }
};

/// Deletes the clip's buffer if it belongs to the device that is open now.
void ReleaseClipBuffer(DeviceBuffer& buffer);

}  // namespace engine::audio::detail
