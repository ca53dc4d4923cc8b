#pragma once
// Draws the running scene through a Renderer: the main camera's view of every active
// renderer component, then every canvas. It only reads the scene (graphics and ui
// components), so it serves the window, screenshots and tests alike.
//
// What is drawn, in one frame:
//  1. The clear of Camera::main(): its solid colour or its top-to-bottom gradient.
//  2. Every enabled renderer on an active object whose world bounds touch the view, in
//     graphics::CollectDrawOrder (render queue, sortingOrder, farther first, enabled order):
//       MeshRenderer         its mesh through the object's transform, lit, DrawColor()
//       SkinnedMeshRenderer  the mesh with its blend-shape weights applied
//       ShapeRenderer        rounded rect, circle, capsule (fill, outline, softness) or
//                            polygon (flat, or a lit prism when `depth` > 0)
//       TextLabel            text at the object, facing the viewer
//       ParticleSystem       its live particles as discs
//     A material's depthTest is honoured (Always draws over nearer geometry); colours with
//     alpha below 1 blend, opaque ones write depth.
//  3. Droplets: every renderer whose material's role is Liquid joins ONE liquid body,
//     drawn with one instanced call plus the metaball surface pass, at the place in the
//     order of the first of them (so the Liquid material's queue and sortingOrder place
//     the liquid among the rest). Size from the first droplet (a circle's radius, or half
//     a shape's shorter side), colour from its DrawColor(). A droplet in flight is drawn
//     stretched along its velocity (measured between frames), so a stream is one ribbon.
//     Every upright rounded rect in view whose material's role is Holder holds the liquid:
//     within the rect the liquid shows only inside its outline, which is drawn over it as
//     the glass's walls (the glass's queue is later). Droplets outside a glass are not
//     clipped; a glass's bottom is the bar it stands on, drawn after the liquid.
//  4. Canvases back to front, each scaled from its reference resolution to the frame:
//     ui::Image (colour, corner radius, fill amount, outline, or its icon fit to the rect)
//     and ui::Text (font size, alignment, bold, outline).
// A camera with depthTextureMode Depth makes the renderer keep a depth texture.
//
// World handedness: the graphics module's world is left-handed (+z away from the viewer),
// the renderer's lighting assumes a right-handed one, so the world is drawn mirrored in z
// with the view mirrored back (graphics::MirrorZ): the picture is the same, faces lit right.
#include <optional>
#include <vector>

#include "platform/graphics/Graphics.h"
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"

namespace engine::display {

/// What the last DrawFrame did, besides the renderer's own FrameStats.
struct SceneStats {
    int renderersDrawn = 0;   ///< non-droplet renderers recorded
    int renderersCulled = 0;  ///< outside the view, droplets included
    int droplets = 0;         ///< droplets in the liquid body
    int uiItems = 0;          ///< canvas images and labels recorded
    double recordMs = 0.0;    ///< CPU time from the first read of the scene to EndFrame
};

class SceneRenderer {
  public:
    /// Records one frame of the engine's scene and submits it (BeginFrame .. EndFrame).
    void DrawFrame(Engine& engine, render::Renderer& r);
    const SceneStats& Stats() const { return stats_; }

  private:
    void DrawWorld(render::Renderer& r, const graphics::Camera& camera);
    void DrawRenderer(render::Renderer& r, const graphics::Renderer& renderer);
    void DrawLiquid(render::Renderer& r);
    void DrawPrism(render::Renderer& r, const graphics::ShapeRenderer& shape, render::Color color,
                   render::DepthTest depth);
    /// Half the streak `droplet` draws now at `position`, from its motion since the last
    /// frame (none for a droplet new to the view, or one that jumped).
    glm::vec2 StreakOf(graphics::Renderer& droplet, glm::vec3 position);
    void DrawCanvases(render::Renderer& r);

    SceneStats stats_;
    // Scratch kept between frames so a steady frame allocates nothing.
    std::vector<graphics::Renderer*> order_;
    std::vector<const graphics::Renderer*> visible_;
    std::vector<render::Droplet> droplets_;
    std::vector<render::LiquidHolder> holders_;
    std::vector<glm::vec2> points_;
    graphics::Mesh prism_;
    graphics::PrismScratch prismScratch_;
    std::vector<graphics::ParticleVisual> visuals_;
    std::vector<render::Particle> particles_;
    std::vector<ui::DrawItem> uiItems_;
    std::uint64_t frame_ = 0;  // frames drawn, for the droplets' motion memory
    float dropletRadius_ = 0.0f;
    render::Color dropletColor_{1.0f};
};

/// True when the renderer's material marks it as a droplet of the liquid.
bool IsLiquid(const graphics::Renderer& renderer);
/// The liquid holder a renderer stands for, when its material marks it as one (a glass).
std::optional<render::LiquidHolder> HolderOf(const graphics::Renderer& renderer);

}  // namespace engine::display
