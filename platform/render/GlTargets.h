#pragma once
// Internal: the offscreen framebuffers a frame is drawn through.
//  scene    colour + depth, everything is drawn here; multisampled when the budget allows
//  resolve  single-sampled colour texture: read back, then copied to the window (without
//           multisampling the scene draws straight into it)
//  field    droplet field (half float when renderable, else RGBA8), 1/fieldDivisor of
//           the frame on each side, filtered when the surface pass reads it
//  depth    optional single-sampled depth texture of the scene
#include <GLES3/gl3.h>

#include <cstddef>
#include <glm/glm.hpp>

namespace engine::render::detail {

/// What the targets are made of, fixed when the renderer is set up.
struct TargetConfig {
    int maxSamples = 0;           ///< multisampling wanted (0 off), already clamped to GL's
    int fieldDivisor = 1;         ///< the field is the frame's size divided by this, rounded up
    std::size_t budgetBytes = 0;  ///< 0: no budget
    bool halfFloatField = false;  ///< try a half-float field first
};

/// Size of the droplet field for a frame of `size`.
glm::ivec2 FieldSize(glm::ivec2 size, int fieldDivisor);
/// GPU bytes of the targets for a frame of `size` with `samples` (depth counted at 4 bytes
/// a sample, as drivers store 24-bit depth).
std::size_t TargetBytes(glm::ivec2 size, int samples, int fieldDivisor, bool halfFloatField,
                        bool depthTexture);
/// The most multisampling, halving from `config.maxSamples` down to none, whose targets fit
/// the budget; none when even that does not fit.
int SamplesWithinBudget(glm::ivec2 size, const TargetConfig& config, bool depthTexture);

struct GlTargets {
    TargetConfig config;
    glm::ivec2 size{0};
    glm::ivec2 fieldSize{0};
    int samples = 0;
    bool withDepthTexture = false;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    GLuint resolveFbo = 0, resolveColor = 0;
    GLuint fieldFbo = 0, fieldTexture = 0;
    GLuint depthFbo = 0, depthTexture = 0;
    bool halfFloatField = false;
    /// Every target made and complete: a refused set is made again on the next call,
    /// never taken as ready because some of it exists.
    bool ready = false;

    /// (Re)creates the targets for a new size, or to add the depth texture (once made it
    /// stays until the size changes); false if GL refused them.
    bool Ensure(glm::ivec2 newSize, bool depthTextureWanted);
    /// GPU bytes of the targets as the driver reports them made (0 until they are ready).
    std::size_t Bytes() const { return ready ? bytes_ : 0; }
    void Release();

  private:
    [[nodiscard]] bool MakeDepthTexture();
    /// Sums what the driver says each target holds: sizes, samples and channel bits.
    std::size_t MeasureBytes() const;
    std::size_t bytes_ = 0;
};

}  // namespace engine::render::detail
