/*
 * Builds the offscreen framebuffers a frame passes through, chooses their multisampling from a
 * memory budget, and adds up the bytes they take. Ensure drives it: it keeps a matching set or
 * releases everything, derives the field size and sample count, then makes the resolve, scene,
 * field and optional depth targets in that order. The resolve texture comes first because a scene
 * without multisampling attaches it as its own colour. TargetBytes estimates the cost before
 * anything is allocated, while MeasureBytes asks the driver afterwards. These calls need a current
 * GL context, apart from the pure size arithmetic, and they change the GL bindings without
 * restoring them.
 */
#include "platform/render/GlTargets.h"

#include <algorithm>
#ifndef __EMSCRIPTEN__
#include <GLES3/gl31.h>  // glGetTexLevelParameteriv, where the context is ES 3.1 or later
#endif

namespace engine::render::detail {

namespace {

// Allocates level 0 only and leaves its contents undefined, so `filter` must be one that needs no
// mipmaps. The texture stays bound to GL_TEXTURE_2D and the caller owns the name.
GLuint MakeTexture(GLenum internalFormat, GLenum format, GLenum type, glm::ivec2 size,
                   GLint filter) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), size.x, size.y, 0, format,
                 type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

// Checks whichever framebuffer is bound now, so call it after binding and attaching.
bool Complete() {
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Zeroing the name, here and in the two helpers below, lets Release run on a half-built set or
// twice in a row.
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

/// Bytes a driver keeps a sample of `bits` in: whole bytes, rounded up to a power of two
/// (24-bit depth takes 4).
std::size_t SampleBytes(int bits) {
    if (bits <= 0) return 0;
    const auto bytes = static_cast<std::size_t>(bits + 7) / 8;
    // For example, RGBA16F has 64 bits, so 8 bytes, and `kept` goes 1, 2, 4, 8.
    std::size_t kept = 1;
    while (kept < bytes) kept *= 2;
    return kept;
}

// GL reports 0 samples for single-sampled storage, which still holds one value per pixel, hence
// the floor of 1. Negative sizes become 0 before the cast, where they would otherwise turn into
// huge unsigned numbers.
std::size_t BytesOf(GLint width, GLint height, GLint samples, int bits) {
    return static_cast<std::size_t>(std::max(width, 0)) *
           static_cast<std::size_t>(std::max(height, 0)) *
           static_cast<std::size_t>(std::max(samples, 1)) * SampleBytes(bits);
}

std::size_t RenderbufferBytes(GLuint renderbuffer) {
    // Without multisampling there is no scene colour renderbuffer, so its zero name adds nothing.
    if (!renderbuffer) return 0;
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    const auto get = [](GLenum what) {
        GLint v = 0;
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, what, &v);
        return v;
    };
    int bits = 0;
    for (GLenum channel :
         {GL_RENDERBUFFER_RED_SIZE, GL_RENDERBUFFER_GREEN_SIZE, GL_RENDERBUFFER_BLUE_SIZE,
          GL_RENDERBUFFER_ALPHA_SIZE, GL_RENDERBUFFER_DEPTH_SIZE, GL_RENDERBUFFER_STENCIL_SIZE})
        bits += get(channel);
    return BytesOf(get(GL_RENDERBUFFER_WIDTH), get(GL_RENDERBUFFER_HEIGHT),
                   get(GL_RENDERBUFFER_SAMPLES), bits);
}

/// Bytes of the texture attached at `attachment` of `fbo`: its channel bits as the
/// framebuffer reports them; its size as the driver reports it where GL can say (ES 3.1
/// and later, not WebGL 2), else `madeAt`, the size it was made with.
std::size_t TextureBytes(GLuint fbo, GLenum attachment, GLuint texture, glm::ivec2 madeAt) {
    if (!fbo || !texture) return 0;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    int bits = 0;
    for (GLenum channel :
         {GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE,
          GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE}) {
        GLint v = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, channel, &v);
        bits += v;
    }
    glm::ivec2 size = madeAt;
#ifndef __EMSCRIPTEN__
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // The level query exists only from ES 3.1, so the version of the running context is checked,
    // not just the header. On ES 3.0 `size` stays at `madeAt`.
    if (major > 3 || (major == 3 && minor >= 1)) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size.x);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &size.y);
    }
#else
    (void)texture;
#endif
    return BytesOf(size.x, size.y, 1, bits);
}

}  // namespace

// Adding d - 1 before dividing rounds up: a side of 1081 with divisor 2 gives 1082 / 2 = 541. The
// floor of 1 keeps the texture from having an empty side.
glm::ivec2 FieldSize(glm::ivec2 size, int fieldDivisor) {
    const int d = std::max(fieldDivisor, 1);
    return glm::max((size + glm::ivec2(d - 1)) / d, glm::ivec2(1));
}

