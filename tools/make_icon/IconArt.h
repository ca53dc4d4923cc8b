#pragma once
// The game's icon, drawn in software from its palette: a drop falling into a pool of the
// liquid under the first level's sky.
#include "platform/render/Render.h"

namespace droplets::icon {

/// The icon at `size` x `size` pixels. A plain icon has rounded, transparent corners; a
/// maskable one fills the square and keeps its art inside the central safe circle.
engine::render::Image Draw(int size, bool maskable);

}  // namespace droplets::icon
