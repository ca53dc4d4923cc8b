// The offscreen targets stay within their GPU memory budget on a phone's screen: the
// droplet field is drawn smaller and multisampling steps down, and the liquid still shows.
#include "platform/render/GlTargets.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/LiquidPalette.h"

namespace render_test {
namespace {

using engine::render::detail::SamplesWithinBudget;
using engine::render::detail::TargetBytes;
using engine::render::detail::TargetConfig;

constexpr glm::ivec2 kPhone{1080, 2340};
constexpr glm::ivec2 kDesktopWindow{540, 960};

TargetConfig Defaults() {
    const RendererDesc desc;
    return {desc.msaaSamples, desc.dropletFieldDivisor, desc.targetBudgetBytes, true};
}

TEST(TargetBudget, SamplesStepDownUntilTheTargetsFit) {
    struct Case {
        glm::ivec2 size;
        std::size_t budget;
        int expectedSamples;
    };
    const Case cases[] = {
        {kDesktopWindow, 45'000'000, 4},  // small frame: 4x fits
        {kPhone, 45'000'000, 0},          // 2x would be 55.6 MB
        {kPhone, 60'000'000, 2},
        {kPhone, 0, 4},  // no budget: as asked
        {{1, 1}, 1, 0},  // nothing fits: none, never refused
    };
    for (const Case& c : cases) {
        TargetConfig config = Defaults();
        config.budgetBytes = c.budget;
        const int samples = SamplesWithinBudget(c.size, config, false);
        EXPECT_EQ(samples, c.expectedSamples) << c.size.x << "x" << c.size.y;
        if (c.budget > 0 && samples > 0) {
            EXPECT_LE(TargetBytes(c.size, samples, config.fieldDivisor, true, false), c.budget);
        }
    }
}

TEST(TargetBudget, APhoneScreenTakesAtMost45MBWhereFullTargetsTook110) {
    const TargetConfig d = Defaults();
    const int samples = SamplesWithinBudget(kPhone, d, true);
    EXPECT_LE(TargetBytes(kPhone, samples, d.fieldDivisor, true, true), 45'000'000u);
    // What 4x multisampling with a full-size half-float field costs there.
    EXPECT_GT(TargetBytes(kPhone, 4, 1, true, false), 110'000'000u);
}

class PhoneTargetsTest : public RenderTest {
  protected:
    void TearDown() override {
        if (r) SDL_SetWindowSize(SharedGl().window->Handle(), kWidth, kHeight);
    }
};

TEST_F(PhoneTargetsTest, AtPhoneSizeTheTargetsFitTheBudgetAndDropletsStillDraw) {
    SDL_SetWindowSize(SharedGl().window->Handle(), kPhone.x, kPhone.y);
    const Color background = Hex(0xFFF1E6), liquid = Hex(0x1D8CF8);
    const glm::vec3 one[] = {{0.0f, 0.0f, 0.0f}};
    r->BeginFrame(Background::Solid(background));
    SetTestCamera();
    r->DrawDroplets(one, 0.3f, liquid);
    r->EndFrame();
    ASSERT_EQ(r->FrameSize(), kPhone);
    EXPECT_EQ(r->Stats().samples, 0);
    EXPECT_LE(r->Stats().targetBytes, 45'000'000u);
    EXPECT_GT(r->Stats().targetBytes, 0u);
    const Image img = r->ReadPixels();
    ASSERT_EQ(img.width, kPhone.x);
    // The liquid's own colours at the droplet (its surface pass shades it with depth).
    EXPECT_LT(
        test_support::PaletteDistance(glm::vec3(At(img, PixelOf({0, 0, 0}))), glm::vec3(liquid)),
        10.0f)
        << Str(At(img, PixelOf({0, 0, 0})));
    EXPECT_TRUE(Near(At(img, PixelOf({0.6f, 0, 0})), Bytes(background), 4));

    // Back at a window's size, multisampling returns.
    SDL_SetWindowSize(SharedGl().window->Handle(), kDesktopWindow.x, kDesktopWindow.y);
    r->BeginFrame(Background::Solid(background));
    r->EndFrame();
    EXPECT_EQ(r->Stats().samples, 4);
}

// What the targets hold is read back from the driver (sizes, samples, channel bits), so a
// target made larger or with more samples than planned shows in the figure: here it must
// be exactly what the budget planned for.
TEST_F(RenderTest, TheDriverHoldsWhatTheBudgetPlannedFor) {
    const struct {
        glm::ivec2 size;
        bool depthTexture;
        int samples;
    } cases[] = {{kDesktopWindow, false, 4}, {kDesktopWindow, true, 4}, {kPhone, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.x) + "x" + std::to_string(c.size.y) +
                     (c.depthTexture ? " with depth texture" : ""));
        engine::render::detail::GlTargets targets;
        targets.config = Defaults();
        ASSERT_TRUE(targets.Ensure(c.size, c.depthTexture));
        EXPECT_EQ(targets.samples, c.samples);
        EXPECT_EQ(targets.Bytes(), TargetBytes(c.size, targets.samples, targets.config.fieldDivisor,
                                               targets.halfFloatField, c.depthTexture));
        targets.Release();
        EXPECT_EQ(targets.Bytes(), 0u);
    }
}

// A set of targets GL refuses part way (here the multisampled scene, past any driver's
// sample count) stays refused: asking again for the same size must not find the framebuffer
// made before the refusal and call the set ready.
TEST_F(RenderTest, TargetsRefusedPartWayAreNeverReportedReady) {
    engine::render::detail::GlTargets targets;
    targets.config = Defaults();
    targets.config.maxSamples = 1024;
    targets.config.budgetBytes = 0;
    EXPECT_FALSE(targets.Ensure(kDesktopWindow, false));
    EXPECT_FALSE(targets.Ensure(kDesktopWindow, false)) << "the second ask found a half-made set";
    targets.config = Defaults();
    targets.Release();
    EXPECT_TRUE(targets.Ensure(kDesktopWindow, false));
    EXPECT_TRUE(targets.Ensure(kDesktopWindow, false));
    targets.Release();
}

}  // namespace
}  // namespace render_test
