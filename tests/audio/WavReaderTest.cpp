// The WAV reader: the files it must accept, and the hostile ones it must refuse with one
// clear error that names the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "WavBytes.h"
#include "platform/audio/Audio.h"

namespace audio = engine::audio;
using namespace wavbytes;

namespace {

// Gives the decoder a fixed name, which the hostile-file test later expects as the "t.wav: "
// prefix of the error text.
std::shared_ptr<audio::Clip> Decode(const Bytes& bytes) {
    return audio::DecodeWav(bytes, "t.wav");
}

TEST(WavReader, ReadsMonoSamplesExactly) {
    // Holds both ends of the 16-bit range and the values around zero, so a sign or byte-order
    // mistake changes at least one sample.
    const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 1234};
    // The rate differs from MonoWav's default of 22050, so a reader that assumed the usual rate
    // would fail here.
    auto clip = Decode(MonoWav(samples, 11025));
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 11025);
    // Fatal on purpose: std::equal below walks the clip for as many entries as samples has, and a
    // shorter clip would be read past its end. In mono, frames and samples are the same count.
    ASSERT_EQ(clip->Frames(), samples.size());
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), clip->Samples().begin()));
    EXPECT_FLOAT_EQ(clip->Length(), 6.0f / 11025.0f);
}

TEST(WavReader, SkipsOtherChunksAndAcceptsAnyChunkOrder) {
    // Stereo at 48 kHz, an odd-sized LIST chunk (padded), data before an 18-byte fmt,
    // and bytes after the RIFF body: all legal.
    Bytes fmt18 = Fmt(1, 2, 48000, 16);
    PutU16(fmt18, 0);  // cbSize
    // The LIST body is 3 bytes and its stated size stays 3, but Wav adds a pad byte. The reader
    // has to step 8 + 3 + 1 = 12 bytes to reach the data chunk; without the pad it would read the
    // next tag one byte off.
    Bytes file = Wav(
        {{"LIST", Bytes{'a', 'b', 'c'}}, {"data", Samples({10, -10, 20, -20})}, {"fmt ", fmt18}});
    // Appended after the RIFF size was written, so these 4 bytes lie outside the stated body. A
    // reader that walked to the end of the file instead would take them for half a chunk header
    // and refuse the file.
    file.insert(file.end(), {'j', 'u', 'n', 'k'});
    auto clip = Decode(file);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 48000);
    // Four interleaved samples in two channels make two frames; index 3 below is the second
    // channel of the last frame.
    EXPECT_EQ(clip->Frames(), 2u);
    EXPECT_FLOAT_EQ(clip->Length(), 2.0f / 48000.0f);
    EXPECT_EQ(clip->Samples()[3], -20);
}

// One bad file and the complaint it must cause. The error is matched as a substring, so a case can
// leave out the parts of the message it doesn't care about.
struct Hostile {
    const char* name;
    Bytes bytes;
    const char* error;  // a fragment the message must carry
};

// Drops bytes from the end and leaves the RIFF size as it was, so the header now promises more
// than the file holds. Takes a copy, so the caller's bytes stay whole. drop must not exceed the
// size, or the unsigned subtraction wraps.
Bytes Cut(Bytes b, std::size_t drop) {
    b.resize(b.size() - drop);
    return b;
}

