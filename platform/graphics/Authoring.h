#pragma once
// Scene-file forms of this module's values (the component fields are listed in
// RegisterGraphicsTypes). Enums take their names ("LessEqual", "roundedRect"; any case) or
// their integer values.
//
// Material: a name registered with RegisterMaterial ("Glass"), shared by every renderer that
// names it; or an object of fields, a new material for this renderer:
//   "material": {"color": "#3fa9f5", "depthTest": "Always", "renderQueue": 3000,
//                "blendMode": "Alpha", "role": "Surface", "name": "Gate"}
// (role: Surface, or Liquid for a droplet of the liquid body, Holder for a glass holding it)
// Mesh: a procedural shape, or explicit data:
//   "mesh": {"shape": "plank", "length": 6, "thickness": 0.5, "depth": 0.6,
//            "cornerRadius": 0.15, "segments": 32, "bendDepth": 1.2}
//   "mesh": {"shape": "roundedRect", "size": [2, 1], "cornerRadius": 0.2, "depth": 0.3}
//   "mesh": {"shape": "disc", "radius": 0.5, "segments": 40}
//   "mesh": {"shape": "polygon", "points": [[0, 0], [1, 0], [0, 1]], "depth": 0.2}
//   "mesh": {"positions": [[0, 0, 0], [1, 0, 0], [1, 1, 0]], "indices": [0, 2, 1],
//            "normals": [...], "colors": [...],
//            "blendShapes": [{"name": "Bend", "deltaPositions": [...]}]}
// Depth defaults to 0.6 for a plank and 0 (one flat face) for the others; segments to 32
// (plank slices, disc sides) and 6 (rounded-rect corners).
// Numbers drawn per particle (startSpeed, ...): a number, or [min, max].
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/Codecs.h"
#include "platform/assets/FieldCopy.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/ShapeRenderer.h"
#include "platform/graphics/TextLabel.h"

namespace engine::graphics {

struct BlendShapeDesc {
    std::string name;
    std::vector<Vec3> deltaPositions;
    std::vector<Vec3> deltaNormals;
    static void Reflect(assets::StructFields<BlendShapeDesc>& f);
};

/// A mesh as authored (see the header comment).
struct MeshDesc {
    std::string shape;  ///< "plank", "roundedRect", "disc", "polygon"; empty: explicit data
    std::string name;
    float length = 4.0f, thickness = 0.4f, bendDepth = 1.0f;
    Vec2 size{1, 1};
    float radius = 0.5f;
    std::optional<float> depth, cornerRadius;
    std::optional<int> segments;
    std::vector<Vec2> points;
    std::vector<Vec3> positions, normals;
    std::vector<Color> colors;
    std::vector<int> indices;
    std::vector<BlendShapeDesc> blendShapes;
    static void Reflect(assets::StructFields<MeshDesc>& f);
};

/// The mesh a description stands for; throws std::invalid_argument with a one-line reason.
Mesh BuildMesh(const MeshDesc& desc);

namespace detail {
/// Reads an enum by name (any case) or value; writes its name.
template <class E>
struct NamedEnumCodec {
    static void Read(const nlohmann::json& j, E& v, assets::ReadContext& ctx);
    static nlohmann::json Write(E v, assets::WriteContext&);
};
}  // namespace detail

}  // namespace engine::graphics

namespace engine::assets {

template <>
struct FieldCodec<graphics::MaterialPtr> {
    static void Read(const nlohmann::json& j, graphics::MaterialPtr& v, ReadContext& ctx);
    static nlohmann::json Write(const graphics::MaterialPtr& v, WriteContext& ctx);
};

/// A copy shares a material registered by name, as a file naming it would, and gets a
/// material of its own with the same values otherwise.
template <>
struct FieldCopy<graphics::MaterialPtr> {
    static constexpr bool kDirect = true;
    static void Copy(graphics::MaterialPtr& to, const graphics::MaterialPtr& from,
                     const CopyContext&) {
        to = !from || !graphics::RegisteredNameOf(from.get()).empty() ? from : from->Copy();
    }
};

template <>
struct FieldCodec<graphics::MeshPtr> {
    static void Read(const nlohmann::json& j, graphics::MeshPtr& v, ReadContext& ctx);
    static nlohmann::json Write(const graphics::MeshPtr& v, WriteContext& ctx);
};

template <>
struct FieldCodec<graphics::MinMax> {
    static void Read(const nlohmann::json& j, graphics::MinMax& v, ReadContext& ctx);
    static nlohmann::json Write(const graphics::MinMax& v, WriteContext& ctx);
};

// Plain values: a template's particle settings copy as they are.
template <>
struct FieldCopy<graphics::MinMax> {
    static constexpr bool kDirect = true;
    static void Copy(graphics::MinMax& to, const graphics::MinMax& from, const CopyContext&) {
        to = from;
    }
};
template <>
struct FieldCopy<graphics::Burst> {
    static constexpr bool kDirect = true;
    static void Copy(graphics::Burst& to, const graphics::Burst& from, const CopyContext&) {
        to = from;
    }
};

// clang-format off
template <> struct FieldCodec<graphics::CompareFunction> : graphics::detail::NamedEnumCodec<graphics::CompareFunction> {};
template <> struct FieldCodec<graphics::BlendMode> : graphics::detail::NamedEnumCodec<graphics::BlendMode> {};
template <> struct FieldCodec<graphics::MaterialRole> : graphics::detail::NamedEnumCodec<graphics::MaterialRole> {};
template <> struct FieldCodec<graphics::CameraClearFlags> : graphics::detail::NamedEnumCodec<graphics::CameraClearFlags> {};
template <> struct FieldCodec<graphics::DepthTextureMode> : graphics::detail::NamedEnumCodec<graphics::DepthTextureMode> {};
template <> struct FieldCodec<graphics::ShapeKind> : graphics::detail::NamedEnumCodec<graphics::ShapeKind> {};
template <> struct FieldCodec<graphics::TextAlign> : graphics::detail::NamedEnumCodec<graphics::TextAlign> {};
template <> struct FieldCodec<graphics::EmitShape> : graphics::detail::NamedEnumCodec<graphics::EmitShape> {};
template <> struct FieldCodec<graphics::SimulationSpace> : graphics::detail::NamedEnumCodec<graphics::SimulationSpace> {};
template <> struct FieldCodec<graphics::StopAction> : graphics::detail::NamedEnumCodec<graphics::StopAction> {};
// clang-format on

}  // namespace engine::assets
