/*
 * Gives the renderer's code access to the shader texts defined in Shaders.cpp.
 */
#pragma once
// Internal: GLSL ES 3.00 sources of the renderer's programs.
namespace engine::render::detail::shaders {

// `extern` is required: a namespace-scope const pointer otherwise has internal linkage, and these
// names would not refer to the definitions in Shaders.cpp.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShapeVertex;
extern const char* const kShapeFragment;
extern const char* const kTexVertex;
extern const char* const kTextFragment;
extern const char* const kSpriteFragment;
extern const char* const kFullscreenVertex;
extern const char* const kBackgroundFragment;
extern const char* const kDropletVertex;
extern const char* const kDropletFragment;
extern const char* const kLiquidFragment;
extern const char* const kDepthPackFragment;

}  // namespace engine::render::detail::shaders
