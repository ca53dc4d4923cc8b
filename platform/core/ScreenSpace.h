#pragma once
// Screen points, the one convention of the engine: pixels with the origin at the
// BOTTOM-LEFT corner of the screen, x right, y up, as GL counts window pixels. Input
// pointer positions, UI hit tests, Camera::ScreenPointToRay / WorldToScreenPoint and the
// renderer's ScreenRay / WorldToScreen / Space::Screen all take and give such points.
//
// Two things count from the top-left instead, and are converted where they enter or
// leave: SDL's window and touch events (platform/render/SdlInput turns them into screen
// points) and image rows (ReadPixels, ReadDepth and PNG files list the top row first).
// Layout spaces are not screen points: the renderer's UI canvas (BeginUI) and text lay out
// y down, and platform/ui hands it rects through ui::ToTopDown.
#include "platform/core/Math.h"

namespace engine {

/// A point measured from the top-left corner (y down) of a screen `height` pixels tall as
/// a screen point, or the reverse: the flip is its own inverse.
inline Vec2 FlipScreenY(Vec2 point, float height) {
    return {point.x, height - point.y};
}

}  // namespace engine
