#pragma once
// What a stage of a level puts on screen: one box for each thing the level draws (turned
// with its shape, widened by the travel of parts that move) and for what the camera rig
// carries (the steered body), in the rig's frame at that stage. The camera framing fits
// the view round it; panel text keeps clear of it.
//
// A level has one stage at the rig's starting height, and a second one at the world y of
// its Level's SecondCamPos when that is set. Everything the level draws belongs to the
// stage whose height is nearest its centre.
#include <vector>

#include "platform/core/Fwd.h"
#include "platform/core/Math.h"

class Level;

namespace droplets {

/// A box in the xy plane: centre, half size along its own axes, turn in radians.
struct PlayPiece {
    engine::Vec2 center{0, 0};
    engine::Vec2 half{0, 0};
    float angle = 0;
    /// The four corners, counter-clockwise.
    void Corners(engine::Vec2 (&out)[4]) const;
};

struct StageArea {
    std::vector<PlayPiece> pieces;
    engine::Vec2 min{0, 0}, max{0, 0};  // round every piece's corners
    bool Empty() const { return pieces.empty(); }
};

/// Camera heights of the level's stages, world y: the rig's start, then SecondCamPos's.
std::vector<float> StageHeights(const Level& level, float rigStartY);

/// The area of stage `stage` (0 or 1) in the frame of `rig` standing at that stage's height
/// (x measured from the rig's x); `rig` may be null (world frame, rig at the stage height).
StageArea MeasureStage(const Level& level, const engine::Transform* rig, float rigStartY,
                       int stage);

}  // namespace droplets
