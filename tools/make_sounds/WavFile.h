#pragma once
#include <string>

#include "tools/make_sounds/Synth.h"

namespace sounds {

/// x as a 16-bit PCM WAVE file at kRate, one channel per Samples (interleaved).
std::string EncodeWav(const Channels& x);

/// Writes bytes through a temporary file renamed into place, so a failed run never
/// leaves half a file; throws on failure.
void WriteFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace sounds
