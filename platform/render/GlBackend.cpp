/*
 * Replays a recorded DrawList through OpenGL ES. Init builds the programs, vertex layouts and
 * textures, and has to succeed before a frame is submitted. Submit uploads the vertex arrays,
 * draws the commands in order into an offscreen scene target, then copies the result through the
 * resolve target to the window. A droplet command takes two passes of its own and then puts back
 * the scene state that later commands rely on. Read and ReadDepth fetch pixels from the targets
 * the last Submit left behind. Everything here needs the GL context to be current.
 */
#include "platform/render/GlBackend.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GlProgram.h"
#include "platform/render/Shaders.h"

namespace engine::render::detail {

namespace {

// Extensions are asked for one by one because GLES 3 lists them by index. The whole name must
// match, so a longer name with the same start does not count.
bool HasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
        if (ext && std::strcmp(ext, name) == 0) return true;
    }
    return false;
}

// Records into the vertex array bound now and takes its data from the GL_ARRAY_BUFFER bound now,
// so both must be bound before the call. The offset travels as a pointer because GL's signature
// wants one.
void Attribute(GLuint index, int components, size_t stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

// Gives -1 for a name the linked program does not use, and glUniform calls ignore that location
// silently.
GLint Uniform(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

// The program must already be in use, since glUniform writes to the current program and not to the
// one named here. The view is applied first, then the projection.
void SetViewProj(GLuint program, const CameraState& cam) {
    const glm::mat4 viewProj = cam.projection * cam.view;
    glUniformMatrix4fv(Uniform(program, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
}

}  // namespace

// GL objects belong to their context, so it must still be current when this runs.
GlBackend::~GlBackend() {
    targets_.Release();
    for (GLuint p : {lit_, shape_, text_, sprite_, background_, droplet_, liquid_, depthPack_})
        if (p) glDeleteProgram(p);
    for (Buffer* b : {&litBuffer_, &shapeBuffer_, &texBuffer_}) {
        glDeleteVertexArrays(1, &b->vao);
        glDeleteBuffers(1, &b->vbo);
        glDeleteBuffers(1, &b->ibo);
    }
    glDeleteVertexArrays(1, &dropletVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteBuffers(1, &dropletVbo_);
    glDeleteTextures(1, &atlas_);
    glDeleteTextures(1, &white_);
    if (!textures_.empty())
        glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
}

bool GlBackend::Init(const RendererDesc& desc, const FontAtlas& atlas, std::string* error) {
    struct Spec {
        GLuint* out;
        const char* name;
        const char* vs;
        const char* fs;
    };
    const Spec specs[] = {
        {&lit_, "lit", shaders::kLitVertex, shaders::kLitFragment},
        {&shape_, "shape", shaders::kShapeVertex, shaders::kShapeFragment},
        {&text_, "text", shaders::kTexVertex, shaders::kTextFragment},
        {&sprite_, "sprite", shaders::kTexVertex, shaders::kSpriteFragment},
        {&background_, "background", shaders::kFullscreenVertex, shaders::kBackgroundFragment},
        {&droplet_, "droplet", shaders::kDropletVertex, shaders::kDropletFragment},
        {&liquid_, "liquid", shaders::kFullscreenVertex, shaders::kLiquidFragment},
        {&depthPack_, "depth pack", shaders::kFullscreenVertex, shaders::kDepthPackFragment},
    };
    // Stops at the first program that fails to build, leaving BuildProgram's message in error.
    // Programs built before it stay in their members, where the destructor finds them.
    for (const Spec& s : specs) {
        *s.out = BuildProgram(s.name, s.vs, s.fs, error);
        if (!*s.out) return false;
    }

    // Leaves the new vertex array and vertex buffer bound, which the Attribute calls after each
    // use depend on. The index buffer binding is stored in the vertex array itself, so drawing
    // later needs just the vertex array.
    auto makeBuffer = [](Buffer& b) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ibo);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    };
    // The attribute numbers in each group must agree with the input locations of the vertex shader
    // that reads the buffer, and the offsets follow the vertex structs.
    makeBuffer(litBuffer_);
    Attribute(0, 3, sizeof(LitVertex), offsetof(LitVertex, position));
    Attribute(1, 3, sizeof(LitVertex), offsetof(LitVertex, normal));
    Attribute(2, 4, sizeof(LitVertex), offsetof(LitVertex, color));
    Attribute(3, 1, sizeof(LitVertex), offsetof(LitVertex, shade));
    makeBuffer(shapeBuffer_);
    Attribute(0, 3, sizeof(ShapeVertex), offsetof(ShapeVertex, position));
    Attribute(1, 2, sizeof(ShapeVertex), offsetof(ShapeVertex, local));
    Attribute(2, 4, sizeof(ShapeVertex), offsetof(ShapeVertex, shape));
    Attribute(3, 4, sizeof(ShapeVertex), offsetof(ShapeVertex, params));
    Attribute(4, 4, sizeof(ShapeVertex), offsetof(ShapeVertex, fill));
    Attribute(5, 4, sizeof(ShapeVertex), offsetof(ShapeVertex, outline));
    makeBuffer(texBuffer_);
    Attribute(0, 3, sizeof(TexVertex), offsetof(TexVertex, position));
    Attribute(1, 2, sizeof(TexVertex), offsetof(TexVertex, uv));
    Attribute(2, 4, sizeof(TexVertex), offsetof(TexVertex, color));
    Attribute(3, 4, sizeof(TexVertex), offsetof(TexVertex, outline));
    Attribute(4, 1, sizeof(TexVertex), offsetof(TexVertex, outlineEdge));
    glGenVertexArrays(1, &dropletVao_);
    glGenBuffers(1, &dropletVbo_);
    glBindVertexArray(dropletVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dropletVbo_);
    Attribute(0, 3, sizeof(Droplet), offsetof(Droplet, center));
    Attribute(1, 2, sizeof(Droplet), offsetof(Droplet, streak));
    // A divisor of 1 advances these attributes once per instance, so all corners of a droplet's
    // quad see the same centre and streak.
    glVertexAttribDivisor(0, 1);
    glVertexAttribDivisor(1, 1);
    // The fullscreen passes read no attributes, so they draw with a vertex array that has none.
    // Unbinding afterwards keeps later index buffer binds out of it.
    glGenVertexArrays(1, &emptyVao_);
    glBindVertexArray(0);

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Atlas rows are packed one byte per texel. Under GL's default alignment of 4, a 510 texel row
    // would be read as 512 bytes and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, atlas.Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = CreateTexture(white, 1, 1);
    textures_.clear();  // the white texture is freed by the destructor on its own

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    TargetConfig& targets = targets_.config;
    // The request is held to what the driver offers: 8 wanted with a maximum of 4 gives 4. One
    // sample is the same as no multisampling, so it becomes 0, the value Submit tests to skip the
    // resolve.
    targets.maxSamples = std::clamp(desc.msaaSamples, 0, static_cast<int>(maxSamples));
    if (targets.maxSamples == 1) targets.maxSamples = 0;
    // A divisor of zero or less would make the field size meaningless, so 1, full size, is the
    // least.
    targets.fieldDivisor = std::max(desc.dropletFieldDivisor, 1);
    targets.budgetBytes = desc.targetBudgetBytes;
    targets.halfFloatField =
        HasExtension("GL_EXT_color_buffer_half_float") || HasExtension("GL_EXT_color_buffer_float");
    // GL keeps errors until asked, so one query here covers all the calls above. An error left
    // pending by earlier code on this context also makes Init fail.
    if (glGetError() != GL_NO_ERROR) {
        if (error) *error = "GL error while setting up the renderer";
        return false;
    }
    return true;
}

// Expects width * height * 4 tightly packed bytes. The name is kept in textures_ and lives until
// the destructor. The texture stays bound on the active unit afterwards.
std::uint32_t GlBackend::CreateTexture(const std::uint8_t* rgba, int width, int height) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textures_.push_back(tex);
    return tex;
}

template <class V>
void GlBackend::Upload(Buffer& b, const std::vector<V>& vertices,
                       const std::vector<std::uint32_t>& indices) {
    if (vertices.empty()) return;
    // Buffers only grow, to the next power of two, so steady frames reuse their storage.
    auto fill = [](GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
        glBindBuffer(target, buffer);
        if (bytes > capacity) {
            // Takes double the old capacity or the bytes needed, whichever is larger, and at least
            // 4096. From 4096, a need of 5000 gives 8192 and a need of 20000 gives 20000.
            // Reallocating drops the old contents, which is harmless as the whole array is written
            // next.
            capacity = std::max<size_t>(capacity * 2, std::max<size_t>(bytes, 4096));
            glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    };
    // The vertex array is bound before the buffers, because binding an index buffer changes
    // whichever vertex array is current.
    glBindVertexArray(b.vao);
    fill(GL_ARRAY_BUFFER, b.vbo, b.vboBytes, vertices.data(), vertices.size() * sizeof(V));
    fill(GL_ELEMENT_ARRAY_BUFFER, b.ibo, b.iboBytes, indices.data(),
         indices.size() * sizeof(std::uint32_t));
}

void GlBackend::ApplyDepth(const Command& cmd) {
    const unsigned func = DepthFunc(cmd.depth);
    // With the depth test off GL writes no depth either, so the mask and function can keep their
    // old values.
    if (func == 0) {
        glDisable(GL_DEPTH_TEST);
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(func);
    glDepthMask(cmd.depthWrite ? GL_TRUE : GL_FALSE);
}

void GlBackend::Submit(const DrawList& list, glm::ivec2 size, bool depthTexture,
                       FrameStats& stats) {
    // Without targets there is nothing to draw into, so the frame is dropped and stats keeps what
    // the caller had in it.
    if (!targets_.Ensure(size, depthTexture)) return;
    stats.targetBytes = targets_.Bytes();
    stats.samples = targets_.samples;
    Upload(litBuffer_, list.lit, list.litIndices);
    Upload(shapeBuffer_, list.shapes, list.shapeIndices);
    Upload(texBuffer_, list.tex, list.texIndices);
    stats.uploadBytes =
        list.lit.size() * sizeof(LitVertex) + list.shapes.size() * sizeof(ShapeVertex) +
        list.tex.size() * sizeof(TexVertex) + list.droplets.size() * sizeof(Droplet) +
        (list.litIndices.size() + list.shapeIndices.size() + list.texIndices.size()) *
            sizeof(std::uint32_t);
    // Droplets have no indices, so they bypass Upload but grow their buffer by the same rule.
    // DrawDroplets later points into this one buffer for each command.
    if (!list.droplets.empty()) {
        const size_t bytes = list.droplets.size() * sizeof(Droplet);
        glBindBuffer(GL_ARRAY_BUFFER, dropletVbo_);
        if (bytes > dropletBytes_) {
            dropletBytes_ = std::max(dropletBytes_ * 2, std::max<size_t>(bytes, 4096));
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dropletBytes_), nullptr,
                         GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.droplets.data());
    }

    glBindFramebuffer(GL_FRAMEBUFFER, targets_.sceneFbo);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_CULL_FACE);
    // glClear obeys the scissor and the depth mask, so both are reset first. A leftover scissor
    // would clear part of the frame, and a mask left off would keep the old depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    const Color& bg = list.background.bottom;
    glClearColor(bg.x, bg.y, bg.z, bg.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(background_);
    glUniform4fv(Uniform(background_, "uTop"), 1, glm::value_ptr(list.background.top));
    glUniform4fv(Uniform(background_, "uBottom"), 1, glm::value_ptr(list.background.bottom));
    glBindVertexArray(emptyVao_);
    // Three vertices without attributes make one triangle. Blending is off, so the background
    // replaces the cleared colour, alpha included.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // drawCalls starts over with the background, while triangles and the instance counts are added
    // to whatever the caller passed in.
    stats.drawCalls = 1;

    glEnable(GL_BLEND);
    // Alpha uses a factor of one so that coverage builds up: 0.5 drawn over 0.5 gives 0.75. With
    // the source alpha as factor it would stay at 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // Commands run in recorded order, which decides what covers what wherever depth is not tested.
    // Each camera index must exist in list.cameras.
    for (const Command& cmd : list.commands) {
        const CameraState& cam = list.cameras[cmd.camera];
        if (cmd.pipeline == Pipeline::Droplets) {
            DrawDroplets(list, cmd, size, stats);
            continue;
        }
        ApplyDepth(cmd);
        // Just a negative width means no clip. A width of zero is a real scissor and hides the
        // whole draw.
        if (cmd.clip.z >= 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(cmd.clip.x, cmd.clip.y, cmd.clip.z, cmd.clip.w);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        GLuint program = 0;
        switch (cmd.pipeline) {
            case Pipeline::Lit:
                program = lit_;
                glUseProgram(program);
                // The last column of the inverse view matrix is the camera's place in the world: a
                // view that moves things by -5 in z puts the eye at z 5.
                glUniform3fv(Uniform(program, "uEye"), 1,
                             glm::value_ptr(glm::vec3(glm::inverse(cam.view)[3])));
                glBindVertexArray(litBuffer_.vao);
                break;
            case Pipeline::Shape:
                program = shape_;
                glUseProgram(program);
                glBindVertexArray(shapeBuffer_.vao);
                break;
            case Pipeline::Text:
                program = text_;
                glUseProgram(program);
                glUniform1i(Uniform(program, "uTexture"), 0);
                glUniform1f(Uniform(program, "uEdge"), FontAtlas::kEdge);
                glBindTexture(GL_TEXTURE_2D, atlas_);
                glBindVertexArray(texBuffer_.vao);
                break;
            case Pipeline::Sprite:
                program = sprite_;
                glUseProgram(program);
                glUniform1i(Uniform(program, "uTexture"), 0);
                glBindTexture(GL_TEXTURE_2D, cmd.texture ? cmd.texture : white_);
                glBindVertexArray(texBuffer_.vao);
                break;
            case Pipeline::Droplets:
                break;
        }
        SetViewProj(program, cam);
        // GL wants the start as a byte offset into the index buffer, so first index 6 becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(cmd.first * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(cmd.count / 3);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    // Blits obey the scissor as well, so a clip left by the last command would crop the copies
    // below.
    glDisable(GL_SCISSOR_TEST);

    const glm::ivec2 s = size;
    // The depth copy is made while the scene target still holds the frame. Source and destination
    // rectangles are equal and the filter is nearest, as GL requires for depth and for
    // multisampled sources.
    if (depthTexture && targets_.depthFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets_.depthFbo);
        glBlitFramebuffer(0, 0, s.x, s.y, 0, 0, s.x, s.y, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    // With no multisampling this copy is skipped, and the next blit takes the finished frame
    // straight from resolveFbo.
    if (targets_.samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets_.resolveFbo);
        glBlitFramebuffer(0, 0, s.x, s.y, 0, 0, s.x, s.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, s.x, s.y, 0, 0, s.x, s.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Each holder for the droplet pass, in world units as the droplets' centres are: its centre
// and half size in x and y.
void GlBackend::SetHolderAreas(const DrawList& list, const Command& cmd) {
    // Sized for kMostLiquidHolders, so a command's holderCount must not exceed that. droplet_ must
    // be the program in use.
    glm::vec4 areas[kMostLiquidHolders];
    const int count = static_cast<int>(cmd.holderCount);
    for (int i = 0; i < count; ++i) {
        const LiquidHolder& h = list.holders[cmd.firstHolder + i];
        areas[i] = glm::vec4(glm::vec2(h.center), h.halfSize);
    }
    glUniform1i(Uniform(droplet_, "uHolderCount"), count);
    // With no holders the array is unset, so just the count of zero is sent.
    if (count > 0) glUniform4fv(Uniform(droplet_, "uHolderArea"), count, glm::value_ptr(areas[0]));
}

// Each holder for the surface pass, in frame pixels (bottom-left origin) where its glass is
// drawn: its centre and half size, and its wall, scaled as its width is.
void GlBackend::SetHolderWalls(const DrawList& list, const Command& cmd, glm::ivec2 size) {
    const CameraState& cam = list.cameras[cmd.camera];
    const glm::mat4 viewProj = cam.projection * cam.view;
    // The divide by w gives -1 to 1, which is mapped to 0 to 1 and then to pixels: 0 across a 1280
    // wide frame lands at 640. The point must not have a w of zero.
    auto toPixel = [&](glm::vec3 world) {
        const glm::vec4 clip = viewProj * glm::vec4(world, 1.0f);
        return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(size);
    };
    glm::vec4 boxes[kMostLiquidHolders], walls[kMostLiquidHolders];
    const int count = static_cast<int>(cmd.holderCount);
    for (int i = 0; i < count; ++i) {
        const LiquidHolder& h = list.holders[cmd.firstHolder + i];
        const glm::vec2 lo = toPixel(h.center - glm::vec3(h.halfSize, 0.0f));
        const glm::vec2 hi = toPixel(h.center + glm::vec3(h.halfSize, 0.0f));
        // A projection or camera may flip an axis, so the corners are sorted again to keep the
        // half sizes positive.
        const glm::vec2 a = glm::min(lo, hi), b = glm::max(lo, hi);
        // A holder with half width 0.05 drawn 200 pixels wide gives 200 / 0.1 = 2000 pixels per
        // unit, so a wall of 0.004 becomes 8 pixels. The floor avoids dividing by zero for a
        // holder of no width.
        const float perMetre = (b.x - a.x) / std::max(2.0f * h.halfSize.x, 1e-6f);
        boxes[i] = glm::vec4(0.5f * (a + b), 0.5f * (b - a));
        walls[i] = glm::vec4(h.wall * perMetre, 0.0f, 0.0f, 0.0f);
    }
    glUniform1i(Uniform(liquid_, "uHolderCount"), count);
    if (count == 0) return;
    glUniform4fv(Uniform(liquid_, "uHolderBox"), count, glm::value_ptr(boxes[0]));
    glUniform4fv(Uniform(liquid_, "uHolderWall"), count, glm::value_ptr(walls[0]));
}

// The first pass adds up every droplet's influence in the field target, and the second reads that
// sum over the whole frame and draws the liquid into the scene. The scene's depth is not tested in
// either pass.
void GlBackend::DrawDroplets(const DrawList& list, const Command& cmd, glm::ivec2 size,
                             FrameStats& stats) {
    const CameraState& cam = list.cameras[cmd.camera];
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.fieldFbo);
    glViewport(0, 0, targets_.fieldSize.x, targets_.fieldSize.y);
    // The field is emptied for each command, so droplets of separate commands do not flow into
    // each other.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    // Plain addition makes overlapping droplets sum in any order, which lets neighbours merge into
    // one body.
    glBlendFunc(GL_ONE, GL_ONE);
    glUseProgram(droplet_);
    glUniformMatrix4fv(Uniform(droplet_, "uView"), 1, GL_FALSE, glm::value_ptr(cam.view));
    glUniformMatrix4fv(Uniform(droplet_, "uProjection"), 1, GL_FALSE,
                       glm::value_ptr(cam.projection));
    glUniform1f(Uniform(droplet_, "uInfluence"), cmd.radius * kDropletInfluence);
    SetHolderAreas(list, cmd);
    glBindVertexArray(dropletVao_);
    // No base instance in GLES 3.0: point the instance attribute at this command's centres.
    glBindBuffer(GL_ARRAY_BUFFER, dropletVbo_);
    const std::size_t at = cmd.first * sizeof(Droplet);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Droplet),
                          reinterpret_cast<const void*>(at + offsetof(Droplet, center)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Droplet),
                          reinterpret_cast<const void*>(at + offsetof(Droplet, streak)));
    // Each instance is a strip of four vertices. Both attributes advance per instance, so the
    // corners can differ by gl_VertexID alone.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(cmd.count));
    ++stats.drawCalls;
    ++stats.instancedDrawCalls;
    stats.dropletInstances += static_cast<int>(cmd.count);

    // Target, viewport and blending go back to what Submit set up before its loop. Later commands
    // set their own program, texture, vertex array and depth state, but count on these three.
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.sceneFbo);
    glViewport(0, 0, size.x, size.y);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(liquid_);
    glBindTexture(GL_TEXTURE_2D, targets_.fieldTexture);
    glUniform1i(Uniform(liquid_, "uField"), 0);
    // The texel step comes from the frame's size and not from the field's, which may be smaller.
    glUniform2f(Uniform(liquid_, "uTexel"), 1.0f / size.x, 1.0f / size.y);
    glUniform4fv(Uniform(liquid_, "uColor"), 1, glm::value_ptr(cmd.color));
    glUniform1f(Uniform(liquid_, "uThreshold"), kDropletThreshold);
    // Grows with frame height above 960: 1920 rows give 2, while 720 rows stay at 1.
    glUniform1f(Uniform(liquid_, "uPixelScale"), std::max(1.0f, size.y / 960.0f));
    SetHolderWalls(list, cmd, size);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

Image GlBackend::Read() const {
    Image img;
    const glm::ivec2 s = targets_.size;
    // Gives an empty image, with no pixels, until there is a target to read.
    if (!targets_.resolveFbo || s.x <= 0 || s.y <= 0) return img;
    img.width = s.x;
    img.height = s.y;
    img.rgba.resize(static_cast<size_t>(s.x) * s.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.x, s.y, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom.
    const size_t row = static_cast<size_t>(s.x) * 4;
    // Swaps rows from both ends towards the middle, in place. With 5 rows, 0 trades with 4 and 1
    // with 3, and the middle row stays.
    for (int y = 0; y < s.y / 2; ++y)
        std::swap_ranges(img.rgba.begin() + y * row, img.rgba.begin() + (y + 1) * row,
                         img.rgba.begin() + (s.y - 1 - y) * row);
    return img;
}

std::vector<float> GlBackend::ReadDepth() const {
    std::vector<float> depth;
    // Empty when the targets hold no depth texture, which Submit requests through its depthTexture
    // argument.
    if (!targets_.depthTexture) return depth;
    const glm::ivec2 s = targets_.size;
    // GLES cannot read depth directly: pack it into a colour target and read that.
    GLuint tex = 0, fbo = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.x, s.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    // The viewport, depth test and blending changed here are not restored; Submit sets each of
    // them again before it draws.
    glViewport(0, 0, s.x, s.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(depthPack_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets_.depthTexture);
    glUniform1i(Uniform(depthPack_, "uDepth"), 0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    std::vector<std::uint8_t> packed(static_cast<size_t>(s.x) * s.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.x, s.y, GL_RGBA, GL_UNSIGNED_BYTE, packed.data());
    // The temporary target is freed before unpacking, as the bytes are already in memory.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &tex);
    depth.resize(static_cast<size_t>(s.x) * s.y);
    for (int y = 0; y < s.y; ++y) {
        for (int x = 0; x < s.x; ++x) {
            // Rows are read from the bottom up, so y 0 of the result is the top of the frame, as
            // in Read.
            const std::uint8_t* p = &packed[(static_cast<size_t>(s.y - 1 - y) * s.x + x) * 4];
            // Each byte adds a finer digit in base 255: 127, 128, 0 gives 127/255 + 128/65025,
            // about 0.5. The fourth byte is not used.
            depth[static_cast<size_t>(y) * s.x + x] =
                p[0] / 255.0f + p[1] / (255.0f * 255.0f) + p[2] / (255.0f * 255.0f * 255.0f);
        }
    }
    return depth;
}

}  // namespace engine::render::detail
