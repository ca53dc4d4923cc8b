#pragma once
#include <string>

#include "tools/make_sounds/Synth.h"

namespace sounds {

/// x as a mono Ogg Vorbis stream at kRate (VBR, quality -0.1 .. 1 on libvorbis' scale),
/// with a fixed stream serial so the same samples give the same bytes; throws when
/// libvorbis refuses the settings.
std::string EncodeOgg(const Samples& x, float quality);

}  // namespace sounds
