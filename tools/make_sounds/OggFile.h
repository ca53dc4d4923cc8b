#pragma once
#include <string>

#include "tools/make_sounds/Synth.h"

namespace sounds {

/// x (mono or stereo) as an Ogg Vorbis stream at kRate (VBR, quality -0.1 .. 1 on
/// libvorbis' scale), with a fixed stream serial so the same samples give the same bytes;
/// throws when libvorbis refuses the settings.
std::string EncodeOgg(const Channels& x, float quality);

}  // namespace sounds
