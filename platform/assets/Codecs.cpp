/*
 * Reads numbers, colours, enum values and object references from JSON, and writes enum names and
 * references back. Readers fill their output argument and report bad input by throwing AssetError
 * through ReadContext, with the location text from Describe in front. Enum indexes and float lists
 * go through the int and float readers, so they share the same range rules. References take two
 * steps: ReadRef checks the JSON at once, then hands ctx.Defer a callback that passes the target
 * to assign. The reference writers produce forms that ReadRef accepts: null, a local id or a live
 * object.
 */
#include "platform/assets/Codecs.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"

namespace engine::assets {

std::string Location::Describe() const {
    std::string s = file.empty() ? std::string("<memory>") : file;
    if (!object.empty() || objectId) {
        s += ": object '" + object + "'";
        if (objectId) s += " (id " + std::to_string(objectId) + ")";  // 0: not known here
    }
    if (!field.empty()) s += ": field '" + field + "'";
    return s;
}

// Takes the location as an argument because deferred callbacks report errors with the one handed
// to them, not with ctx.at.
void ReadContext::FailAt(const Location& at, const std::string& what) {
    throw AssetError(at.Describe() + ": " + what);
}

void ReadContext::Fail(const std::string& what) const {
    FailAt(at, what);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts below matter because std::tolower is undefined for negative char values other than
    // EOF.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int ReadEnumIndex(const nlohmann::json& j, std::span<const std::string_view> names, bool ignoreCase,
                  ReadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (ignoreCase ? SameIgnoringCase(names[i], s) : names[i] == s)
                return static_cast<int>(i);
        std::string known;
        for (auto n : names) known += (known.empty() ? "" : ", ") + std::string(n);
        ctx.Fail("unknown value '" + s + "' (expected one of " + known + ")");
    }
    int i = 0;
    // Anything but a string must be an index, under the int reader's rules, so 2.0 is taken as 2.
    FieldCodec<int>::Read(j, i, ctx);
    if (i < 0 || i >= static_cast<int>(names.size()))
        ctx.Fail("value " + std::to_string(i) + " out of range 0.." +
                 std::to_string(names.size() - 1));
    return i;
}

nlohmann::json WriteEnumName(int index, std::span<const std::string_view> names) {
    // An index without a name is written as a bare number instead of reading past the table.
    return index >= 0 && static_cast<std::size_t>(index) < names.size()
               ? nlohmann::json(std::string(names[static_cast<std::size_t>(index)]))
               : nlohmann::json(index);
}

void FieldCodec<int>::Read(const nlohmann::json& j, int& v, ReadContext& ctx) {
    // Unsigned first: read as a signed 64-bit value, 2^64 - 1 would pass as -1.
    if (j.is_number_unsigned()) {
        if (j.get<unsigned long long>() >
            static_cast<unsigned long long>(std::numeric_limits<int>::max()))
            ctx.Fail("integer out of range");
        v = static_cast<int>(j.get<unsigned long long>());
        return;
    }
    if (j.is_number_integer()) {
        const auto i = j.get<long long>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            ctx.Fail("integer out of range");
        v = static_cast<int>(i);
        return;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // Whole floats pass, so 3.0 reads as 3 while 3.5 fails. The bound is tested before the
        // cast, which would be undefined for a value outside int.
        if (std::floor(d) == d && std::abs(d) <= 2147483647.0) {
            v = static_cast<int>(d);
            return;
        }
        ctx.Fail("expected an integer");
    }
    ctx.Fail("expected an integer");
}

void FieldCodec<float>::Read(const nlohmann::json& j, float& v, ReadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number");
    const double d = j.get<double>();
    // Tested as a double, before narrowing: 1e39 is finite here but does not fit a float.
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
        ctx.Fail("number out of range");
    v = static_cast<float>(d);
}

void ReadFloats(const nlohmann::json& j, float* out, int n, ReadContext& ctx) {
    // The length must match exactly, but elements are stored as they are read, so a bad third
    // number leaves the first two already written.
    if (!j.is_array() || j.size() != static_cast<std::size_t>(n))
        ctx.Fail("expected a list of " + std::to_string(n) + " numbers");
    for (int i = 0; i < n; ++i)
        FieldCodec<float>::Read(j[static_cast<std::size_t>(i)], out[i], ctx);
}

