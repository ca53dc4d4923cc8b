#pragma once
// Object pool: inactive copies of a template, handed out by Spawn. A spawn takes a copy that
// is inactive (preloaded, or one that switched itself off when done), places it and
// switches it on; when none is free it makes a new copy. Copies live in the active scene and
// go with it; nothing is returned to the pool by hand.
#include "platform/core/Fwd.h"
#include "platform/core/Math.h"

namespace engine::pool {

/// Makes `count` inactive copies of `templ` in the active scene.
void Preload(GameObject* templ, int count);
/// An active copy of `templ` at a world position and rotation.
[[nodiscard]] GameObject* Spawn(GameObject* templ, const Vec3& position, const Quat& rotation);
/// Copies of `templ` that exist (active or not), for tests and tools.
int CopyCount(GameObject* templ);
/// Inactive copies of `templ` ready for Spawn.
int FreeCount(GameObject* templ);

}  // namespace engine::pool
