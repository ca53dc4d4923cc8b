#pragma once
// The Ogg files decoded back with stb_vorbis, the decoder the game uses, so the levels the
// tool checks are the levels the game plays.
#include <string>

#include "tools/make_sounds/Synth.h"

namespace sounds {

/// Channels of an Ogg Vorbis stream, as floats in [-1, 1]; throws on a stream that is
/// not at kRate or does not decode.
Channels DecodeOgg(const std::string& bytes);

}  // namespace sounds
