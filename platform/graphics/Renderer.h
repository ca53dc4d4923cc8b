#pragma once
// Renderers: components that make their object visible. Each kind keeps what a draw needs
// as plain data (mesh and placement, shape and size, text, particles) and a renderer system
// elsewhere turns it into draw calls. A renderer is drawn while it is enabled and its object
// is active; `enabled()` / `SetEnabled` is its switch.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/graphics/Bounds.h"
#include "platform/graphics/Fwd.h"
#include "platform/graphics/Material.h"

namespace engine::graphics {

/// Which class a renderer is, so a draw loop can switch without casting blindly.
enum class RendererKind { Mesh, SkinnedMesh, Shape, Text, Particles };

class Renderer : public Component {
  public:
    MaterialPtr material;     ///< shared with other renderers; null draws with the defaults
    Color color{1, 1, 1, 1};  ///< this renderer's own tint
    int sortingOrder = 0;     ///< within one render queue, higher draws later (on top)

    /// Where the scene renderer last drew this (its frame number and world position) and
    /// the velocity it saw then: droplets are drawn stretched along their motion. Only the
    /// scene renderer reads and writes it.
    struct DrawnMotion {
        Vec3 position{0};
        Vec3 velocity{0};
        std::uint64_t frame = 0;
    };
    DrawnMotion drawnMotion;

    virtual RendererKind kind() const = 0;
    /// World-space box around what is drawn.
    virtual Bounds bounds() const = 0;

    /// The colour to draw with: the material's colour times the renderer's tint.
    Color DrawColor() const;
    /// The material's queue; without a material kQueueGeometry, except for text and
    /// particles: they always blend and write no depth, so they sort with the transparent
    /// queue (a label in front of glass would otherwise be veiled by the glass behind it).
    int RenderQueue() const;
    /// The material's depth test, or LessEqual without a material.
    CompareFunction DepthTest() const;
    /// The material's blending, or Opaque without a material.
    BlendMode Blend() const;

    // Subclasses that override these call them too: they keep the list of renderers.
    void Enabled() override;
    void Disabled() override;
};

/// Renderers of `engine` that are drawn now (enabled, object active), in the order they
/// were enabled.
std::span<Renderer* const> ActiveRenderers(Engine& engine);
/// Makes room in that list for the renderers of `copies` more copies of `templ` (a pool's
/// preload), so that switching them on in play allocates nothing.
void ReserveRenderersFor(const GameObject& templ, int copies);

/// The renderers of the camera's engine to draw for `camera`, back to front: by render queue, then
/// sortingOrder, then farther from the camera first; ties keep the enabled order. `out` is cleared
/// first.
void CollectDrawOrder(const Camera& camera, std::vector<Renderer*>& out);

}  // namespace engine::graphics