// A 1080 x 2340 frame has 2,527,200 pixels. With a half-float field at divisor 2 and no depth
// texture, 4 samples take 80,870,400 + 10,108,800 + 5,054,400 = 96,033,600 bytes, 2 samples take
// 55,598,400 and none takes 25,272,000.
std::size_t TargetBytes(glm::ivec2 size, int samples, int fieldDivisor, bool halfFloatField,
                        bool depthTexture) {
    const auto pixels = [](glm::ivec2 s) {
        return static_cast<std::size_t>(std::max(s.x, 0)) *
               static_cast<std::size_t>(std::max(s.y, 0));
    };
    const std::size_t frame = pixels(size);
    const std::size_t perSample = 4 + 4;  // RGBA8 colour, 24-bit depth in 4 bytes
    std::size_t bytes = frame * perSample * static_cast<std::size_t>(std::max(samples, 1));
    if (samples > 0) bytes += frame * 4;  // the resolve texture beside the samples
    bytes += pixels(FieldSize(size, fieldDivisor)) * (halfFloatField ? 8 : 4);
    if (depthTexture) bytes += frame * 4;
    return bytes;
}

int SamplesWithinBudget(glm::ivec2 size, const TargetConfig& config, bool depthTexture) {
    // Stopping above 1 means the result is 0 or at least 2: from 4 it tries 4, then 2, then gives
    // 0. The final 0 is returned without checking the budget.
    for (int s = config.maxSamples; s > 1; s /= 2) {
        if (config.budgetBytes == 0 ||
            TargetBytes(size, s, config.fieldDivisor, config.halfFloatField, depthTexture) <=
                config.budgetBytes)
            return s;
    }
    return 0;
}

bool GlTargets::Ensure(glm::ivec2 newSize, bool depthTextureWanted) {
    // A depth texture that is no longer wanted does not force a rebuild. `config` is not compared,
    // so a change to it takes effect only at the next rebuild.
    if (newSize == size && ready && (withDepthTexture || !depthTextureWanted)) return true;
    // Must come before the new size is stored, because Release zeroes it. It also clears `ready`,
    // so any early return below leaves the set marked unusable and the next call frees the partial
    // objects.
    Release();
    size = newSize;
    fieldSize = FieldSize(size, config.fieldDivisor);
    withDepthTexture = depthTextureWanted;
    // Budgets with the field format asked for, since whether half float works is only found out
    // further down.
    samples = SamplesWithinBudget(size, config, depthTextureWanted);

    resolveColor = MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, size, GL_NEAREST);
    glGenFramebuffers(1, &resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor, 0);
    if (!Complete()) return false;

    glGenRenderbuffers(1, &sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    // Depth and colour need the same sample count for the framebuffer to be complete; 0 gives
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
    // The member records the format obtained, while `config.halfFloatField` is only the wish.
    halfFloatField = false;
    if (config.halfFloatField) {
        fieldTexture = MakeTexture(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, fieldSize, GL_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fieldTexture,
                               0);
        // ES 3.0 does not guarantee that half-float colour can be rendered to, so completeness
        // decides. On refusal the texture is deleted and the same framebuffer takes the RGBA8 one
        // instead.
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
    bytes_ = MeasureBytes();
    ready = true;
    return true;
}

// Each term binds the object it queries, so the order of evaluation does not matter. Targets that
// were not made have zero names and count as 0.
std::size_t GlTargets::MeasureBytes() const {
    // Without multisampling the scene draws into the resolve texture: counted once.
    return RenderbufferBytes(sceneColor) + RenderbufferBytes(sceneDepth) +
           TextureBytes(resolveFbo, GL_COLOR_ATTACHMENT0, resolveColor, size) +
           TextureBytes(fieldFbo, GL_COLOR_ATTACHMENT0, fieldTexture, fieldSize) +
           TextureBytes(depthFbo, GL_DEPTH_ATTACHMENT, depthTexture, size);
}

bool GlTargets::MakeDepthTexture() {
    // Nearest filtering is required: ES 3.0 treats a depth texture sampled with linear filtering
    // and no compare mode as incomplete.
    depthTexture =
        MakeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, size, GL_NEAREST);
    glGenFramebuffers(1, &depthFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, depthFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
    GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are switched off. Both settings
    // belong to the bound framebuffer and last as long as it does.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    return Complete();
}

// Leaves `config`, `samples`, `withDepthTexture` and `halfFloatField` as they were; Ensure sets
// the last three again when it rebuilds.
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
    bytes_ = 0;
    ready = false;
}

}  // namespace engine::render::detail
