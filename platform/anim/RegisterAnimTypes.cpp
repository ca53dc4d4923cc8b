// The Animator in scene files: its fields, and the check of the whole graph once the file's
// objects exist (child paths need the hierarchy).
#include "platform/anim/AnimInternal.h"
#include "platform/anim/ClipCodec.h"
#include "platform/assets/Registry.h"

namespace engine::anim {
namespace {

using assets::ReadContext;
using assets::WriteContext;
using nlohmann::json;

// Reads a list while putting the element's index into the error location, so a fault in the third
// state is reported under "states[2]". If an element fails, the exception leaves that name in
// place for the message.
template <class T>
void ReadIndexed(const json& j, std::vector<T>& out, ReadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list");
    const std::string field = ctx.at.field;
    // Clearing first makes resize build every element afresh, so nothing from an earlier list
    // shows through in fields the file omits.
    out.clear();
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        ctx.at.field = field + "[" + std::to_string(i) + "]";
        assets::FieldCodec<T>::Read(j[i], out[i], ctx);
    }
    ctx.at.field = field;
}

template <class T>
json WriteList(const std::vector<T>& list, WriteContext& ctx) {
    json out = json::array();
    for (const T& item : list) out.push_back(assets::FieldCodec<T>::Write(item, ctx));
    return out;
}

// Checks and applies the graph after the build; a fault names the exact field.
void ApplyAfterBuild(Animator& a, ReadContext& ctx) {
    // The queued step keeps this pointer, so the Animator must stay at its address until the
    // deferred steps have run.
    Animator* animator = &a;
    // Each graph field queues its own check, so a file with "states" and "defaultState" runs it
    // twice. Both runs see the complete graph, because deferred steps wait until all fields are
    // read. The file and object in the error come from the queuing field; only the field name is
    // replaced.
    ctx.Defer([animator](const assets::Location& at) {
        if (auto issue = CheckController(animator->controller(), &animator->gameObject())) {
            assets::Location here = at;
            here.field = issue->field;
            ReadContext::FailAt(here, issue->message);
        }
        // Reached only without an issue, since FailAt throws.
        AnimatorAccess::Apply(*animator);
    });
}

}  // namespace

// Speed and update mode take effect through their setters as they are read. The three graph fields
// only fill the controller and leave checking and applying to ApplyAfterBuild, so they may come in
// any order in the file.
void RegisterAnimTypes() {
    assets::Register<Animator>("Animator")
        .Custom(
            "speed",
            [](Animator& a, const json& j, ReadContext& ctx) {
                float speed = 1;
                assets::FieldCodec<float>::Read(j, speed, ctx);
                // Zero is accepted. Fail throws, so a negative speed does not reach the setter.
                if (speed < 0) ctx.Fail("expected a speed of 0 or more");
                a.SetSpeed(speed);
            },
            [](const Animator& a, WriteContext&) { return json(a.speed()); })
        .Custom(
            "updateMode",
            [](Animator& a, const json& j, ReadContext& ctx) {
                std::string mode;
                assets::FieldCodec<std::string>::Read(j, mode, ctx);
                // The match is exact: "normal" is refused.
                if (mode == "Normal")
                    a.SetUpdateMode(AnimatorUpdateMode::Normal);
                else if (mode == "UnscaledTime")
                    a.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
                else
                    ctx.Fail("expected \"Normal\" or \"UnscaledTime\"");
            },
            [](const Animator& a, WriteContext&) {
                return json(a.updateMode() == AnimatorUpdateMode::UnscaledTime ? "UnscaledTime"
                                                                               : "Normal");
            })
        .Custom(
            "states",
            [](Animator& a, const json& j, ReadContext& ctx) {
                ReadIndexed(j, AnimatorAccess::Edit(a).states, ctx);
                ApplyAfterBuild(a, ctx);
            },
            [](const Animator& a, WriteContext& ctx) {
                return WriteList(a.controller().states, ctx);
            })
        .Custom(
            "anyState",
            [](Animator& a, const json& j, ReadContext& ctx) {
                ReadIndexed(j, AnimatorAccess::Edit(a).anyState, ctx);
                ApplyAfterBuild(a, ctx);
            },
            [](const Animator& a, WriteContext& ctx) {
                return WriteList(a.controller().anyState, ctx);
            })
        .Custom(
            "defaultState",
            [](Animator& a, const json& j, ReadContext& ctx) {
                // Only the value's type is checked at this point, as the states may not have been
                // read yet.
                assets::FieldCodec<std::string>::Read(j, AnimatorAccess::Edit(a).defaultState, ctx);
                ApplyAfterBuild(a, ctx);
            },
            [](const Animator& a, WriteContext&) { return json(a.controller().defaultState); });
}

}  // namespace engine::anim
