/*
 * Builds a 16-bit PCM WAVE file in memory, with numbers stored low byte first by Put16 and Put32,
 * and writes finished bytes to disk by way of a temporary file.
 */
#include "tools/make_sounds/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace sounds {
namespace {

void Put16(std::string& b, std::uint32_t v) {
    b.push_back(char(v & 0xFF));
    b.push_back(char((v >> 8) & 0xFF));
}
void Put32(std::string& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

}  // namespace

std::string EncodeWav(const Channels& x) {
    const auto channels = std::uint32_t(x.size());
    const std::size_t frames = x.front().size();
    const auto dataBytes = std::uint32_t(frames * channels * 2);
    std::string b;
    b.reserve(44 + dataBytes);
    b += "RIFF";
    // The RIFF size leaves out the first 8 bytes, the tag and this field, so the 44-byte header
    // counts as 36.
    Put32(b, 36 + dataBytes);
    b += "WAVEfmt ";
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, channels);
    Put32(b, kRate);
    Put32(b, kRate * 2 * channels);
    Put16(b, std::uint32_t(2 * channels));
    Put16(b, 16);
    b += "data";
    Put32(b, dataBytes);
    for (std::size_t i = 0; i < frames; ++i) {
        for (const Samples& c : x) {
            // Clamping first keeps the result within -32767 .. 32767, so the 16-bit cast cannot
            // wrap; 0.5 becomes 16384.
            long v = std::lround(std::clamp(c[i], -1.0f, 1.0f) * 32767.0f);
            Put16(b, std::uint32_t(std::uint16_t(std::int16_t(v))));
        }
    }
    return b;
}

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), std::streamsize(bytes.size()));
        f.flush();
        if (!f) throw std::runtime_error(temp + ": write failed");
    }
    // The inner block has closed the stream by now; some platforms refuse to rename an open file.
    std::filesystem::rename(temp, path);
}

}  // namespace sounds
