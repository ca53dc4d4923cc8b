/*
 * Creates, sizes and frees the offscreen framebuffers and their storage. The free functions do the
 * arithmetic: field size, GPU bytes and the sample count that fits the budget. Ensure applies
 * them, then builds the resolve, scene, field and optional depth targets in that order, because
 * the scene may borrow the resolve texture. A rebuild changes the framebuffer, texture and
 * renderbuffer bindings, so callers must bind their own afterwards.
 */
#include "platform/render/GlTargets.h"

#include <algorithm>

namespace engine::render::detail {

namespace {

GLuint MakeTexture(GLenum internalFormat, GLenum format, GLenum type, glm::ivec2 size,
                   GLint filter) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), size.x, size.y, 0, format,
                 type, nullptr);
    // Only level 0 is allocated, so a filter without mipmaps has to be set; GL's default minifying
    // filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

// Tests whichever framebuffer is bound, so it belongs right after the attachments are made.
bool Complete() {
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void DeleteFbo(GLuint& fbo) {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    fbo = 0;
}
void DeleteTexture(GLuint& tex) {
    if (tex) glDeleteTextures(1, &tex);
    tex = 0;
}
void DeleteRenderbuffer(GLuint& rb) {
    if (rb) glDeleteRenderbuffers(1, &rb);
    rb = 0;
}

}  // namespace

// Rounding up keeps the last partial cell covered: a width of 1081 with divisor 2 gives (1081 + 1)
// / 2 = 541. Divisors below 1 count as 1, and neither side falls below 1 texel.
glm::ivec2 FieldSize(glm::ivec2 size, int fieldDivisor) {
    const int d = std::max(fieldDivisor, 1);
    return glm::max((size + glm::ivec2(d - 1)) / d, glm::ivec2(1));
}

std::size_t TargetBytes(glm::ivec2 size, int samples, int fieldDivisor, bool halfFloatField,
                        bool depthTexture) {
    const auto pixels = [](glm::ivec2 s) {
        return static_cast<std::size_t>(std::max(s.x, 0)) *
               static_cast<std::size_t>(std::max(s.y, 0));
    };
    const std::size_t frame = pixels(size);
    const std::size_t perSample = 4 + 4;  // RGBA8 colour, 24-bit depth in 4 bytes
    // With 0 samples the scene still stores one value per pixel, hence the floor of 1; that share
    // then stands for the resolve texture, which is drawn into directly.
    std::size_t bytes = frame * perSample * static_cast<std::size_t>(std::max(samples, 1));
    if (samples > 0) bytes += frame * 4;  // the resolve texture beside the samples
    bytes += pixels(FieldSize(size, fieldDivisor)) * (halfFloatField ? 8 : 4);
    if (depthTexture) bytes += frame * 4;
    return bytes;
}

// For 1080 x 2340 with divisor 2, a half-float field and no depth texture, 4 samples take 96.0 MB
// and 2 take 55.6 MB, so a 45 MB budget ends at 0 samples and 25.3 MB. The result is 0 rather than
// 1 when multisampling is off.
int SamplesWithinBudget(glm::ivec2 size, const TargetConfig& config, bool depthTexture) {
    for (int s = config.maxSamples; s > 1; s /= 2) {
        if (config.budgetBytes == 0 ||
            TargetBytes(size, s, config.fieldDivisor, config.halfFloatField, depthTexture) <=
                config.budgetBytes)
            return s;
    }
    return 0;
}

bool GlTargets::Ensure(glm::ivec2 newSize, bool depthTextureWanted) {
    // A failed attempt has already stored its size, so only `ready` keeps a half-made set from
    // matching here.
    if (newSize == size && ready && (withDepthTexture || !depthTextureWanted)) return true;
    // Frees the old set, or the remains of a failed one, before its names are overwritten. It also
    // clears `ready`, which stays false through the early returns below.
    Release();
    size = newSize;
    fieldSize = FieldSize(size, config.fieldDivisor);
    withDepthTexture = depthTextureWanted;
    samples = SamplesWithinBudget(size, config, depthTextureWanted);

    resolveColor = MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, size, GL_NEAREST);
    glGenFramebuffers(1, &resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor, 0);
    if (!Complete()) return false;

    glGenRenderbuffers(1, &sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    // Depth and colour must have equal sample counts or the framebuffer is incomplete; 0 gives
    // single-sampled storage that matches the resolve texture.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
    glGenFramebuffers(1, &sceneFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    if (samples > 0) {
        glGenRenderbuffers(1, &sceneColor);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  sceneColor);
    } else {
        // Nothing to resolve: the scene is drawn straight into the texture that is read.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor,
                               0);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    if (!Complete()) return false;

    // The field sums overlapping droplets; half float keeps its slope smooth inside merged
    // liquid, RGBA8 still works but saturates at 1 (above the surface threshold). Linear
    // filtering lets a smaller field be read at the frame's resolution without blocks.
    glGenFramebuffers(1, &fieldFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fieldFbo);
    halfFloatField = false;
    if (config.halfFloatField) {
        fieldTexture = MakeTexture(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, fieldSize, GL_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fieldTexture,
                               0);
        // GLES 3.0 does not guarantee that half-float textures can be rendered to, so completeness
        // decides; on refusal the RGBA8 path reuses the same framebuffer.
        halfFloatField = Complete();
        if (!halfFloatField) DeleteTexture(fieldTexture);
    }
    if (!halfFloatField) {
        fieldTexture = MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, fieldSize, GL_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fieldTexture,
                               0);
        if (!Complete()) return false;
    }
    if (withDepthTexture && !MakeDepthTexture()) return false;
    ready = true;
    return true;
}

// Counts what was built, not what was configured: halfFloatField is the outcome of Ensure, which
// may have fallen back to RGBA8.
std::size_t GlTargets::Bytes() const {
    if (!sceneFbo) return 0;
    return TargetBytes(size, samples, config.fieldDivisor, halfFloatField, depthFbo != 0);
}

bool GlTargets::MakeDepthTexture() {
    depthTexture =
        MakeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, size, GL_NEAREST);
    glGenFramebuffers(1, &depthFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, depthFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
    // No colour is attached, so colour output and reads are switched off; both settings are stored
    // in the bound framebuffer.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    return Complete();
}

// Works on a partly built set and may be repeated, since the helpers skip 0 and zero each name
// they delete.
void GlTargets::Release() {
    DeleteFbo(sceneFbo);
    DeleteRenderbuffer(sceneColor);
    DeleteRenderbuffer(sceneDepth);
    DeleteFbo(resolveFbo);
    DeleteTexture(resolveColor);
    DeleteFbo(fieldFbo);
    DeleteTexture(fieldTexture);
    DeleteFbo(depthFbo);
    DeleteTexture(depthTexture);
    size = glm::ivec2(0);
    fieldSize = glm::ivec2(0);
    ready = false;
}

}  // namespace engine::render::detail