void FieldCodec<Vec4>::Read(const nlohmann::json& j, Vec4& v, ReadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Reads two hex digits starting at the given position: "80" becomes 8 * 16 + 0 = 128, then
        // 128 / 255, about 0.502. A bad digit throws, so no partial value is returned.
        auto hex = [&](std::size_t at) -> float {
            unsigned value = 0;
            for (std::size_t k = at; k < at + 2; ++k) {
                const char c = s[k];
                value <<= 4;
                if (c >= '0' && c <= '9')
                    value |= static_cast<unsigned>(c - '0');
                else if (c >= 'a' && c <= 'f')
                    value |= static_cast<unsigned>(c - 'a' + 10);
                else if (c >= 'A' && c <= 'F')
                    value |= static_cast<unsigned>(c - 'A' + 10);
                else
                    ctx.Fail("expected a colour like \"#rrggbb\"");
            }
            return static_cast<float>(value) / 255.0f;
        };
        // The length is settled first, so neither s[0] nor the digit pairs can run past the end.
        // Seven characters mean no alpha pair, and alpha becomes 1.
        if (s.size() != 7 && s.size() != 9) ctx.Fail("expected a colour like \"#rrggbb\"");
        if (s[0] != '#') ctx.Fail("expected a colour like \"#rrggbb\"");
        v = Vec4(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f);
        return;
    }
    // Relies on the four components lying next to each other in memory, starting at x.
    ReadFloats(j, &v.x, 4, ctx);
}

namespace detail {

void ReadRef(const nlohmann::json& j, ReadContext& ctx,
             std::function<void(GameObject*, Component*, const Location&)> assign) {
    // Null does not call assign, so the field keeps the value it had.
    if (j.is_null()) return;
    if (j.is_number_integer()) {
        // A number past the ids a file can hold is no id, not one wrapped onto another object.
        int id = 0;
        FieldCodec<int>::Read(j, id, ctx);
        // The lookup waits until the callback runs. It holds ctx by reference, so ctx must outlive
        // the deferred callbacks.
        ctx.Defer([&ctx, id, assign](const Location& at) {
            GameObject* o = ctx.objectById ? ctx.objectById(id) : nullptr;
            Component* c = ctx.componentById ? ctx.componentById(id) : nullptr;
            if (!o && !c)
                ReadContext::FailAt(at, "no object or component with id " + std::to_string(id));
            // Assign gets one target at most; if the id matches both kinds, the component wins.
            assign(c ? nullptr : o, c, at);
        });
        return;
    }
    if (j.is_object() && j.contains("resource")) {
        if (!j["resource"].is_string()) ctx.Fail("expected {\"resource\": \"path\"}");
        const std::string path = j["resource"].get<std::string>();
        if (!ctx.loadResource) ctx.Fail("resources cannot be referenced here");
        // The resource is loaded right away, so a missing one fails at the field being read; only
        // the assignment is deferred.
        GameObject* templ = ctx.loadResource(path);
        if (!templ) ctx.Fail("resource '" + path + "' not found");
        ctx.Defer([templ, assign](const Location& at) { assign(templ, nullptr, at); });
        return;
    }
    if (j.is_object() && j.contains("live")) {
        // A reference out of a copied hierarchy to an object that already exists.
        int id = 0, index = -1;
        FieldCodec<int>::Read(j["live"], id, ctx);
        if (j.contains("component")) FieldCodec<int>::Read(j["component"], index, ctx);
        if (!ctx.engine) ctx.Fail("live objects cannot be referenced here");
        // An index of -1 means the object itself; otherwise it is a position in the object's
        // component list.
        ctx.Defer([id, index, assign, &engine = *ctx.engine](const Location& at) {
            GameObject* o = engine.FindObject(id);
            // Unlike an unknown file id, a live object that no longer exists is no error: the
            // reference is assigned as null.
            if (!o) {
                assign(nullptr, nullptr, at);
                return;
            }
            if (index < 0) {
                assign(o, nullptr, at);
                return;
            }
            // Checked when the callback runs, since the component list can have changed after the
            // reference was written.
            if (static_cast<std::size_t>(index) >= o->components().size())
                ReadContext::FailAt(at, "the referenced component is gone");
            assign(nullptr, o->components()[static_cast<std::size_t>(index)].get(), at);
        });
        return;
    }
    ctx.Fail("expected an id, {\"resource\": \"path\"} or null");
}

nlohmann::json WriteObjectRef(const GameObject* o, WriteContext& ctx) {
    if (!o || o->IsDestroyed()) return nullptr;
    // An id of 0 means the object is not part of what is being written, so it is referred to as
    // live by its engine id, such as {"live": 12}.
    if (int id = ctx.localIdOfObject ? ctx.localIdOfObject(o) : 0) return id;
    return {{"live", o->Id()}};
}

nlohmann::json WriteComponentRef(const Component* c, WriteContext& ctx) {
    if (!c || c->IsDestroyed()) return nullptr;
    if (int id = ctx.localIdOfComponent ? ctx.localIdOfComponent(c) : 0) return id;
    const auto& list = c->gameObject().components();
    // The live form names a component by its owner's id and its position, which ReadRef uses as
    // the index. The position holds only while the owner's component order stays the same.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c)
            return {{"live", c->gameObject().Id()}, {"component", static_cast<int>(i)}};
    return nullptr;
}

}  // namespace detail
}  // namespace engine::assets
