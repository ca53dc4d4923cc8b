#pragma once
#include <string>

#include "tools/make_sounds/Synth.h"

namespace sounds {

/// Writes x as 16-bit mono PCM at kRate, through a temporary file renamed into place so
/// a failed run never leaves half a file; returns the bytes written, throws on failure.
std::size_t WriteWav(const std::string& path, const Samples& x);

}  // namespace sounds
