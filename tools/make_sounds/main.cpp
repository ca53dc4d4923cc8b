// make_sounds OUT_DIR
// Synthesises the game's sounds into OUT_DIR as 16-bit mono WAV files and prints their
// levels. The sound design asks for short, soft sounds with nothing louder than the
// button click, so every sound is levelled against the click here, counting the boost
// its mixer group gets in the game (music plays at +6 dB), and the run fails if any
// rule is broken. Same input, same bytes: all randomness is seeded.
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/make_sounds/Levels.h"
#include "tools/make_sounds/Sounds.h"
#include "tools/make_sounds/WavFile.h"

namespace {

using namespace sounds;

struct Recipe {
    const char* file;
    Samples (*make)();
    bool loop;
    float peak;         // target peak, full scale = 1
    float inGameBoost;  // gain the game's mixer adds on top (music: +6 dB)
    float headroom;     // most of the click's loudness it may reach, as heard in the game
};

constexpr float kClickPeak = 0.5f;  // -6 dBFS: the loudest thing in the game
// Effects stay 1 dB under the click; beds that sound all the time (the pour loop, the
// music) sit further down so the effects read over them.
constexpr float kEffect = 0.9f, kBed = 0.7f, kMusic = 0.6f;
const float kPlus6dB = float(std::pow(10.0, 6.0 / 20.0));

const Recipe kRecipes[] = {
    {"button.wav", Button, false, kClickPeak, 1.0f, 1.0f},
    {"positive.wav", Positive, false, 0.36f, 1.0f, kEffect},
    {"break.wav", Break, false, 0.42f, 1.0f, kEffect},
    {"win.wav", Win, false, 0.34f, 1.0f, kEffect},
    {"splat.wav", Splat, false, 0.3f, 1.0f, kEffect},
    {"pour.wav", Pour, true, 0.24f, 1.0f, kBed},
    {"music.wav", Music, true, 0.2f, kPlus6dB, kMusic},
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
        Levels click;
        bool ok = true;
        std::size_t total = 0;
        std::printf("%-13s %6s %9s %9s %12s %9s  %s\n", "file", "sec", "peak dB", "rms dB",
                    "loud50ms dB", "bytes", "notes");
        for (const Recipe& r : kRecipes) {
            Samples x = r.make();
            NormalizePeak(x, r.peak);
            Levels l = Measure(x, r.loop);
            if (r.make == Button) {
                click = l;
            } else {
                // Quieter than the click where it feels loudest, as heard in the game.
                float ceiling = r.headroom * click.loudest / r.inGameBoost;
                if (l.loudest > ceiling) {
                    for (float& s : x) s *= ceiling / l.loudest;
                    l = Measure(x, r.loop);
                }
            }
            std::string notes;
            if (r.make != Button && (l.peak * r.inGameBoost > click.peak ||
                                     l.loudest * r.inGameBoost > click.loudest)) {
                notes += "LOUDER THAN THE CLICK ";
                ok = false;
            }
            if (r.inGameBoost != 1.0f) notes += "(+6 dB in game) ";
            if (r.loop) {
                Seam seam = MeasureSeam(x);
                char buf[96];
                std::snprintf(buf, sizeof buf, "seam step %.4f, largest inside %.4f", seam.atSeam,
                              seam.largestInside);
                notes += buf;
                if (seam.atSeam > seam.largestInside) ok = false;
            }
            std::size_t bytes = WriteWav((dir / r.file).string(), x);
            total += bytes;
            std::printf("%-13s %6.2f %9.1f %9.1f %12.1f %9zu  %s\n", r.file,
                        double(x.size()) / kRate, Dbfs(l.peak), Dbfs(l.rms), Dbfs(l.loudest), bytes,
                        notes.c_str());
        }
        std::printf("total %zu bytes\n", total);
        if (!ok) {
            std::fprintf(stderr, "make_sounds: a sound breaks the level or loop rules\n");
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sounds: %s\n", e.what());
        return 1;
    }
    return 0;
}
