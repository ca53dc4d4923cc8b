#pragma once
// The Ogg files decoded back with stb_vorbis, the decoder the game uses, so the levels the
// tool checks are the levels the game plays.
#include <string>

#include "tools/make_sounds/Synth.h"

namespace sounds {

/// Samples of a mono Ogg Vorbis stream, as floats in [-1, 1]; throws on a stream that is
/// not mono at kRate or does not decode.
Samples DecodeOgg(const std::string& bytes);

}  // namespace sounds
