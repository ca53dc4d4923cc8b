// Scene-file forms: enum names, materials, meshes, per-particle ranges.
#include "platform/graphics/Authoring.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include "platform/graphics/MeshBuilders.h"

namespace engine::graphics {

// ---------------------------------------------------------------- enum names

namespace {
// Converts scene-file JSON to graphics values and back. An enum goes through a table of its names.
// A mesh is read in two steps, JSON into a MeshDesc by its Reflect list, then BuildMesh into
// vertices, and is written as plain vertex data that takes BuildMesh's explicit branch when read
// again. A material is either a shared registered one, stored by name, or one of its own, stored
// field by field from a single table used in both directions. Bad input is reported through
// ctx.Fail, with ctx.at.field naming the place.
template <class E>
struct EnumNames;
// The index in each list is the enum's value.
// clang-format off
template <> struct EnumNames<CompareFunction> { static constexpr std::array<std::string_view, 9> names{
    "Disabled", "Never", "Less", "Equal", "LessEqual", "Greater", "NotEqual", "GreaterEqual", "Always"}; };
// The array sizes are given by hand: one name too many fails to compile, but one too few leaves an
// empty name at the end.
template <> struct EnumNames<BlendMode> { static constexpr std::array<std::string_view, 2> names{"Opaque", "Alpha"}; };
template <> struct EnumNames<MaterialRole> { static constexpr std::array<std::string_view, 3> names{"Surface", "Liquid", "Holder"}; };
// Order matters: "Gradient" at index 1 stands for CameraClearFlags::Gradient = 1. Swapping names
// here still compiles but changes what existing files mean.
template <> struct EnumNames<CameraClearFlags> { static constexpr std::array<std::string_view, 2> names{"SolidColor", "Gradient"}; };
template <> struct EnumNames<DepthTextureMode> { static constexpr std::array<std::string_view, 2> names{"None", "Depth"}; };
template <> struct EnumNames<ShapeKind> { static constexpr std::array<std::string_view, 4> names{"RoundedRect", "Circle", "Capsule", "Polygon"}; };
template <> struct EnumNames<TextAlign> { static constexpr std::array<std::string_view, 3> names{"Left", "Center", "Right"}; };
template <> struct EnumNames<EmitShape> { static constexpr std::array<std::string_view, 3> names{"Point", "Circle", "Cone"}; };
template <> struct EnumNames<SimulationSpace> { static constexpr std::array<std::string_view, 2> names{"Local", "World"}; };
template <> struct EnumNames<StopAction> { static constexpr std::array<std::string_view, 3> names{"None", "Disable", "Destroy"}; };
// clang-format on

}  // namespace

namespace detail {

template <class E>
void NamedEnumCodec<E>::Read(const nlohmann::json& j, E& v, assets::ReadContext& ctx) {
    // The table position becomes the enum value: "LessEqual" is at index 4 of the CompareFunction
    // list, so it reads as value 4.
    v = static_cast<E>(assets::ReadEnumIndex(j, EnumNames<E>::names, true, ctx));
}

template <class E>
nlohmann::json NamedEnumCodec<E>::Write(E v, assets::WriteContext&) {
    return assets::WriteEnumName(static_cast<int>(v), EnumNames<E>::names);
}

// The member bodies are defined only in this source file, so each enum whose FieldCodec derives
// from NamedEnumCodec must be instantiated here. A new enum needs its name table, a line here and
// the FieldCodec in the header; without this line its users fail to link.
template struct NamedEnumCodec<CompareFunction>;
template struct NamedEnumCodec<BlendMode>;
template struct NamedEnumCodec<MaterialRole>;
template struct NamedEnumCodec<CameraClearFlags>;
template struct NamedEnumCodec<DepthTextureMode>;
template struct NamedEnumCodec<ShapeKind>;
template struct NamedEnumCodec<TextAlign>;
template struct NamedEnumCodec<EmitShape>;
template struct NamedEnumCodec<SimulationSpace>;
template struct NamedEnumCodec<StopAction>;

}  // namespace detail

// ---------------------------------------------------------------- meshes

void BlendShapeDesc::Reflect(assets::StructFields<BlendShapeDesc>& f) {
    // FieldCodec<MeshPtr>::Write spells these same three keys by hand, so a rename has to be made
    // in both places.
    f.Field("name", &BlendShapeDesc::name)
        .Field("deltaPositions", &BlendShapeDesc::deltaPositions)
        .Field("deltaNormals", &BlendShapeDesc::deltaNormals);
}

void MeshDesc::Reflect(assets::StructFields<MeshDesc>& f) {
    // The strings are the JSON keys, so renaming one breaks scene files that use it. The keys for
    // explicit data must also match those FieldCodec<MeshPtr>::Write puts out.
    f.Field("shape", &MeshDesc::shape)
        .Field("name", &MeshDesc::name)
        .Field("length", &MeshDesc::length)
        .Field("thickness", &MeshDesc::thickness)
        .Field("bendDepth", &MeshDesc::bendDepth)
        .Field("size", &MeshDesc::size)
        .Field("radius", &MeshDesc::radius)
        .Field("depth", &MeshDesc::depth)
        .Field("cornerRadius", &MeshDesc::cornerRadius)
        .Field("segments", &MeshDesc::segments)
        .Field("points", &MeshDesc::points)
        .Field("positions", &MeshDesc::positions)
        .Field("normals", &MeshDesc::normals)
        .Field("colors", &MeshDesc::colors)
        .Field("indices", &MeshDesc::indices)
        .Field("blendShapes", &MeshDesc::blendShapes);
}

void Burst::Reflect(assets::StructFields<Burst>& f) {
    f.Field("time", &Burst::time).Field("count", &Burst::count);
}

// Picks a builder by shape name, ignoring case; an empty shape means explicit vertex data. Fields
// that the chosen shape does not use are ignored without an error, such as points on a disc.
Mesh BuildMesh(const MeshDesc& d) {
    // Throws, so the checks below need no return after calling it.
    auto fail = [](const std::string& why) { throw std::invalid_argument(why); };
    Mesh m;
    if (assets::SameIgnoringCase(d.shape, "plank")) {
        if (d.length <= 0 || d.thickness <= 0)
            fail("a plank needs a positive length and thickness");
        PlankDesc p;
        p.length = d.length;
        p.thickness = d.thickness;
        // Depth, corner radius and segments are optional so that each shape can supply its own
        // default; for a plank an unset one keeps the value PlankDesc starts with.
        p.depth = d.depth.value_or(p.depth);
        p.cornerRadius = d.cornerRadius.value_or(p.cornerRadius);
        p.segments = d.segments.value_or(p.segments);
        p.bendDepth = d.bendDepth;
        // Checked after the default is filled in, so it tests the count MakePlank will really get.
        if (p.segments < 1) fail("a plank needs at least 1 segment");
        m = MakePlank(p);
    } else if (assets::SameIgnoringCase(d.shape, "roundedRect")) {
        m = MakeRoundedRectSlab(d.size, d.cornerRadius.value_or(0.0f), d.depth.value_or(0.0f),
                                d.segments.value_or(6));
    } else if (assets::SameIgnoringCase(d.shape, "disc")) {
        if (d.radius <= 0) fail("a disc needs a positive radius");
        m = MakeDisc(d.radius, d.depth.value_or(0.0f), d.segments.value_or(32));
    } else if (assets::SameIgnoringCase(d.shape, "polygon")) {
        if (d.points.size() < 3) fail("a polygon needs at least 3 points");
        m = MakePolygonPrism(d.points, d.depth.value_or(0.0f));
    } else if (d.shape.empty()) {
        m.positions = d.positions;
        m.normals = d.normals;
        m.colors = d.colors;
        m.indices.reserve(d.indices.size());
        for (int i : d.indices) {
            // Indices are authored as signed ints so that a negative one can be reported here;
            // cast unchecked, -1 would become 4294967295.
            if (i < 0) fail("index " + std::to_string(i) + " is negative");
            m.indices.push_back(static_cast<std::uint32_t>(i));
        }
        for (const BlendShapeDesc& s : d.blendShapes)
            m.blendShapes.push_back({s.name, s.deltaPositions, s.deltaNormals});
        // Runs once all the arrays are filled, since it judges the mesh as a whole; an empty
        // string means no complaint.
        if (std::string why = m.Validate(); !why.empty()) fail(why);
        m.RecalculateBounds();
    } else {
        fail("unknown mesh shape '" + d.shape +
             "' (expected plank, roundedRect, disc, polygon, or explicit positions)");
    }
    // An authored name replaces the one the builder gave; an empty one leaves that in place.
    if (!d.name.empty()) m.name = d.name;
    return m;
}

}  // namespace engine::graphics

