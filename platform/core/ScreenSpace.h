#pragma once
// Screen points, the one convention of the engine: pixels with the origin at the
// BOTTOM-LEFT corner of the screen, x right, y up, as GL counts window pixels. Input
// pointer positions, UI hit tests, Camera::ScreenPointToRay / WorldToScreenPoint and the
// renderer's ScreenRay / WorldToScreen / Space::Screen all take and give such points.
//
// Two things count from the top-left instead, and are converted where they enter or
// leave: SDL's window and touch events (platform/display/SdlInput turns them into screen
// points) and image rows (ReadPixels, ReadDepth and PNG files list the top row first).
// Layout spaces are not screen points: the renderer's UI canvas (BeginUI) and text lay out
// y down, and platform/ui hands it rects through ui::ToTopDown.
#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace engine {

/// A point measured from the top-left corner (y down) of a screen `height` pixels tall as
/// a screen point, or the reverse: the flip is its own inverse.
inline Vec2 FlipScreenY(Vec2 point, float height) {
    return {point.x, height - point.y};
}

/// The part of a `screen` a portrait layout is matched to: all of it, or, on a screen wider
/// than `widestAspect` (width : height; 0 for no limit), a centred area that wide, as tall.
inline Vec2 MatchedScreen(Vec2 screen, float widestAspect) {
    if (widestAspect > 0) screen.x = std::min(screen.x, screen.y * widestAspect);
    return screen;
}

/// Screen pixels per layout unit when a `reference` layout is matched to `screen`: its
/// width (match 0), its height (1), or between, blended in log space so that a match of
/// 0.5 treats a screen twice too wide and one twice too tall alike.
inline float MatchScale(Vec2 screen, Vec2 reference, float match, float widestAspect) {
    const Vec2 ref = glm::max(reference, Vec2(1, 1));
    const Vec2 s = glm::max(MatchedScreen(screen, widestAspect), Vec2(1, 1));
    const float t = std::clamp(match, 0.0f, 1.0f);
    return std::exp((1 - t) * std::log(s.x / ref.x) + t * std::log(s.y / ref.y));
}

}  // namespace engine
