// RIFF WAVE reader for 16-bit PCM. Every length the file states is checked against the
// bytes actually there before it is used, so a truncated or lying file gives an error,
// never a read past the end.
#include <cstring>
#include <optional>
#include <string>

#include "platform/audio/Audio.h"

namespace engine::audio {
namespace {

constexpr std::uint16_t kFormatPcm = 1;

// Low byte first, whatever the host's byte order: 0x44 0xAC gives 0xAC44, or 44100. Neither this
// nor U32 checks bounds, so the caller must know the bytes are there.
std::uint16_t U16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
    // Each byte is widened before its shift; a plain int shifted by 24 would reach the sign bit
    // for a top byte of 0x80 or more.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
bool Tag(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

struct Format {
    std::uint16_t code, channels, blockAlign, bits;
    std::uint32_t rate;
};

}  // namespace

// Walks the chunks once, noting fmt and data in whichever order they come and skipping other ids.
// The format is judged only after the walk, so a broken chunk is reported before an unsupported
// format. Each failure throws a ClipError that starts with `name`.
std::shared_ptr<Clip> DecodeWav(std::span<const std::uint8_t> bytes, std::string_view name) {
    auto fail = [&](const std::string& why) -> ClipError {
        return ClipError(std::string(name) + ": " + why);
    };
    const std::size_t size = bytes.size();
    const std::uint8_t* b = bytes.data();
    if (size < 12) throw fail("too short for a WAV header (" + std::to_string(size) + " bytes)");
    if (!Tag(b, "RIFF") || !Tag(b + 8, "WAVE")) throw fail("not a RIFF WAVE file");
    // 64-bit sums: a stated length near 4 GiB must not wrap around and look small.
    const std::uint64_t riffEnd = 8 + std::uint64_t(U32(b + 4));
    // Only a stated end past the buffer is an error; extra bytes after riffEnd are ignored. A
    // stated length of 0 gives riffEnd 8, the loop never runs and the missing fmt chunk is
    // reported.
    if (riffEnd > size) {
        throw fail("truncated: RIFF header says " + std::to_string(riffEnd) + " bytes, file has " +
                   std::to_string(size));
    }

    std::optional<Format> fmt;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    std::uint64_t pos = 12;
    while (pos < riffEnd) {
        if (riffEnd - pos < 8) throw fail("truncated chunk header at byte " + std::to_string(pos));
        const std::uint8_t* chunk = b + pos;
        const std::uint64_t length = U32(chunk + 4);
        const std::uint64_t body = pos + 8;
        const std::string id(reinterpret_cast<const char*>(chunk), 4);
        // The header check above ensures body <= riffEnd, so this unsigned subtraction cannot
        // wrap.
        if (length > riffEnd - body) {
            throw fail("chunk \"" + id + "\" says " + std::to_string(length) + " bytes, only " +
                       std::to_string(riffEnd - body) + " left");
        }
        if (Tag(chunk, "fmt ")) {
            if (fmt) throw fail("more than one fmt chunk");
            if (length < 16) throw fail("fmt chunk too short (" + std::to_string(length) + ")");
            const std::uint8_t* f = b + body;
            // Values follow the field order of Format, not the file order, so rate comes last
            // though it sits at offset 4. Bytes past the first 16 are ignored.
            fmt = Format{U16(f), U16(f + 2), U16(f + 12), U16(f + 14), U32(f + 4)};
        } else if (Tag(chunk, "data")) {
            if (haveData) throw fail("more than one data chunk");
            data = bytes.subspan(body, length);
            haveData = true;
        }
        // A 5-byte chunk at 12 has its body at 20 and the next header at 26. If the file ends at
        // 25 without the pad byte, pos passes riffEnd and the loop just ends.
        pos = body + length + (length & 1);  // chunks are padded to even sizes
    }

    if (!fmt) throw fail("no fmt chunk");
    if (!haveData) throw fail("no data chunk");
    if (fmt->code != kFormatPcm) {
        throw fail("format " + std::to_string(fmt->code) + " is not PCM (need 16-bit PCM)");
    }
    if (fmt->bits != 16) throw fail(std::to_string(fmt->bits) + "-bit samples (need 16-bit)");
    if (fmt->channels != 1 && fmt->channels != 2) {
        throw fail(std::to_string(fmt->channels) + " channels (need mono or stereo)");
    }
    if (fmt->rate == 0 || fmt->rate > 1'000'000) {
        throw fail("sample rate " + std::to_string(fmt->rate) + " out of range");
    }
    if (fmt->blockAlign != fmt->channels * 2) {
        throw fail("block align " + std::to_string(fmt->blockAlign) + " does not match " +
                   std::to_string(fmt->channels) + " channels of 16 bits");
    }
    if (data.empty()) throw fail("no samples");
    // Stereo frames take 4 bytes, so 10 bytes of data are refused. Passing also means the size is
    // even, so halving it below loses nothing.
    if (data.size() % fmt->blockAlign != 0) {
        throw fail("data size " + std::to_string(data.size()) + " is not a whole number of frames");
    }

    std::vector<std::int16_t> samples(data.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = std::int16_t(U16(data.data() + 2 * i));
    }
    return std::make_shared<Clip>(std::move(samples), fmt->channels, int(fmt->rate));
}

}  // namespace engine::audio