namespace engine::assets {

using graphics::Material;
using graphics::MaterialPtr;
using graphics::Mesh;
using graphics::MeshPtr;

namespace {
const StructFields<Material>& MaterialFields() {
    // Built once, on the first call, and then shared by reading and writing, so a field added here
    // works in both directions.
    static const StructFields<Material> fields = [] {
        StructFields<Material> f;
        f.Field("name", &Material::name)
            .Field("color", &Material::color)
            .Field("depthTest", &Material::depthTest)
            .Field("renderQueue", &Material::renderQueue)
            .Field("blendMode", &Material::blendMode)
            .Field("role", &Material::role);
        return f;
    }();
    return fields;
}
}  // namespace

void FieldCodec<MaterialPtr>::Read(const nlohmann::json& j, MaterialPtr& v, ReadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (j.is_string()) {
        v = graphics::FindMaterial(j.get<std::string>());
        if (!v) ctx.Fail("no material named '" + j.get<std::string>() + "' is registered");
        return;
    }
    if (!j.is_object()) ctx.Fail("expected a material name or an object of material fields");
    auto m = std::make_shared<Material>();
    // The path grows by the key for each field, for example "material" to "material.color", so
    // that a failure names the exact field. It is put back after the loop for whatever the caller
    // reads next.
    const std::string outer = ctx.at.field;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ctx.at.field = outer + "." + it.key();
        const StructFields<Material>::Entry* e = nullptr;
        // Keys are compared exactly here, unlike mesh shape names, so "Color" does not match
        // "color".
        for (const auto& f : MaterialFields().fields_)
            if (f.name == it.key()) e = &f;
        if (!e) ctx.Fail("unknown field");
        // Relies on ctx.Fail not returning, since e is null for an unknown key.
        e->read(*m, it.value(), ctx);
    }
    ctx.at.field = outer;
    // Assigned only after every field has been read, so a failure in the loop leaves the old
    // material in v.
    v = std::move(m);
}

