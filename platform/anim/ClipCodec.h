#pragma once
// Scene-file form of clips and states, for components with fields of these types (the
// Animator uses them for its own fields; see RegisterAnimTypes in Anim.h for the form).
//   Clip:          {"length": 1, "loop": false, "curves": [...], "events": [...]}
//   AnimatorState: {"name": "Fade", "clip": {...} or "animations/Fade.json", "speed": 1,
//                   "next": "Idle", "transitions": [{"trigger": "Go", "to": "Run"}]}
#include <nlohmann/json.hpp>

#include "platform/anim/Anim.h"
#include "platform/assets/Codecs.h"

namespace engine::assets {

/// "linear", "step" or "smooth".
template <>
struct FieldCodec<anim::Interpolation> {
    static void Read(const nlohmann::json& j, anim::Interpolation& v, ReadContext& ctx);
    static nlohmann::json Write(anim::Interpolation v, WriteContext& ctx);
};

template <>
struct FieldCodec<anim::Clip> {
    /// Reads an inline clip; a missing "length" is the time of its last key or event.
    static void Read(const nlohmann::json& j, anim::Clip& v, ReadContext& ctx);
    static nlohmann::json Write(const anim::Clip& v, WriteContext& ctx);
};

template <>
struct FieldCodec<anim::Transition> {
    static void Read(const nlohmann::json& j, anim::Transition& v, ReadContext& ctx);
    static nlohmann::json Write(const anim::Transition& v, WriteContext& ctx);
};

template <>
struct FieldCodec<anim::AnimatorState> {
    /// Reads a state; its clip inline or from a clip file (loaded once, shared).
    static void Read(const nlohmann::json& j, anim::AnimatorState& v, ReadContext& ctx);
    static nlohmann::json Write(const anim::AnimatorState& v, WriteContext& ctx);
};

}  // namespace engine::assets
