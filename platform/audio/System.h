#pragma once
// Internal to the audio module: the one open output, shared by every Source.
#include "platform/audio/VoicePool.h"

namespace engine::audio::detail {

/// The open voice pool, or nullptr before Init and after Shutdown.
VoicePool* Pool();

}  // namespace engine::audio::detail