nlohmann::json FieldCodec<MaterialPtr>::Write(const MaterialPtr& v, WriteContext& ctx) {
    if (!v) return nullptr;
    // A registered material stays shared in the copy.
    if (std::string name = graphics::RegisteredNameOf(v.get()); !name.empty()) return name;
    nlohmann::json o = nlohmann::json::object();
    // Every field is written, including those still at their default values.
    for (const auto& f : MaterialFields().fields_) o[f.name] = f.write(*v, ctx);
    return o;
}

void FieldCodec<MeshPtr>::Read(const nlohmann::json& j, MeshPtr& v, ReadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    graphics::MeshDesc desc;
    FieldCodec<graphics::MeshDesc>::Read(j, desc, ctx);
    try {
        // Each read makes a mesh of its own; two identical descriptions are not shared. If
        // BuildMesh throws, v keeps its old value.
        v = std::make_shared<Mesh>(graphics::BuildMesh(desc));
    } catch (const std::invalid_argument& e) {
        // BuildMesh knows nothing of the file, so its reason is passed on here, where ctx holds
        // the place.
        ctx.Fail(e.what());
    }
}

// No "shape" key is written, which is what sends the data to BuildMesh's explicit branch on
// reading. A plank therefore comes back as vertices, without its length or bend settings. Bounds
// are left out too, as BuildMesh recalculates them.
nlohmann::json FieldCodec<MeshPtr>::Write(const MeshPtr& v, WriteContext& ctx) {
    if (!v) return nullptr;
    // Written out as explicit data, which reads back as an equal mesh.
    nlohmann::json o = nlohmann::json::object();
    if (!v->name.empty()) o["name"] = v->name;
    o["positions"] = FieldCodec<std::vector<Vec3>>::Write(v->positions, ctx);
    // Optional arrays are left out when empty; a missing key reads back as the empty vector
    // MeshDesc starts with.
    if (!v->normals.empty()) o["normals"] = FieldCodec<std::vector<Vec3>>::Write(v->normals, ctx);
    if (!v->colors.empty()) o["colors"] = FieldCodec<std::vector<Color>>::Write(v->colors, ctx);
    o["indices"] = v->indices;
    if (!v->blendShapes.empty()) {
        nlohmann::json shapes = nlohmann::json::array();
        for (const auto& s : v->blendShapes) {
            nlohmann::json e = {
                {"name", s.name},
                {"deltaPositions", FieldCodec<std::vector<Vec3>>::Write(s.deltaPositions, ctx)}};
            if (!s.deltaNormals.empty())
                e["deltaNormals"] = FieldCodec<std::vector<Vec3>>::Write(s.deltaNormals, ctx);
            shapes.push_back(std::move(e));
        }
        o["blendShapes"] = std::move(shapes);
    }
    return o;
}

void FieldCodec<graphics::MinMax>::Read(const nlohmann::json& j, graphics::MinMax& v,
                                        ReadContext& ctx) {
    if (j.is_array()) {
        Vec2 r;
        // Fills two floats starting at r.x, which relies on y lying directly after x in Vec2.
        ReadFloats(j, &r.x, 2, ctx);
        v = graphics::MinMax(r.x, r.y);
        return;
    }
    float f = 0;
    FieldCodec<float>::Read(j, f, ctx);
    v = graphics::MinMax(f);
}

nlohmann::json FieldCodec<graphics::MinMax>::Write(const graphics::MinMax& v, WriteContext&) {
    // Equal ends collapse to a single number, the short form Read accepts: 2 and 2 give 2, while 1
    // and 3 give [1, 3].
    if (v.min == v.max) return v.min;
    return {v.min, v.max};
}

}  // namespace engine::assets
