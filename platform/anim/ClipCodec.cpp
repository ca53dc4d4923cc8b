// Reading and writing clips, transitions and states in scene-file form.
#include "platform/anim/ClipCodec.h"

#include <algorithm>
#include <initializer_list>

#include "platform/anim/AnimInternal.h"

namespace engine::assets {
namespace {

using nlohmann::json;

// Narrows the field path of error messages to a part of the value being read.
class FieldScope {
  public:
    // Scopes nest: "states", then index 1, then "clip" give "states[1].clip". The old path is
    // copied first, so the destructor can put it back.
    FieldScope(ReadContext& ctx, const std::string& key) : ctx_(ctx), saved_(ctx.at.field) {
        ctx.at.field = saved_.empty() ? key : saved_ + "." + key;
    }
    FieldScope(ReadContext& ctx, std::size_t index) : ctx_(ctx), saved_(ctx.at.field) {
        ctx.at.field = saved_ + "[" + std::to_string(index) + "]";
    }
    // Runs during exception unwinding too, so a caller that catches an error finds the path as it
    // was. Scopes must end in reverse order of creation, which holding them as local variables
    // ensures.
    ~FieldScope() { ctx_.at.field = saved_; }
    // A copy would restore the path a second time, at the wrong moment.
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

  private:
    ReadContext& ctx_;
    std::string saved_;
};

void RequireObject(const json& j, ReadContext& ctx, const char* what,
                   std::initializer_list<const char*> keys) {
    if (!j.is_object()) ctx.Fail(std::string("expected ") + what);
    // Refusing unknown keys brings a misspelled optional key to light; otherwise it would look
    // absent and its default would be used.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; })) {
            FieldScope s(ctx, it.key());
            ctx.Fail("unknown key");
        }
    }
}

template <class T, class ReadOne>
void ReadList(const json& j, const char* key, std::vector<T>& out, ReadContext& ctx,
              ReadOne readOne) {
    // Cleared before the key is looked up, so a missing list reads as empty instead of keeping old
    // items.
    out.clear();
    if (!j.contains(key)) return;
    FieldScope s(ctx, key);
    const json& list = j[key];
    if (!list.is_array()) ctx.Fail("expected a list");
    // Items are created first and filled in place, so fields that readOne does not find keep the
    // defaults of T.
    out.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        FieldScope item(ctx, i);
        readOne(list[i], out[i]);
    }
}

template <class T>
void ReadOptional(const json& j, const char* key, T& out, ReadContext& ctx) {
    // A missing key leaves out untouched, so the caller's default stands.
    if (!j.contains(key)) return;
    FieldScope s(ctx, key);
    FieldCodec<T>::Read(j[key], out, ctx);
}

void ReadKey(const json& j, anim::Key& k, ReadContext& ctx) {
    if (!j.is_array() || j.size() != 2) ctx.Fail("expected a key [time, value]");
    FieldCodec<float>::Read(j[0], k.time, ctx);
    // A key's value may be true or false, for on/off properties: [0.5, true] gives time 0.5 and
    // value 1.
    if (j[1].is_boolean()) {
        k.value = j[1].get<bool>() ? 1.0f : 0.0f;
        return;
    }
    FieldCodec<float>::Read(j[1], k.value, ctx);
}

void ReadCurve(const json& j, anim::Curve& c, ReadContext& ctx) {
    RequireObject(j, ctx, "a curve object", {"path", "property", "interpolation", "keys"});
    ReadOptional(j, "path", c.path, ctx);
    {
        // Opened before the check, so that the error for a missing property already points at the
        // property field.
        FieldScope s(ctx, "property");
        if (!j.contains("property")) ctx.Fail("a curve needs a property");
        FieldCodec<std::string>::Read(j["property"], c.property, ctx);
    }
    ReadOptional(j, "interpolation", c.interpolation, ctx);
    ReadList(j, "keys", c.keys, ctx, [&](const json& k, anim::Key& key) { ReadKey(k, key, ctx); });
}

void ReadEvent(const json& j, anim::ClipEvent& e, ReadContext& ctx) {
    RequireObject(j, ctx, "an event object", {"time", "function"});
    if (!j.contains("time") || !j.contains("function"))
        ctx.Fail("an event needs a time and a function");
    ReadOptional(j, "time", e.time, ctx);
    ReadOptional(j, "function", e.function, ctx);
}

}  // namespace

void FieldCodec<anim::Interpolation>::Read(const json& j, anim::Interpolation& v,
                                           ReadContext& ctx) {
    std::string mode;
    FieldCodec<std::string>::Read(j, mode, ctx);
    if (mode == "linear")
        v = anim::Interpolation::Linear;
    else if (mode == "step")
        v = anim::Interpolation::Step;
    else if (mode == "smooth")
        v = anim::Interpolation::Smooth;
    else
        ctx.Fail("expected \"linear\", \"step\" or \"smooth\"");
}

json FieldCodec<anim::Interpolation>::Write(anim::Interpolation v, WriteContext&) {
    switch (v) {
        case anim::Interpolation::Step:
            return "step";
        case anim::Interpolation::Smooth:
            return "smooth";
        default:
            return "linear";
    }
}

