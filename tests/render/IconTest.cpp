// The off icons of the sound and vibration switches are their on icons struck through:
// a bar runs corner to corner across the whole icon, where the on icon leaves gaps.
#include "tests/render/RenderFixture.h"

namespace render_test {
namespace {

const Color kPanel = Hex(0xE8F0FE);
const Color kInk = Hex(0x9AA5B1);

/// Whether each point along the strike (icon units, y up) is drawn in the icon's colour.
std::vector<bool> AlongTheStrike(Renderer& r, IconKind icon) {
    constexpr glm::vec2 kCenter{540, 960};  // canvas units; a pixel is four of them
    constexpr float kSize = 480;            // one icon unit is 240 canvas units
    r.BeginFrame(Background::Solid(kPanel));
    r.BeginUI(1080.0f, 1920.0f);
    r.DrawUIIcon(icon, kCenter, kSize, kInk);
    r.EndFrame();
    const Image img = r.ReadPixels();
    std::vector<bool> inked;
    for (float t = -0.6f; t <= 0.61f; t += 0.1f) {
        const glm::vec2 canvas =
            kCenter + glm::vec2(t, -t) * glm::vec2(0.5f * kSize, -0.5f * kSize);
        inked.push_back(Near(At(img, glm::ivec2(canvas / 4.0f)), Bytes(kInk), 24));
    }
    return inked;
}

TEST_F(RenderTest, OffIconsAreTheOnIconsStruckThrough) {
    const struct {
        IconKind on, off;
    } pairs[] = {{IconKind::SpeakerOn, IconKind::SpeakerOff},
                 {IconKind::VibrationOn, IconKind::VibrationOff}};
    for (const auto& p : pairs) {
        const std::vector<bool> on = AlongTheStrike(*r, p.on);
        const std::vector<bool> off = AlongTheStrike(*r, p.off);
        int gapsOn = 0;
        for (std::size_t i = 0; i < on.size(); ++i) {
            EXPECT_TRUE(off[i]) << "the strike has a gap at step " << i;
            gapsOn += !on[i];
        }
        EXPECT_GE(gapsOn, 4) << "the on icon is struck through too";
    }
}

}  // namespace
}  // namespace render_test
