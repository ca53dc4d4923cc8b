#pragma once
// The real game, windowed in an offscreen window, played once by the bot from the opening
// scene through the first level's win. Every frame is read back, and what the tests check
// is gathered on the way: the run is long on a software rasteriser, so it happens once per
// binary and each test looks at its part of it.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "platform/render/Render.h"

namespace gamerender_test {

/// Pixel box of a frame, top-left origin, [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int Area() const { return (x1 - x0) * (y1 - y0); }
};

/// The count label while it showed one text: per pixel of `box`, whether it is in the
/// label's fill or outline colour, on the first and on the last frame of that text.
struct LabelSample {
    std::string text;
    std::vector<bool> ink;
    std::vector<bool> lastInk;
    PixelBox box;
};

struct GameRun {
    std::string skipReason;  ///< non-empty: no GL context, nothing was run
    std::string failure;     ///< non-empty: the run did not get where the tests need

    // The opening scene's frames: how many, how many of one flat colour after the first,
    // and the share of the title's box in the title's ink on the last of them.
    int openingFrames = 0;
    int blankOpeningFrames = 0;
    double titleInk = 0;

    // The first frame of the game scene, and one after the start panel went.
    engine::render::Image firstGameFrame;
    PixelBox tapToPlay;
    bool startPanelActiveOnFirstFrame = false;
    engine::render::Image afterStartFrame;

    // Droplets: the band of rows from the spout to the container's bottom.
    PixelBox pourBand;
    glm::vec4 liquidColor{0.0f};
    int liquidPixelsBeforePress = 0;
    int mostLiquidPixels = 0;  ///< the most on one frame, in the band
    int dropletsOnThatFrame = 0;

    // The count label, one sample for each text it showed, in order.
    std::vector<LabelSample> labels;

    // The win panel's card: the share of its box drawn in the card's colour.
    PixelBox winCard;
    double winCardCoverageBefore = 0;  ///< on the first game frame
    double winCardCoverage = 0;        ///< the most while the win panel is up
    bool winPanelShown = false;
    long long frames = 0;
};

/// The run, made on the first call.
const GameRun& TheRun();

/// Pixels of `box` within `tolerance` (0..255 per channel) of `color`.
int CountNear(const engine::render::Image& image, const PixelBox& box, glm::vec4 color,
              int tolerance);

}  // namespace gamerender_test
