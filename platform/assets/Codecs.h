#pragma once
// How authored field values are read from and written to scene files.
//   bool, int, float, double, string, enums (as integers), Vec2/3/4 ([x, y, ...]),
//   colours ([r, g, b, a] or "#rrggbb[aa]"), Quat ([ex, ey, ez] degrees), optional<T>,
//   vector<T>, structs with a static Reflect(StructFields<S>&), and references:
//   GameObject* / Component-derived T*: a local id of this file (an object id, or a
//   component id; an object id picks the object's first component of type T),
//   {"resource": "Templates/Droplet"} for a template, or null.
// Modules specialise FieldCodec<T> for their own types (clips, curves, ...).
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace engine::assets {

/// Where a value is read from, for one-line error messages.
struct Location {
    std::string file;
    std::string object;
    int objectId = 0;
    std::string field;
    std::string Describe() const;
};

struct ReadContext {
    Location at;
    /// Object or component of this file by local id (valid in deferred steps).
    std::function<GameObject*(int)> objectById;
    std::function<Component*(int)> componentById;
    /// Loads a resource as a template (Resources::Load).
    std::function<GameObject*(const std::string&)> loadResource;
    /// The engine the file is built in, whose live objects "live" references name.
    Engine* engine = nullptr;
    /// Steps run once every object and component of the file exists (references).
    std::vector<std::function<void()>> deferred;

    [[noreturn]] void Fail(const std::string& what) const;
    [[noreturn]] static void FailAt(const Location& at, const std::string& what);
    /// Runs `step` after the build, with this field's location for errors.
    void Defer(std::function<void(const Location&)> step) {
        Location here = at;
        deferred.push_back([step = std::move(step), here] { step(here); });
    }
};

struct WriteContext {
    /// Local id of an object/component inside what is written; 0 when outside.
    std::function<int(const GameObject*)> localIdOfObject;
    std::function<int(const Component*)> localIdOfComponent;
};

template <class T, class = void>
struct FieldCodec;

// --------------------------------------------------------------- plain values

template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& j, bool& v, ReadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("expected true or false");
        v = j.get<bool>();
    }
    static nlohmann::json Write(bool v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<int> {
    static void Read(const nlohmann::json& j, int& v, ReadContext& ctx);
    static nlohmann::json Write(int v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<float> {
    static void Read(const nlohmann::json& j, float& v, ReadContext& ctx);
    static nlohmann::json Write(float v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<double> {
    static void Read(const nlohmann::json& j, double& v, ReadContext& ctx) {
        float f = 0;
        FieldCodec<float>::Read(j, f, ctx);
        v = j.get<double>();
    }
    static nlohmann::json Write(double v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& v, ReadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a string");
        v = j.get<std::string>();
    }
    static nlohmann::json Write(const std::string& v, WriteContext&) { return v; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const nlohmann::json& j, E& v, ReadContext& ctx) {
        int i = 0;
        FieldCodec<int>::Read(j, i, ctx);
        v = static_cast<E>(i);
    }
    static nlohmann::json Write(E v, WriteContext&) { return static_cast<int>(v); }
};

/// Reads n numbers from an array into out.
void ReadFloats(const nlohmann::json& j, float* out, int n, ReadContext& ctx);

template <>
struct FieldCodec<Vec2> {
    static void Read(const nlohmann::json& j, Vec2& v, ReadContext& ctx) {
        ReadFloats(j, &v.x, 2, ctx);
    }
    static nlohmann::json Write(const Vec2& v, WriteContext&) { return {v.x, v.y}; }
};
template <>
struct FieldCodec<Vec3> {
    static void Read(const nlohmann::json& j, Vec3& v, ReadContext& ctx) {
        ReadFloats(j, &v.x, 3, ctx);
    }
    static nlohmann::json Write(const Vec3& v, WriteContext&) { return {v.x, v.y, v.z}; }
};
template <>
struct FieldCodec<Vec4> {
    /// Also takes "#rrggbb" and "#rrggbbaa" for colours.
    static void Read(const nlohmann::json& j, Vec4& v, ReadContext& ctx);
    static nlohmann::json Write(const Vec4& v, WriteContext&) { return {v.x, v.y, v.z, v.w}; }
};
template <>
struct FieldCodec<Quat> {
    static void Read(const nlohmann::json& j, Quat& v, ReadContext& ctx) {
        Vec3 e;
        ReadFloats(j, &e.x, 3, ctx);
        v = QuatFromEulerDegrees(e);
    }
    static nlohmann::json Write(const Quat& q, WriteContext&) {
        Vec3 e = EulerDegreesFromQuat(q);
        return {e.x, e.y, e.z};
    }
};

// ---------------------------------------------------- enums authored by name

/// Whether two names are equal in any letter case (ASCII).
bool SameIgnoringCase(std::string_view a, std::string_view b);
/// Reads an enum value authored as one of `names` (the index is the value; `ignoreCase`
/// accepts any letter case) or as that index; fails naming the choices or the range.
int ReadEnumIndex(const nlohmann::json& j, std::span<const std::string_view> names, bool ignoreCase,
                  ReadContext& ctx);
/// The name of value `index`, or the bare integer when it has none.
nlohmann::json WriteEnumName(int index, std::span<const std::string_view> names);

template <class T>
struct FieldCodec<std::optional<T>> {
    static void Read(const nlohmann::json& j, std::optional<T>& v, ReadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        T t{};
        FieldCodec<T>::Read(j, t, ctx);
        v = std::move(t);
    }
    static nlohmann::json Write(const std::optional<T>& v, WriteContext& ctx) {
        return v ? FieldCodec<T>::Write(*v, ctx) : nlohmann::json(nullptr);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& v, ReadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected a list");
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], v[i], ctx);
    }
    static nlohmann::json Write(const std::vector<T>& v, WriteContext& ctx) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
        return a;
    }
};

// --------------------------------------------------------------- structs

template <class S>
class StructFields {
  public:
    template <class M>
    StructFields& Field(const std::string& name, M S::*member) {
        fields_.push_back({name,
                           [member](S& s, const nlohmann::json& j, ReadContext& ctx) {
                               FieldCodec<M>::Read(j, s.*member, ctx);
                           },
                           [member](const S& s, WriteContext& ctx) {
                               return FieldCodec<M>::Write(s.*member, ctx);
                           }});
        return *this;
    }
    struct Entry {
        std::string name;
        std::function<void(S&, const nlohmann::json&, ReadContext&)> read;
        std::function<nlohmann::json(const S&, WriteContext&)> write;
    };
    std::vector<Entry> fields_;
};

template <class S>
struct FieldCodec<S, std::void_t<decltype(S::Reflect(std::declval<StructFields<S>&>()))>> {
    static const StructFields<S>& Fields() {
        static const StructFields<S> f = [] {
            StructFields<S> b;
            S::Reflect(b);
            return b;
        }();
        return f;
    }
    static void Read(const nlohmann::json& j, S& v, ReadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected an object");
        const std::string outer = ctx.at.field;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const typename StructFields<S>::Entry* e = nullptr;
            for (auto& f : Fields().fields_)
                if (f.name == it.key()) e = &f;
            ctx.at.field = outer + "." + it.key();
            if (!e) ctx.Fail("unknown field");
            e->read(v, it.value(), ctx);
        }
        ctx.at.field = outer;
    }
    static nlohmann::json Write(const S& v, WriteContext& ctx) {
        nlohmann::json o = nlohmann::json::object();
        for (auto& f : Fields().fields_) o[f.name] = f.write(v, ctx);
        return o;
    }
};

// --------------------------------------------------------------- references

namespace detail {
/// Reads a reference value: calls onLocal(localId) or onTemplate(templateRoot) later.
void ReadRef(const nlohmann::json& j, ReadContext& ctx,
             std::function<void(GameObject*, Component*, const Location&)> assign);
nlohmann::json WriteObjectRef(const GameObject* o, WriteContext& ctx);
nlohmann::json WriteComponentRef(const Component* c, WriteContext& ctx);
}  // namespace detail

template <>
struct FieldCodec<GameObject*> {
    static void Read(const nlohmann::json& j, GameObject*& v, ReadContext& ctx) {
        v = nullptr;
        GameObject** slot = &v;
        detail::ReadRef(j, ctx, [slot](GameObject* o, Component* c, const Location&) {
            *slot = o ? o : (c ? &c->gameObject() : nullptr);
        });
    }
    static nlohmann::json Write(GameObject* v, WriteContext& ctx) {
        return detail::WriteObjectRef(v, ctx);
    }
};

template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(const nlohmann::json& j, T*& v, ReadContext& ctx) {
        v = nullptr;
        T** slot = &v;
        detail::ReadRef(j, ctx, [slot](GameObject* o, Component* c, const Location& at) {
            if (c) {
                *slot = dynamic_cast<T*>(c);
                if (!*slot) ReadContext::FailAt(at, "the referenced component has another type");
                return;
            }
            if (o) {
                *slot = o->GetComponent<T>();
                if (!*slot)
                    ReadContext::FailAt(
                        at, "object '" + o->name() + "' has no component of the field's type");
            }
        });
    }
    static nlohmann::json Write(T* v, WriteContext& ctx) {
        return detail::WriteComponentRef(v, ctx);
    }
};

}  // namespace engine::assets
