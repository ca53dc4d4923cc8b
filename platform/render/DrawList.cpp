/*
 * Collects a frame's geometry into shared arrays and records commands that each cover one
 * contiguous range of them. Batch continues the last command or opens a new one, and the quad
 * functions then append to the arrays and grow that command's count. Quads must therefore go to
 * the command Batch returned last, before Batch is called again.
 */
#include "platform/render/DrawList.h"

#include <GLES3/gl3.h>

namespace engine::render::detail {

void DrawList::Clear() {
    cameras.clear();
    commands.clear();
    lit.clear();
    litIndices.clear();
    shapes.clear();
    shapeIndices.clear();
    tex.clear();
    texIndices.clear();
    droplets.clear();
    holders.clear();
    // Batch stamps the clip on new commands, so a leftover one would carry into the next list.
    clip = {0, 0, -1, -1};
}

namespace {

std::uint32_t IndexCount(const DrawList& list, Pipeline p) {
    switch (p) {
        case Pipeline::Lit:
            return static_cast<std::uint32_t>(list.litIndices.size());
        case Pipeline::Shape:
            return static_cast<std::uint32_t>(list.shapeIndices.size());
        // Text and sprites share one index array, so their ranges interleave in it.
        case Pipeline::Text:
        case Pipeline::Sprite:
            return static_cast<std::uint32_t>(list.texIndices.size());
        case Pipeline::Droplets:
            return static_cast<std::uint32_t>(list.droplets.size());
    }
    return 0;
}

// Corners run around the quad's edge: base 4 gives triangles 4, 5, 6 and 4, 6, 7.
void AddQuadIndices(std::vector<std::uint32_t>& indices, std::uint32_t base) {
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

Command& DrawList::Batch(Pipeline pipeline, DepthTest depth, bool depthWrite, std::uint16_t camera,
                         std::uint32_t texture) {
    // Only the last command may grow, which keeps draw order. The returned reference lasts until
    // the next push_back may move the vector.
    if (!commands.empty()) {
        Command& last = commands.back();
        if (last.pipeline == pipeline && pipeline != Pipeline::Droplets && last.depth == depth &&
            last.depthWrite == depthWrite && last.camera == camera && last.texture == texture &&
            last.clip == clip)
            return last;
    }
    Command cmd;
    cmd.pipeline = pipeline;
    cmd.depth = depth;
    cmd.depthWrite = depthWrite;
    cmd.camera = camera;
    cmd.texture = texture;
    cmd.clip = clip;
    // With two quads already in the array, first is 12.
    cmd.first = IndexCount(*this, pipeline);
    commands.push_back(cmd);
    return commands.back();
}

void DrawList::AddShapeQuad(Command& cmd, const ShapeVertex (&corners)[4]) {
    // Indices go first, while the vertex count still equals the new quad's base.
    AddQuadIndices(shapeIndices, static_cast<std::uint32_t>(shapes.size()));
    shapes.insert(shapes.end(), std::begin(corners), std::end(corners));
    cmd.count += 6;
}

void DrawList::AddTexQuad(Command& cmd, const TexVertex (&corners)[4]) {
    AddQuadIndices(texIndices, static_cast<std::uint32_t>(tex.size()));
    tex.insert(tex.end(), std::begin(corners), std::end(corners));
    cmd.count += 6;
}

int DrawList::DrawCallCount() const {
    int calls = 1;  // background
    for (const Command& cmd : commands) calls += cmd.pipeline == Pipeline::Droplets ? 2 : 1;
    return calls;
}

unsigned DepthFunc(DepthTest test) {
    switch (test) {
        case DepthTest::Disabled:
            // Zero is no GL comparison, so callers can tell "no test" from GL_NEVER.
            return 0;
        case DepthTest::Never:
            return GL_NEVER;
        case DepthTest::Less:
            return GL_LESS;
        case DepthTest::Equal:
            return GL_EQUAL;
        case DepthTest::LessEqual:
            return GL_LEQUAL;
        case DepthTest::Greater:
            return GL_GREATER;
        case DepthTest::NotEqual:
            return GL_NOTEQUAL;
        case DepthTest::GreaterEqual:
            return GL_GEQUAL;
        case DepthTest::Always:
            return GL_ALWAYS;
    }
    return GL_ALWAYS;  // unknown values from data: draw rather than vanish
}

}  // namespace engine::render::detail
