// World text labels.
#include "platform/graphics/TextLabel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace engine::graphics {

Vec3 TextLabel::WorldPosition() const {
    return transform().Position();
}

float TextLabel::WorldFontSize() const {
    return fontSize * std::abs(transform().LossyScale().y);
}

Bounds TextLabel::bounds() const {
    // Non-empty text has one line more than it has newlines, so a trailing newline still adds
    // height; empty text yields a box of zero size.
    std::size_t longest = 0, current = 0, lines = text.empty() ? 0 : 1;
    for (char ch : text) {
        if (ch == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        // Count code points, not bytes, for the width estimate.
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) longest = std::max(longest, ++current);
    }
    const float h = WorldFontSize();
    const float width = 0.6f * h * static_cast<float>(longest);
    const float height = h * static_cast<float>(lines);
    Vec3 c = WorldPosition();
    const Vec3 right = transform().Right();
    // The box needs its centre, but the position is the anchor: "12/50" at height 1 is estimated 3
    // wide, so left alignment moves the centre 1.5 along the right axis.
    if (alignment == TextAlign::Left) c += right * (0.5f * width);
    if (alignment == TextAlign::Right) c -= right * (0.5f * width);
    return {c, Vec3(0.5f * width, 0.5f * height, 0)};
}

}  // namespace engine::graphics
