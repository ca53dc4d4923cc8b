#pragma once
// Internal: executes a DrawList with GLES 3.0 and owns every GL object the renderer made.
#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GlTargets.h"

namespace engine::render::detail {

/// Droplet bump reach as a multiple of the droplet radius, and the field value of the
/// surface: (1 - (1/k)^2)^2 makes a lone droplet exactly `radius` wide. A wide reach
/// smooths the surface of merged droplets and bridges a stream whose droplets are up to
/// about 3.6 radii apart into one ribbon.
constexpr float kDropletInfluence = 3.0f;
constexpr float kDropletThreshold = (1.0f - 1.0f / (kDropletInfluence * kDropletInfluence)) *
                                    (1.0f - 1.0f / (kDropletInfluence * kDropletInfluence));

class GlBackend {
  public:
    ~GlBackend();
    /// Compiles the programs and uploads the font atlas; false and `error` set on failure.
    bool Init(const RendererDesc& desc, const FontAtlas& atlas, std::string* error);
    /// Draws the list into the targets, resolves it and copies it to the default framebuffer.
    void Submit(const DrawList& list, glm::ivec2 size, bool depthTexture, FrameStats& stats);
    std::uint32_t CreateTexture(const std::uint8_t* rgba, int width, int height);
    Image Read() const;
    std::vector<float> ReadDepth() const;
    std::uint32_t DepthTexture() const { return targets_.depthTexture; }

  private:
    struct Buffer {
        GLuint vao = 0, vbo = 0, ibo = 0;
        size_t vboBytes = 0, iboBytes = 0;
    };
    template <class V>
    void Upload(Buffer& b, const std::vector<V>& vertices,
                const std::vector<std::uint32_t>& indices);
    void ApplyDepth(const Command& cmd);
    void DrawDroplets(const DrawList& list, const Command& cmd, glm::ivec2 size, FrameStats& stats);
    /// Gives the droplet pass the holders of `cmd`: which droplets they hold.
    void SetHolderAreas(const DrawList& list, const Command& cmd);
    /// Gives the surface pass the holders of `cmd`: where their walls keep the water.
    void SetHolderWalls(const DrawList& list, const Command& cmd, glm::ivec2 size);

    GLuint lit_ = 0, shape_ = 0, text_ = 0, sprite_ = 0, background_ = 0, droplet_ = 0, liquid_ = 0,
           depthPack_ = 0;
    Buffer litBuffer_, shapeBuffer_, texBuffer_;
    GLuint dropletVao_ = 0, dropletVbo_ = 0, emptyVao_ = 0;
    size_t dropletBytes_ = 0;
    GLuint atlas_ = 0, white_ = 0;
    std::vector<GLuint> textures_;
    GlTargets targets_;
};

}  // namespace engine::render::detail
