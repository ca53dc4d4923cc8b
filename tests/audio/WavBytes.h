#pragma once
// Builds WAV files byte by byte, including ones that lie about their own lengths.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace wavbytes {

using Bytes = std::vector<std::uint8_t>;

inline void PutU16(Bytes& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
inline void PutU32(Bytes& b, std::uint32_t v) {
    PutU16(b, v & 0xFFFF);
    PutU16(b, v >> 16);
}
inline void PutTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(tag[i]));  // GCC 12 misreads insert()
}

/// The body of a fmt chunk; blockAlign 0 means the right one.
inline Bytes Fmt(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                 std::uint16_t bits, std::uint16_t blockAlign = 0) {
    if (blockAlign == 0) blockAlign = std::uint16_t(channels * bits / 8);
    Bytes b;
    PutU16(b, format);
    PutU16(b, channels);
    PutU32(b, rate);
    PutU32(b, rate * blockAlign);
    PutU16(b, blockAlign);
    PutU16(b, bits);
    return b;
}

inline Bytes Samples(const std::vector<std::int16_t>& samples) {
    Bytes b;
    for (std::int16_t s : samples) PutU16(b, std::uint16_t(s));
    return b;
}

struct Chunk {
    std::string tag;
    Bytes body;
    std::optional<std::uint32_t> statedSize = std::nullopt;  // a lie, when set
};

/// A RIFF WAVE file of these chunks (padded to even sizes), RIFF size correct unless given.
inline Bytes Wav(const std::vector<Chunk>& chunks,
                 std::optional<std::uint32_t> riffSize = std::nullopt) {
    Bytes body;
    PutTag(body, "WAVE");
    for (const Chunk& c : chunks) {
        PutTag(body, c.tag.c_str());
        PutU32(body, c.statedSize.value_or(std::uint32_t(c.body.size())));
        body.insert(body.end(), c.body.begin(), c.body.end());
        if (c.body.size() % 2) body.push_back(0);
    }
    Bytes file;
    PutTag(file, "RIFF");
    PutU32(file, riffSize.value_or(std::uint32_t(body.size())));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

/// A plain valid mono 16-bit file.
inline Bytes MonoWav(const std::vector<std::int16_t>& samples, std::uint32_t rate = 22050) {
    return Wav({{"fmt ", Fmt(1, 1, rate, 16)}, {"data", Samples(samples)}});
}

}  // namespace wavbytes
