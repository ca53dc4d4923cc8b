#pragma once
// Internal: the offscreen framebuffers a frame is drawn through.
//  scene    multisampled colour + depth, everything is drawn here
//  resolve  single-sampled colour texture: read back, then copied to the window
//  field    droplet field (half float when renderable, else RGBA8)
//  depth    optional single-sampled depth texture of the scene
#include <GLES3/gl3.h>

#include <glm/glm.hpp>

namespace engine::render::detail {

struct GlTargets {
    glm::ivec2 size{0};
    int samples = 0;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    GLuint resolveFbo = 0, resolveColor = 0;
    GLuint fieldFbo = 0, fieldTexture = 0;
    GLuint depthFbo = 0, depthTexture = 0;
    bool halfFloatField = false;

    /// (Re)creates the targets for `newSize` when it changed; false if GL refused them.
    bool Ensure(glm::ivec2 newSize, int wantedSamples, bool halfFloatWanted);
    /// Creates the depth texture target when missing; false if GL refused it.
    bool EnsureDepthTexture();
    void Release();
};

}  // namespace engine::render::detail