void FieldCodec<anim::Clip>::Read(const json& j, anim::Clip& v, ReadContext& ctx) {
    RequireObject(j, ctx, "a clip object", {"length", "loop", "curves", "events"});
    // Drops whatever v held, since ReadOptional would leave old values where a key is missing.
    v = anim::Clip{};
    ReadOptional(j, "loop", v.loop, ctx);
    ReadList(j, "curves", v.curves, ctx,
             [&](const json& c, anim::Curve& curve) { ReadCurve(c, curve, ctx); });
    ReadList(j, "events", v.events, ctx,
             [&](const json& e, anim::ClipEvent& ev) { ReadEvent(e, ev, ctx); });
    // Events may be listed in any order, but CheckClip below refuses unsorted ones. The stable
    // sort keeps file order for events at equal times, and so their firing order.
    std::stable_sort(
        v.events.begin(), v.events.end(),
        [](const anim::ClipEvent& a, const anim::ClipEvent& b) { return a.time < b.time; });
    if (j.contains("length")) {
        ReadOptional(j, "length", v.length, ctx);
    } else {
        // Curves whose last keys are at 1 and 2.5 and an event at 3 give a length of 3. Keys are
        // not sorted here; if back() is not the latest key, CheckClip refuses the clip.
        for (const anim::Curve& c : v.curves)
            if (!c.keys.empty()) v.length = std::max(v.length, c.keys.back().time);
        for (const anim::ClipEvent& e : v.events) v.length = std::max(v.length, e.time);
    }
    if (auto issue = anim::CheckClip(v)) {
        // The issue's field is relative to the clip, so it is appended to the path of the clip
        // being read.
        FieldScope s(ctx, issue->field);
        ctx.Fail(issue->message);
    }
}

json FieldCodec<anim::Clip>::Write(const anim::Clip& v, WriteContext& ctx) {
    json curves = json::array();
    for (const anim::Curve& c : v.curves) {
        json keys = json::array();
        // Each pair becomes an array [time, value]. Values read from true or false go out as 1 or
        // 0, which ReadKey accepts too.
        for (const anim::Key& k : c.keys) keys.push_back({k.time, k.value});
        curves.push_back(
            {{"path", c.path},
             {"property", c.property},
             {"interpolation", FieldCodec<anim::Interpolation>::Write(c.interpolation, ctx)},
             {"keys", std::move(keys)}});
    }
    json events = json::array();
    for (const anim::ClipEvent& e : v.events)
        events.push_back({{"time", e.time}, {"function", e.function}});
    return {{"length", v.length},
            {"loop", v.loop},
            {"curves", std::move(curves)},
            {"events", std::move(events)}};
}

void FieldCodec<anim::Transition>::Read(const json& j, anim::Transition& v, ReadContext& ctx) {
    RequireObject(j, ctx, "a transition object", {"trigger", "to"});
    // Only presence is tested here. Whether the trigger is non-empty and the target state exists
    // is left to CheckController, which sees the whole graph.
    if (!j.contains("trigger") || !j.contains("to"))
        ctx.Fail("a transition needs a trigger and a state to go to");
    ReadOptional(j, "trigger", v.trigger, ctx);
    ReadOptional(j, "to", v.to, ctx);
}

json FieldCodec<anim::Transition>::Write(const anim::Transition& v, WriteContext&) {
    return {{"trigger", v.trigger}, {"to", v.to}};
}

void FieldCodec<anim::AnimatorState>::Read(const json& j, anim::AnimatorState& v,
                                           ReadContext& ctx) {
    RequireObject(j, ctx, "a state object", {"name", "clip", "speed", "next", "transitions"});
    v = anim::AnimatorState{};
    {
        FieldScope s(ctx, "name");
        if (!j.contains("name")) ctx.Fail("a state needs a name");
        FieldCodec<std::string>::Read(j["name"], v.name, ctx);
    }
    // A missing or null clip leaves v.clip null. Write emits null for such a state, so it reads
    // back the same.
    if (j.contains("clip") && !j["clip"].is_null()) {
        FieldScope s(ctx, "clip");
        const json& c = j["clip"];
        if (c.is_string()) {
            // The path is kept beside the loaded clip so that Write can store the path again.
            v.clipFile = c.get<std::string>();
            try {
                v.clip = anim::LoadClip(v.clipFile);
            } catch (const AssetError& e) {
                // Reports a file that failed to load at the clip field of the state that names it.
                ctx.Fail(e.what());
            }
        } else {
            auto clip = std::make_shared<anim::Clip>();
            FieldCodec<anim::Clip>::Read(c, *clip, ctx);
            v.clip = std::move(clip);
        }
    }
    ReadOptional(j, "speed", v.speed, ctx);
    ReadOptional(j, "next", v.next, ctx);
    ReadList(j, "transitions", v.transitions, ctx, [&](const json& t, anim::Transition& tr) {
        FieldCodec<anim::Transition>::Read(t, tr, ctx);
    });
}

json FieldCodec<anim::AnimatorState>::Write(const anim::AnimatorState& v, WriteContext& ctx) {
    json clip = nullptr;
    // The file name wins over the clip itself, so a shared clip stays a reference and is not
    // copied inline into the scene.
    if (!v.clipFile.empty())
        clip = v.clipFile;
    else if (v.clip)
        clip = FieldCodec<anim::Clip>::Write(*v.clip, ctx);
    json transitions = json::array();
    for (const anim::Transition& t : v.transitions)
        transitions.push_back(FieldCodec<anim::Transition>::Write(t, ctx));
    return {{"name", v.name},
            {"clip", std::move(clip)},
            {"speed", v.speed},
            {"next", v.next},
            {"transitions", std::move(transitions)}};
}

}  // namespace engine::assets
