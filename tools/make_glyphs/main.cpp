// make_glyphs --out DIR [--bold FONT] [--regular FONT]
// Bakes the glyph atlas the renderer loads: DIR/glyphs.png (the distance fields) and
// DIR/glyphs.json (where each glyph lies, its metrics and the kerning). Bold is the
// rounded display face of labels and panels, regular DejaVu Sans for small print; both
// come from Debian's font packages (fonts-comfortaa, fonts-dejavu-core).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "tools/make_glyphs/GlyphBake.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: make_glyphs --out DIR [--bold FONT] [--regular FONT]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    std::string bold = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        if (arg == "--out")
            out = argv[++i];
        else if (arg == "--bold")
            bold = argv[++i];
        else if (arg == "--regular")
            regular = argv[++i];
        else
            return Usage();
    }
    if (out.empty()) return Usage();

    make_glyphs::Atlas atlas;
    std::string error;
    if (!make_glyphs::Bake(bold, regular, atlas, &error)) {
        std::fprintf(stderr, "make_glyphs: %s\n", error.c_str());
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    const std::string png = out + "/glyphs.png", json = out + "/glyphs.json";
    stbi_write_png_compression_level = 9;
    if (!stbi_write_png(png.c_str(), atlas.width, atlas.height, 1, atlas.pixels.data(),
                        atlas.width)) {
        std::fprintf(stderr, "make_glyphs: cannot write %s\n", png.c_str());
        return 1;
    }
    std::ofstream metrics(json, std::ios::binary);
    metrics << atlas.metrics.dump() << '\n';
    if (!metrics.flush()) {
        std::fprintf(stderr, "make_glyphs: cannot write %s\n", json.c_str());
        return 1;
    }
    std::printf("make_glyphs: %s (%dx%d) and %s\n", png.c_str(), atlas.width, atlas.height,
                json.c_str());
    return 0;
}
