#include "platform/render/GlTargets.h"

namespace engine::render::detail {

namespace {

GLuint MakeTexture(GLenum internalFormat, GLenum format, GLenum type, glm::ivec2 size) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), size.x, size.y, 0, format,
                 type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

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

bool GlTargets::Ensure(glm::ivec2 newSize, int wantedSamples, bool halfFloatWanted) {
    if (newSize == size && sceneFbo) return true;
    const bool hadDepthTexture = depthFbo != 0;
    Release();
    size = newSize;
    samples = wantedSamples;

    glGenRenderbuffers(1, &sceneColor);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
    glGenFramebuffers(1, &sceneFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    if (!Complete()) return false;

    resolveColor = MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, size);
    glGenFramebuffers(1, &resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor, 0);
    if (!Complete()) return false;

    // The field sums overlapping droplets; half float keeps its slope smooth inside merged
    // liquid, RGBA8 still works but saturates at 1 (above the surface threshold).
    glGenFramebuffers(1, &fieldFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fieldFbo);
    halfFloatField = false;
    if (halfFloatWanted) {
        fieldTexture = MakeTexture(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, size);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fieldTexture,
                               0);
        halfFloatField = Complete();
        if (!halfFloatField) DeleteTexture(fieldTexture);
    }
    if (!halfFloatField) {
        fieldTexture = MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, size);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fieldTexture,
                               0);
        if (!Complete()) return false;
    }
    if (hadDepthTexture && !EnsureDepthTexture()) return false;
    return true;
}

bool GlTargets::EnsureDepthTexture() {
    if (depthFbo) return true;
    depthTexture = MakeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, size);
    glGenFramebuffers(1, &depthFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, depthFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    return Complete();
}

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
}

}  // namespace engine::render::detail
