#pragma once
// Reads what OpenAL Soft's wave backend recorded (float or 16-bit, plain or extensible
// header) and measures it: where the sound is, how loud, at which frequency.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace recording {

struct Mix {
    int rate = 0;
    std::vector<float> left;   // a centred mono source is in both channels
    std::vector<float> right;  // empty for a mono recording
};

inline Mix Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(f)), {});
    auto u16 = [&](std::size_t p) { return std::uint32_t(b.at(p) | (b.at(p + 1) << 8)); };
    auto u32 = [&](std::size_t p) { return u16(p) | (u16(p + 2) << 16); };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0) {
        throw std::runtime_error(path + ": no recording");
    }
    Mix mix;
    std::uint32_t channels = 0, bits = 0;
    bool isFloat = false;
    for (std::size_t p = 12; p + 8 <= b.size();) {
        std::uint32_t len = u32(p + 4);
        if (std::memcmp(&b[p], "fmt ", 4) == 0) {
            std::uint32_t code = u16(p + 8);
            if (code == 0xFFFE) code = u16(p + 8 + 24);  // sub-format of an extensible header
            channels = u16(p + 10);
            mix.rate = int(u32(p + 12));
            bits = u16(p + 22);
            isFloat = code == 3;
        } else if (std::memcmp(&b[p], "data", 4) == 0) {
            std::size_t end = std::min<std::size_t>(b.size(), p + 8 + std::size_t(len));
            std::size_t frame = channels * bits / 8;
            for (std::size_t q = p + 8; frame && q + frame <= end; q += frame) {
                auto sample = [&](std::size_t at) {
                    if (!isFloat) return float(std::int16_t(u16(at))) / 32768.0f;
                    float v;
                    std::memcpy(&v, &b[at], 4);
                    return v;
                };
                mix.left.push_back(sample(q));
                if (channels > 1) mix.right.push_back(sample(q + bits / 8));
            }
        }
        p += 8 + std::size_t(len) + (len & 1);
    }
    return mix;
}

inline float Peak(const std::vector<float>& x, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float peak = 0.0f;
    for (std::size_t i = from; i < std::min(to, x.size()); ++i)
        peak = std::max(peak, std::abs(x[i]));
    return peak;
}

/// First and one-past-last sample louder than threshold; {0, 0} when none is.
inline std::pair<std::size_t, std::size_t> Span(const std::vector<float>& x, float threshold) {
    std::size_t first = x.size(), last = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::abs(x[i]) > threshold) {
            first = std::min(first, i);
            last = i + 1;
        }
    }
    return first < last ? std::pair{first, last} : std::pair<std::size_t, std::size_t>{0, 0};
}

/// Amplitude of the frequency hz in x[from, to) (Goertzel).
inline double Amplitude(const std::vector<float>& x, int rate, double hz, std::size_t from,
                        std::size_t to) {
    double w = 2.0 * std::numbers::pi * hz / rate, c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        double s0 = x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / double(to - from);
}

}  // namespace recording