TEST(WavReader, RefusesHostileFilesWithOneClearError) {
    const Bytes pcm = Samples(std::vector<std::int16_t>(100, 7));
    // 244 bytes in all: 12 for RIFF, its size and WAVE, 24 for the fmt chunk, 8 for the data
    // header and 200 for the samples. The truncation cases below rely on this: cutting 50 leaves
    // 194.
    const Bytes good = MonoWav(std::vector<std::int16_t>(100, 7));
    // Sizes in the messages must be computed wider than 32 bits: a RIFF size of 0xFFFFFFFF plus
    // its 8-byte header is 4294967303, which would wrap to 7. Likewise a data size of 0xFFFFFFF8
    // plus 8 would wrap to 0 and seem to fit. The fmt chunk that claims 400 bytes has only 16 + 8
    // + 200 = 224 after its header.
    const Hostile cases[] = {
        {"empty file", {}, "too short for a WAV header (0 bytes)"},
        {"header cut short", Bytes{'R', 'I', 'F', 'F', 8, 0}, "too short"},
        {"big-endian RIFX",
         [] {
             Bytes b = MonoWav({1, 2});
             b[3] = 'X';
             return b;
         }(),
         "not a RIFF WAVE file"},
        {"RIFF of another kind",
         [] {
             Bytes b = MonoWav({1, 2});
             // Offset 8 is the form type, after the RIFF tag and the size; the tag itself stays
             // valid here.
             std::memcpy(&b[8], "AVI ", 4);
             return b;
         }(),
         "not a RIFF WAVE file"},
        {"truncated file", Cut(good, 50), "truncated: RIFF header says 244 bytes, file has 194"},
        {"RIFF size near 4 GiB", Wav({{"fmt ", Fmt(1, 1, 22050, 16)}, {"data", pcm}}, 0xFFFFFFFF),
         "truncated: RIFF header says 4294967303 bytes"},
        {"data length lies", Wav({{"fmt ", Fmt(1, 1, 22050, 16)}, {"data", pcm, 1000000}}),
         "chunk \"data\" says 1000000 bytes, only 200 left"},
        {"data length would wrap", Wav({{"fmt ", Fmt(1, 1, 22050, 16)}, {"data", pcm, 0xFFFFFFF8}}),
         "chunk \"data\" says 4294967288 bytes"},
        {"fmt length lies", Wav({{"fmt ", Fmt(1, 1, 22050, 16), 400}, {"data", pcm}}),
         "chunk \"fmt \" says 400 bytes"},
        {"half a chunk header at the end",
         [&] {
             Bytes b = good;
             b.insert(b.end(), {'L', 'I', 'S', 'T'});  // 4 of a header's 8 bytes
             // Raises the low byte of the RIFF size from 236 to 240 so that it covers the extra 4
             // bytes. Otherwise they would count as trailing bytes outside the body, and the chunk
             // walk would never meet them at byte 244.
             b[4] += 4;
             return b;
         }(),
         "truncated chunk header at byte 244"},
        {"fmt chunk too short", Wav({{"fmt ", Bytes(8, 1)}, {"data", pcm}}),
         "fmt chunk too short (8)"},
        {"float samples", Wav({{"fmt ", Fmt(3, 1, 22050, 16)}, {"data", pcm}}),
         "format 3 is not PCM"},
        {"extensible header", Wav({{"fmt ", Fmt(0xFFFE, 1, 22050, 16)}, {"data", pcm}}),
         "format 65534 is not PCM"},
        {"8-bit samples", Wav({{"fmt ", Fmt(1, 1, 22050, 8)}, {"data", pcm}}), "8-bit samples"},
        {"24-bit samples", Wav({{"fmt ", Fmt(1, 1, 22050, 24)}, {"data", pcm}}), "24-bit samples"},
        {"three channels", Wav({{"fmt ", Fmt(1, 3, 22050, 16)}, {"data", pcm}}), "3 channels"},
        {"no channels", Wav({{"fmt ", Fmt(1, 0, 22050, 16, 2)}, {"data", pcm}}), "0 channels"},
        {"rate zero", Wav({{"fmt ", Fmt(1, 1, 0, 16)}, {"data", pcm}}), "sample rate 0"},
        {"block align lies", Wav({{"fmt ", Fmt(1, 1, 22050, 16, 4)}, {"data", pcm}}),
         "block align 4 does not match 1 channels"},
        {"no fmt chunk", Wav({{"data", pcm}}), "no fmt chunk"},
        {"no data chunk", Wav({{"fmt ", Fmt(1, 1, 22050, 16)}}), "no data chunk"},
        {"empty data", Wav({{"fmt ", Fmt(1, 1, 22050, 16)}, {"data", {}}}), "no samples"},
        {"half a stereo frame", Wav({{"fmt ", Fmt(1, 2, 22050, 16)}, {"data", Samples({1, 2, 3})}}),
         "data size 6 is not a whole number of frames"},
        {"two data chunks", Wav({{"fmt ", Fmt(1, 1, 22050, 16)}, {"data", pcm}, {"data", pcm}}),
         "more than one data chunk"},
        {"two fmt chunks",
         Wav({{"fmt ", Fmt(1, 1, 22050, 16)}, {"fmt ", Fmt(1, 1, 22050, 16)}, {"data", pcm}}),
         "more than one fmt chunk"},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Decode(c.bytes);
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const audio::ClipError& e) {
            const std::string what = e.what();
            // rfind with position 0 can match only at the start, so this tests for a prefix.
            EXPECT_EQ(what.rfind("t.wav: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.error), std::string::npos) << what;
        }
    }
}

// Calls the constructor directly, without the reader: three samples don't divide into stereo
// frames, an empty clip and a zero rate are refused, and one sample can't fill a six-channel
// frame.
TEST(WavReader, ClipRefusesSamplesThatAreNotWholeFrames) {
    EXPECT_THROW(audio::Clip({1, 2, 3}, 2, 22050), audio::ClipError);
    EXPECT_THROW(audio::Clip({}, 1, 22050), audio::ClipError);
    EXPECT_THROW(audio::Clip({1}, 1, 0), audio::ClipError);
    EXPECT_THROW(audio::Clip({1}, 6, 22050), audio::ClipError);
}

// LoadClip takes a path, so these tests need real files. GoogleTest builds a new fixture object
// for each test, and each makes its own temporary directory and deletes it with its contents
// afterwards.
class LoadClipFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() /
            ("droplets-wav-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Write(const std::string& name, const Bytes& bytes) {
        std::string path = (dir_ / name).string();
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before its path is returned for loading.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    std::filesystem::path dir_;
};

TEST_F(LoadClipFile, SharesOneClipPerPathWhileHeld) {
    std::string path = Write("a.wav", MonoWav({5, 6, 7}));
    auto first = audio::LoadClip(path);
    EXPECT_EQ(audio::LoadClip(path), first);
    EXPECT_EQ(first->Samples()[2], 7);

    // Watches the clip without owning it. Once first lets go, the clip can survive only if
    // something inside the loader still holds it.
    std::weak_ptr<audio::Clip> gone = first;
    first.reset();
    EXPECT_TRUE(gone.expired()) << "the cache must not keep clips alive";
}

TEST_F(LoadClipFile, NamesTheFileInErrors) {
    // The whole file is 44 + 8 = 52 bytes; dropping 3 leaves the header claiming more than is
    // there.
    std::string bad = Write("bad.wav", Cut(MonoWav({1, 2, 3, 4}), 3));
    try {
        (void)audio::LoadClip(bad);  // only the error matters
        ADD_FAILURE() << "accepted";
    } catch (const audio::ClipError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(bad + ": truncated", 0), 0u) << e.what();
    }
    std::string missing = (dir_ / "missing.wav").string();
    EXPECT_THROW(
        {
            try {
                (void)audio::LoadClip(missing);
            } catch (const audio::ClipError& e) {
                EXPECT_EQ(std::string(e.what()), missing + ": cannot open file");
                // Passes the error on to EXPECT_THROW, which would otherwise see a block that
                // threw nothing and fail.
                throw;
            }
        },
        audio::ClipError);
}

}  // namespace
