#pragma once
#include <string>

#include "tools/make_sounds/Synth.h"

namespace sounds {

/// x as a 16-bit mono PCM WAVE file at kRate.
std::string EncodeWav(const Samples& x);

/// Writes bytes through a temporary file renamed into place, so a failed run never
/// leaves half a file; throws on failure.
void WriteFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace sounds
