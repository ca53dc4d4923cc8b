// The Ogg Vorbis reader: a shipped stream decodes to exactly the samples it was made
// of, the loader tells Ogg from WAVE by content, and damaged bytes give a ClipError that
// names the file, never a crash or a shorter sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Audio.h"

namespace audio = engine::audio;
namespace fs = std::filesystem;

namespace {

const fs::path kMusic = fs::path(DROPLETS_SOURCE_ASSETS) / "sounds" / "music.ogg";

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(OggReader, DecodesTheWholeStreamToItsExactLength) {
    auto clip = audio::DecodeOgg(ReadBytes(kMusic), "music.ogg");
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 44100);
    // Eight bars of 4/4 at 126 beats a minute: 32 beats of 21000 samples. The last page
    // says where the sound ends inside its last block; a reader that ignored it would
    // play up to a block of silence at every turn of the loop.
    EXPECT_EQ(clip->Frames(), 32u * 21000u);
    std::int16_t peak = 0;
    for (std::int16_t s : clip->Samples())
        peak = std::max<std::int16_t>(peak, std::int16_t(std::abs(s)));
    EXPECT_GT(peak, 3000) << "sound, not silence";
}

TEST(OggReader, LoadClipTellsTheFormatByItsBytes) {
    // An Ogg stream under a .wav name still loads: the name decides nothing.
    const fs::path disguised = fs::temp_directory_path() / "droplets-ogg-named.wav";
    fs::copy_file(kMusic, disguised, fs::copy_options::overwrite_existing);
    auto clip = audio::LoadClip(disguised.string());
    fs::remove(disguised);
    EXPECT_EQ(clip->Frames(), 32u * 21000u);
}

TEST(OggReader, DamagedStreamsAreClipErrorsNamingTheFile) {
    const std::vector<std::uint8_t> good = ReadBytes(kMusic);
    ASSERT_GT(good.size(), 10'000u);
    auto cut = [&](std::size_t n) {
        return std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(n));
    };
    std::vector<std::uint8_t> scrambledHeader = good;
    for (std::size_t i = 40; i < 200; ++i) scrambledHeader[i] ^= 0x5A;
    // The comment header opens the second page: its vendor string's length, made to claim
    // 16 MiB in a packet of a few dozen bytes.
    std::vector<std::uint8_t> vendorTooLong = good;
    const std::size_t page2 =
        std::string_view(reinterpret_cast<const char*>(good.data()), good.size()).find("OggS", 4);
    ASSERT_NE(page2, std::string_view::npos);
    const std::size_t vendor = page2 + 27 + good[page2 + 26] + 7;
    for (std::size_t i = 0; i < 4; ++i) vendorTooLong[vendor + i] = i == 3 ? 0x01 : 0x00;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"only the capture pattern", {'O', 'g', 'g', 'S'}},
        {"a WAVE file", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"cut inside the headers", cut(300)},
        {"cut in half", cut(good.size() / 2)},
        {"cut short of its end", cut(good.size() - 100)},
        {"scrambled headers", scrambledHeader},
        {"a comment length past its packet", vendorTooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)audio::DecodeOgg(c.bytes, "damaged.ogg");
            ADD_FAILURE() << "decoded";
        } catch (const audio::ClipError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("damaged.ogg: ", 0), 0u) << e.what();
        }
    }
}

}  // namespace
