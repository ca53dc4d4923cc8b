// make_sounds OUT_DIR
// Synthesises the game's sounds into OUT_DIR and prints their levels as the game plays
// them. The short effects are 16-bit mono WAV files, the long ones (and any whose WAV
// would be much bigger) Ogg Vorbis; every Ogg file is decoded back here with the game's
// decoder, so the levels and seams printed are those of what the game hears. The mix
// rules of the sound design are checked and the run fails if one is broken: the break is
// the loudest moment, at least 6 dB over a gate note; loops run on without a seam. Same
// input, same bytes: all randomness is seeded and the Ogg streams have a fixed serial.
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

struct Recipe {
    const char* file;
    Samples (*make)();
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
const Recipe kRecipes[] = {
    {"button.ogg", Button, false, Format::Ogg, -6.0f, 1.0f},
    {"positive.ogg", Positive, false, Format::Ogg, -10.5f, 1.0f},
    {"break.ogg", Break, false, Format::Ogg, -1.5f, 1.0f},
    {"win.ogg", Win, false, Format::Ogg, -6.0f, 1.0f},
    {"lose.ogg", Lose, false, Format::Ogg, -10.0f, 1.0f},
    {"pour.ogg", Pour, true, Format::Ogg, -21.0f, 0.45f},
    {"music.ogg", Music, true, Format::Ogg, -12.0f, 1.0f},
};
constexpr float kBreakOverGateDb = 6.0f;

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
            Samples x = r.make();
            NormalizePeak(x, Gain(r.peakDb) / r.inGame);
            const std::string wav = EncodeWav(x);
            const std::string ogg = EncodeOgg(x, kOggQuality);
            const std::string& bytes = r.format == Format::Ogg ? ogg : wav;
            const Samples heard = r.format == Format::Ogg ? DecodeOgg(ogg) : x;
            if (heard.size() != x.size()) {
                std::fprintf(stderr, "make_sounds: %s decodes to %zu samples, not %zu\n", r.file,
                             heard.size(), x.size());
                ok = false;
            }
            Levels l = Measure(heard, r.loop);
            l.peak *= r.inGame;
            l.rms *= r.inGame;
            l.loudest *= r.inGame;
            made.push_back({&r, l});

            std::string notes;
            if (r.loop) {
                Seam seam = MeasureSeam(heard);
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
                        double(x.size()) / kRate, Dbfs(l.peak), Dbfs(l.rms), Dbfs(l.loudest),
                        bytes.size(), wav.size(), ogg.size(), notes.c_str());
        }
        std::printf("total %zu bytes\n", total);

        const Made* brk = nullptr;
        const Made* gate = nullptr;
        for (const Made& m : made) {
            if (m.recipe->make == Break) brk = &m;
            if (m.recipe->make == Positive) gate = &m;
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
