#pragma once
// The glyph atlas as tools/make_glyphs writes it and the renderer reads it: printable ASCII
// of two faces as signed-distance glyphs in one single-channel image (NAME.png) beside
// their metrics (NAME.json). Both sides take these numbers from here.
namespace engine::render::glyphs {

constexpr int kFirstChar = 32;
constexpr int kCharCount = 95;  // ' ' .. '~'
/// Height in pixels the glyphs are baked at (ascent - descent).
constexpr float kBakePixels = 48.0f;
/// Distance field reach beyond the glyph edge, in bake px.
constexpr int kPadding = 8;
/// Distance-field value on the glyph edge (0..255).
constexpr int kEdgeValue = 128;
/// Width of the atlas image; its height is what the glyphs need.
constexpr int kAtlasWidth = 1024;
/// The faces in the metrics file, in the renderer's order (Font::Bold, Font::Regular).
constexpr const char* kFaceNames[2] = {"bold", "regular"};

}  // namespace engine::render::glyphs
