#pragma once
// Bakes two font files into the glyph atlas (platform/render/GlyphFormat.h).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace make_glyphs {

struct Atlas {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  ///< width * height, top row first
    nlohmann::ordered_json metrics;
};

/// Bakes the faces (bold first); false and `error` set when a font file is missing or bad.
bool Bake(const std::string& boldPath, const std::string& regularPath, Atlas& out,
          std::string* error);

}  // namespace make_glyphs
