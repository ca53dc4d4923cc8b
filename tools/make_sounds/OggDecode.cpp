/*
 * Decodes a whole in-memory Ogg Vorbis stream in one call and splits the interleaved 16-bit result
 * into one float buffer per channel.
 */
#include "tools/make_sounds/OggDecode.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#define STB_VORBIS_NO_STDIO
#include <stb/stb_vorbis.h>

namespace sounds {

Channels DecodeOgg(const std::string& bytes) {
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    const int frames =
        stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                 int(bytes.size()), &channels, &rate, &pcm);
    if (frames <= 0) throw std::runtime_error("an Ogg stream made here does not decode");
    Channels out(static_cast<std::size_t>(std::max(channels, 0)),
                 Samples(static_cast<std::size_t>(frames)));
    for (std::size_t c = 0; c < out.size(); ++c) {
        // Frame i of channel c sits at i * channels + c: in stereo, frame 3 of the right channel
        // is pcm[7].
        for (std::size_t i = 0; i < out[c].size(); ++i)
            out[c][i] = float(pcm[i * out.size() + c]) / 32768.0f;
    }
    // stb_vorbis allocates pcm with malloc, so it is freed here, before the check below can throw.
    std::free(pcm);
    if (out.empty() || rate != kRate) {
        throw std::runtime_error("an Ogg stream made here is not at the sound rate");
    }
    return out;
}

}  // namespace sounds
