// make_icon SIZE OUT.png [--maskable]: writes the game's icon (desktop entry, web app).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/make_icon/IconArt.h"

// Checks the arguments before any drawing, then renders the image in memory and writes it as a
// PNG; exit code 2 means bad arguments, 1 a failed write.
int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--maskable") != 0)) {
        std::fprintf(stderr, "usage: make_icon SIZE OUT.png [--maskable]\n");
        return 2;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[1], &end, 10);
    // An empty SIZE parses as 0 and an overflowing one saturates, so the range test rejects both.
    if (*end != '\0' || size < 16 || size > 4096) {
        std::fprintf(stderr, "make_icon: SIZE must be a whole number from 16 to 4096\n");
        return 2;
    }
    const auto image = droplets::icon::Draw(int(size), argc == 4);
    if (!engine::render::SavePNG(image, argv[2])) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
