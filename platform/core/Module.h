#pragma once
// Module set-up: one verb for every platform module.
//
//   engine::<module>::Install(Engine&, const <Module>Def& = {});
//
// Install adds the module's systems and per-engine state to the engine and registers the
// module's component types with the asset registry. Installing twice is harmless: the second
// call finds what the first made and ignores its Def. Systems never add themselves on first
// use: `Of(engine)` finds the installed one and throws, naming the Install to call, when
// there is none. Module state lives in `engine.context()` (Context.h) and dies with the
// engine, so a new engine starts clean and nothing is reset by hand.
//
// Install returns the module's system where the module has one (anim, audio, display,
// graphics, input, physics2d, physics3d, tween, ui's EventSystem); modules whose work is
// not a system of the frame (assets: a scene source; di: a scene hook; storage, analytics,
// haptics: state and free calls) return nothing.
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/Engine.h"

namespace engine {

/// The engine's S, made from `args` and added when the engine has none yet.
template <class S, class... Args>
S& AddSystemOnce(Engine& engine, Args&&... args) {
    if (S* s = engine.GetSystem<S>()) return *s;
    auto s = std::make_shared<S>(std::forward<Args>(args)...);
    S& ref = *s;
    engine.AddSystem(std::move(s));
    return ref;
}

/// The engine's installed S; throws naming `install` (e.g. "anim::Install") when missing.
template <class S>
S& InstalledSystem(const Engine& engine, const char* install) {
    if (S* s = engine.GetSystem<S>()) return *s;
    throw std::logic_error(std::string(install) + " was not called for this engine");
}

}  // namespace engine
