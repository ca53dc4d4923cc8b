#include "tools/make_sounds/OggDecode.h"

#include <cstdlib>
#include <stdexcept>

#define STB_VORBIS_NO_STDIO
#include <stb/stb_vorbis.h>

namespace sounds {

Samples DecodeOgg(const std::string& bytes) {
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    const int frames =
        stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                 int(bytes.size()), &channels, &rate, &pcm);
    if (frames <= 0) throw std::runtime_error("an Ogg stream made here does not decode");
    Samples out(static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = float(pcm[i]) / 32768.0f;
    std::free(pcm);
    if (channels != 1 || rate != kRate) {
        throw std::runtime_error("an Ogg stream made here is not mono at the sound rate");
    }
    return out;
}

}  // namespace sounds
