// make_sounds OUT_DIR
// Synthesises the game's sounds into OUT_DIR and prints their levels as the game plays
// them. The short effects are 16-bit mono WAV files, the long ones (and any whose WAV
// would be much bigger) Ogg Vorbis; every Ogg file is decoded back here with the game's
// decoder, so the levels and seams printed are those of what the game hears. The mix
// rules of the sound design are checked and the run fails if one is broken: the break is
// the loudest moment, at least 6 dB over a gate note; loops run on without a seam. Same
// input, same bytes: all randomness is seeded and the Ogg streams have a fixed serial.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/make_sounds/Levels.h"
#include "tools/make_sounds/OggDecode.h"
#include "tools/make_sounds/OggFile.h"
#include "tools/make_sounds/Sounds.h"
#include "tools/make_sounds/WavFile.h"

namespace {

using namespace sounds;

enum class Format { Wav, Ogg };

// A mono recipe as one channel.
template <Samples (*Make)()>
Channels Mono() {
    return {Make()};
}

struct Recipe {
    const char* file;
    Channels (*make)();
    bool loop;
    Format format;
    float peakDb;  // peak as heard in the game, dBFS
    float inGame;  // volume the game plays it at (the source's or the catalogue row's)
};

// Ogg quality (libvorbis' 0..1 scale): 0.4 keeps the shards and shaker clean.
constexpr float kOggQuality = 0.4f;
// The mix: the break peaks near -1 dBFS and is the loudest moment; a gate note sits
// 9 dB under it so a flood of them never rivals it; the music and the pour are beds that
// the effects read over, the music still plainly heard. The spout's source plays the pour
// at 0.45 (tools/make_levels); every other sound plays at volume 1 through a 0 dB group.
// Levels are of the files; the tool prints them as they reach the two output channels:
// OpenAL plays a mono sound 3 dB down in each, a stereo one (the break) as it stands.
const Recipe kRecipes[] = {
    {"button.ogg", Mono<Button>, false, Format::Ogg, -6.0f, 1.0f},
    {"positive.ogg", Mono<Positive>, false, Format::Ogg, -9.0f, 1.0f},
    {"break.ogg", Break, false, Format::Ogg, -1.2f, 1.0f},
    {"win.ogg", Mono<Win>, false, Format::Ogg, -4.0f, 1.0f},
    {"lose.ogg", Mono<Lose>, false, Format::Ogg, -8.0f, 1.0f},
    {"pour.ogg", Mono<Pour>, true, Format::Ogg, -19.0f, 0.45f},
    {"music.ogg", Mono<Music>, true, Format::Ogg, -8.0f, 1.0f},
};
constexpr float kBreakOverGateDb = 6.0f;
// What reaches each output channel of a mono sound panned to the middle (-3 dB).
const float kMonoPan = float(1.0 / std::sqrt(2.0));

float Gain(float dB) {
    return float(std::pow(10.0, dB / 20.0));
}

struct Made {
    const Recipe* recipe;
    Levels heard;  // levels in the game (file levels x inGame)
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds OUT_DIR\n");
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        bool ok = true;
        std::size_t total = 0;
        std::vector<Made> made;
        std::printf("%-13s %5s %8s %8s %8s %9s %9s %9s  %s\n", "file", "sec", "peak dB", "rms dB",
                    "loud dB", "bytes", "as wav", "as ogg", "notes (levels in game)");
        for (const Recipe& r : kRecipes) {
            Channels x = r.make();
            NormalizePeak(x, Gain(r.peakDb) / r.inGame);
            const std::string wav = EncodeWav(x);
            const std::string ogg = EncodeOgg(x, kOggQuality);
            const std::string& bytes = r.format == Format::Ogg ? ogg : wav;
            const Channels heard = r.format == Format::Ogg ? DecodeOgg(ogg) : x;
            if (heard.size() != x.size() || heard.front().size() != x.front().size()) {
                std::fprintf(stderr, "make_sounds: %s decodes to other channels or lengths\n",
                             r.file);
                ok = false;
            }
            Levels l;  // in the loudest output channel
            const float gain = r.inGame * (heard.size() == 1 ? kMonoPan : 1.0f);
            for (const Samples& channel : heard) {
                const Levels c = Measure(channel, r.loop);
                l.peak = std::max(l.peak, c.peak * gain);
                l.rms = std::max(l.rms, c.rms * gain);
                l.loudest = std::max(l.loudest, c.loudest * gain);
            }
            made.push_back({&r, l});

            std::string notes = heard.size() == 2 ? "stereo " : "";
            if (r.loop) {
                Seam seam = MeasureSeam(heard.front());
                char buf[96];
                std::snprintf(buf, sizeof buf, "seam step %.4f, largest inside %.4f", seam.atSeam,
                              seam.largestInside);
                notes += buf;
                if (seam.atSeam > seam.largestInside) {
                    notes += " SEAM";
                    ok = false;
                }
            }
            WriteFileAtomically((dir / r.file).string(), bytes);
            total += bytes.size();
            std::printf("%-13s %5.2f %8.1f %8.1f %8.1f %9zu %9zu %9zu  %s\n", r.file,
                        double(x.front().size()) / kRate, Dbfs(l.peak), Dbfs(l.rms),
                        Dbfs(l.loudest), bytes.size(), wav.size(), ogg.size(), notes.c_str());
        }
        std::printf("total %zu bytes\n", total);

        const Made* brk = nullptr;
        const Made* gate = nullptr;
        for (const Made& m : made) {
            if (m.recipe->make == Break) brk = &m;
            if (m.recipe->make == Mono<Positive>) gate = &m;
        }
        const double overGate = Dbfs(brk->heard.peak) - Dbfs(gate->heard.peak);
        std::printf("break over gate note: %+.1f dB peak (at least %+.1f)\n", overGate,
                    double(kBreakOverGateDb));
        if (overGate < kBreakOverGateDb) ok = false;
        for (const Made& m : made) {
            if (&m != brk && m.heard.loudest >= brk->heard.loudest) {
                std::fprintf(stderr, "make_sounds: %s feels louder than the break\n",
                             m.recipe->file);
                ok = false;
            }
        }
        if (!ok) {
            std::fprintf(stderr, "make_sounds: a sound breaks the mix or loop rules\n");
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sounds: %s\n", e.what());
        return 1;
    }
    return 0;
}
