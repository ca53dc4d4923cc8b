#pragma once
// Materials: how a renderer's surface is drawn (colour, depth test, queue, blending).
// Renderers hold a material by shared pointer, so many renderers share one material and a
// change to it shows on all of them. To change one renderer alone, give it a copy:
//   renderer->material = renderer->material->Copy();
//   renderer->material->depthTest = CompareFunction::Always;
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace engine::graphics {

/// Depth comparison against the scene depth buffer; the values are the authored integers.
enum class CompareFunction : int {
    Disabled = 0,  ///< no test and no depth write
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,  ///< always passes: draws over nearer geometry
};

enum class BlendMode : int {
    Opaque = 0,  ///< replaces what is behind; writes depth
    Alpha = 1,   ///< mixes by the colour's alpha; does not write depth
};

/// What a material makes of the renderers that use it, besides how they look.
enum class MaterialRole : int {
    Surface = 0,  ///< drawn on its own
    Liquid = 1,   ///< a droplet: every one joins the one liquid body of the frame
    Holder = 2,   ///< an upright rounded rect the liquid is held inside (a glass)
};

/// Render queues as conventionally numbered: lower queues draw first.
inline constexpr int kQueueGeometry = 2000;
inline constexpr int kQueueTransparent = 3000;
inline constexpr int kQueueOverlay = 4000;

struct Material {
    std::string name;
    Color color{1, 1, 1, 1};  ///< multiplied with the renderer's own colour
    /// The integer property the shaders read their depth test from (see CompareFunction).
    CompareFunction depthTest = CompareFunction::LessEqual;
    int renderQueue = kQueueGeometry;  ///< draw order between materials; lower first
    BlendMode blendMode = BlendMode::Opaque;
    MaterialRole role = MaterialRole::Surface;

    /// A new material with the same values; changing it leaves this one as it is.
    std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }
    bool operator==(const Material&) const = default;
};

using MaterialPtr = std::shared_ptr<Material>;

/// A new material of one colour.
[[nodiscard]] MaterialPtr MakeMaterial(const Color& color, const std::string& name = "",
                                       MaterialRole role = MaterialRole::Surface);

/// Materials shared by name across scene files ("material": "Glass" in a file).
/// Registering a name again replaces the entry.
void RegisterMaterial(const std::string& name, MaterialPtr material);
/// The registered material, or null.
MaterialPtr FindMaterial(const std::string& name);
/// The name `material` is registered under, or empty when it is not registered.
std::string RegisteredNameOf(const Material* material);
/// Forgets every registered material (tests).
void ClearMaterialRegistry();

}  // namespace engine::graphics
