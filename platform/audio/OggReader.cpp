// Ogg Vorbis reader on stb_vorbis, decoding the whole stream into a clip at load time:
// the long sounds (music, the pour) ship compressed and play from memory like the rest.
// The stream is pulled in blocks with a ceiling on the decoded length, so a small file
// that decodes to hours of silence is an error, not a memory blow-up.
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_INTEGER_CONVERSION
#define STB_VORBIS_MAX_CHANNELS 2
#include <stb/stb_vorbis.h>

namespace engine::audio {
namespace {

// Ten minutes at 48 kHz: far beyond any sound of the game, small enough to allocate.
constexpr std::size_t kMaxFrames = 10u * 60u * 48000u;
constexpr unsigned kMaxRate = 1'000'000;

struct Closer {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

// True when the bytes end with a whole Ogg page flagged as the stream's last. A file cut
// short ends inside a page or on one that is not the last, and stb_vorbis would decode
// what is there without a word.
bool EndsOnTheLastPage(std::span<const std::uint8_t> b) {
    constexpr std::size_t kHeader = 27, kMaxPage = kHeader + 255 + 255 * 255;
    if (b.size() < kHeader) return false;
    const std::size_t lowest = b.size() > kMaxPage ? b.size() - kMaxPage : 0;
    for (std::size_t pos = b.size() - kHeader + 1; pos-- > lowest;) {
        if (b[pos] != 'O' || b[pos + 1] != 'g' || b[pos + 2] != 'g' || b[pos + 3] != 'S' ||
            b[pos + 4] != 0) {
            continue;
        }
        const std::size_t segments = b[pos + 26];
        if (pos + kHeader + segments > b.size()) continue;
        std::size_t end = pos + kHeader + segments;
        for (std::size_t i = 0; i < segments; ++i) end += b[pos + kHeader + i];
        if (end == b.size()) return (b[pos + 5] & 0x04) != 0;  // header type: end of stream
    }
    return false;
}

// The second packet of the stream (the comment header), gathered from the pages it lies
// on; empty when the pages end before it does.
std::vector<std::uint8_t> CommentPacket(std::span<const std::uint8_t> b) {
    constexpr std::size_t kHeader = 27;
    std::vector<std::uint8_t> packet;
    int index = 0;  // packet being read: 0 the identification header, 1 the comments
    for (std::size_t pos = 0; pos + kHeader <= b.size();) {
        if (b[pos] != 'O' || b[pos + 1] != 'g' || b[pos + 2] != 'g' || b[pos + 3] != 'S') break;
        const std::size_t segments = b[pos + 26];
        std::size_t body = pos + kHeader + segments;
        if (body > b.size()) break;
        for (std::size_t i = 0; i < segments; ++i) {
            const std::size_t length = b[pos + kHeader + i];
            if (body + length > b.size()) return {};
            if (index == 1)
                packet.insert(packet.end(), b.begin() + std::ptrdiff_t(body),
                              b.begin() + std::ptrdiff_t(body + length));
            body += length;
            if (length < 255 && index++ == 1) return packet;  // a short segment ends a packet
        }
        pos = body;
    }
    return {};
}

// stb_vorbis allocates what the comment header's own lengths say and then fills it byte
// by byte; a length near 2^31 overflows its size sum. Every length must fit in the packet.
bool CommentLengthsFit(const std::vector<std::uint8_t>& p) {
    std::size_t at = 7;  // packet type and "vorbis"
    auto length = [&](std::uint64_t* out) {
        if (p.size() < at + 4) return false;
        *out = std::uint64_t(p[at]) | std::uint64_t(p[at + 1]) << 8 |
               std::uint64_t(p[at + 2]) << 16 | std::uint64_t(p[at + 3]) << 24;
        at += 4;
        return true;
    };
    std::uint64_t vendor = 0, count = 0;
    if (!length(&vendor) || vendor > p.size() - at) return false;
    at += std::size_t(vendor);
    if (!length(&count) || count > (p.size() - at) / 4) return false;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t comment = 0;
        if (!length(&comment) || comment > p.size() - at) return false;
        at += std::size_t(comment);
    }
    return true;
}

}  // namespace

bool LooksLikeOgg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && bytes[0] == 'O' && bytes[1] == 'g' && bytes[2] == 'g' &&
           bytes[3] == 'S';
}

std::shared_ptr<Clip> DecodeOgg(std::span<const std::uint8_t> bytes, std::string_view name) {
    auto fail = [&](const std::string& why) -> ClipError {
        return ClipError(std::string(name) + ": " + why);
    };
    if (!LooksLikeOgg(bytes)) throw fail("not an Ogg stream");
    if (bytes.size() > std::size_t(INT_MAX)) throw fail("Ogg file too large");
    if (!EndsOnTheLastPage(bytes)) throw fail("truncated: the Ogg stream has no last page");
    if (!CommentLengthsFit(CommentPacket(bytes))) {
        throw fail("damaged Ogg Vorbis comment header (lengths past its end)");
    }
    int error = 0;
    std::unique_ptr<stb_vorbis, Closer> vorbis(
        stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &error, nullptr));
    if (!vorbis)
        throw fail("not a readable Ogg Vorbis stream (stb_vorbis error " + std::to_string(error) +
                   ")");
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels != 1 && info.channels != 2) {
        throw fail(std::to_string(info.channels) + " channels (need mono or stereo)");
    }
    if (info.sample_rate == 0 || info.sample_rate > kMaxRate) {
        throw fail("sample rate " + std::to_string(info.sample_rate) + " out of range");
    }

    const std::size_t channels = std::size_t(info.channels);
    std::vector<std::int16_t> samples;
    constexpr std::size_t kBlockFrames = 4096;
    std::vector<float> block(kBlockFrames * channels);
    for (;;) {
        // Floats, converted here: stb's own integer path overflows on the wild values a
        // damaged stream can decode to.
        const int frames = stb_vorbis_get_samples_float_interleaved(
            vorbis.get(), info.channels, block.data(), int(block.size()));
        if (frames <= 0) break;
        if (samples.size() / channels + std::size_t(frames) > kMaxFrames) {
            throw fail("decodes to more than " + std::to_string(kMaxFrames) + " frames");
        }
        for (std::size_t i = 0; i < std::size_t(frames) * channels; ++i) {
            const float v = block[i] * 32768.0f;  // NaN fails every test below and becomes 0
            samples.push_back(v >= 32767.0f    ? std::int16_t(32767)
                              : v <= -32768.0f ? std::int16_t(-32768)
                              : v == v         ? std::int16_t(std::lrint(v))
                                               : std::int16_t(0));
        }
    }
    // The pull API stops quietly on a damaged page; a stream that ends before its last
    // page is a damaged file, not a shorter sound.
    const int status = stb_vorbis_get_error(vorbis.get());
    if (status != VORBIS__no_error && status != VORBIS_need_more_data) {
        throw fail("damaged Ogg Vorbis stream (stb_vorbis error " + std::to_string(status) + ")");
    }
    if (samples.empty()) throw fail("no samples");
    return std::make_shared<Clip>(std::move(samples), info.channels, int(info.sample_rate));
}

}  // namespace engine::audio
