#pragma once
// Materials: how a renderer's surface is drawn (colour, depth test, queue, blending).
// Renderers hold a material by shared pointer, so many renderers share one material and a
// change to it shows on all of them. To change one renderer alone, give it a copy:
//   renderer->material = renderer->material->Copy();
//   renderer->material->depthTest = CompareFunction::Always;
#include <memory>
#include <string>

#include "platform/core/DrawTerms.h"
#include "platform/core/Fwd.h"
#include "platform/core/Math.h"

namespace engine::graphics {

/// Depth comparison against the scene depth buffer (platform/core/DrawTerms.h).
using engine::CompareFunction;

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

/// Materials shared by name across the scene files of one engine ("material": "Glass" in a
/// file); each engine has its own. Registering a name again replaces the entry.
void RegisterMaterial(Engine& engine, const std::string& name, MaterialPtr material);
/// The material registered in `engine` under `name`, or null.
MaterialPtr FindMaterial(Engine& engine, const std::string& name);
/// The name `material` is registered under in `engine`, or empty when it is not.
std::string RegisteredNameOf(Engine& engine, const Material* material);

/// Shorthands for the engine of this thread (Engine::Current(), see Shorthands.cpp), for
/// the game's type registration and the scene-file codecs, which run inside that engine.
void RegisterMaterial(const std::string& name, MaterialPtr material);
MaterialPtr FindMaterial(const std::string& name);
std::string RegisteredNameOf(const Material* material);

}  // namespace engine::graphics
