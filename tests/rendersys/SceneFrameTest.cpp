// A small scene built in code comes out of the render system as authored: the camera's
// clear, a shape, a world label, the droplets as one liquid body and a panel on top.
#include "tests/rendersys/SceneFixture.h"

namespace rendersys_test {
namespace {

// Draws small scenes through the shared renderer and checks the pixels, draw statistics and depth
// values that come back. Each test places its objects, then calls Frame(), which ticks the engine
// and stores the picture that AtWorld and AtScreen sample, so a change to the scene shows up in
// those samples only after another Frame(). World points reach a pixel through the camera, canvas
// points through CanvasPixel. Near allows a tolerance per channel, and many checks print the
// sampled colour through Str when they fail.
const Color kRed = render::Hex(0xE8443A);
const Color kLiquid = render::Hex(0x1D8CF8);
const Color kPanel = render::Hex(0x2FB36B);
const Color kInk = render::Hex(0x202A40);

class SceneFrameTest : public SceneTest {
  protected:
    // Keeps the kinds of draw apart so that one sample point identifies one of them: the box
    // covers x -4 to -2 and y 4 to 6, the label sits to its right at the same height, and the
    // droplets lie below the centre. Moving anything here means moving the sample points in the
    // tests as well.
    void BuildScene() {
        Box({-3, 5, 0}, {2, 2}, kRed);
        auto* label = Object("Label", {2, 5, 0})->AddComponent<gfx::TextLabel>();
        label->text = "88";
        label->fontSize = 2.5f;
        label->color = kInk;
        auto liquid = gfx::MakeMaterial(kLiquid, "Liquid", gfx::MaterialRole::Liquid);
        for (int i = 0; i < kDroplets; ++i) {
            // Five columns from x -0.6 to 0.6 and four rows from y -2.6 to -1.7. The spacing of
            // 0.3 is less than the 0.44 diameter, so neighbours overlap and can merge into one
            // body.
            auto* d = Object("Droplet", {-0.6f + 0.3f * (i % 5), -2.6f + 0.3f * (i / 5), 0})
                          ->AddComponent<gfx::ShapeRenderer>();
            d->shape = gfx::ShapeKind::Circle;
            d->size = {0.44f, 0.44f};
            // All droplets point at the same material object; the draw call test expects them to
            // go out in one instanced call.
            d->material = liquid;
        }
        GameObject* canvas = engine.CreateGameObject("Canvas");
        canvas->AddComponent<ui::Canvas>();
        GameObject* panel = engine.CreateGameObject("Panel");
        panel->transform().SetParent(&canvas->transform(), false);
        auto* rect = panel->AddComponent<ui::UIRect>();
        // Both anchors sit in the canvas's bottom-left corner, so anchoredPosition uses the same
        // coordinates that CanvasPixel takes.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = {540, 200};  // canvas units, bottom-left origin
        rect->sizeDelta = {800, 200};
        auto* image = panel->AddComponent<ui::Image>();
        image->color = kPanel;
        image->cornerRadius = 40;
    }
    static constexpr int kDroplets = 20;
    /// Canvas point (reference 1080 wide on a 270 pixel frame) as a screen pixel.
    static Vec2 CanvasPixel(Vec2 canvas) { return canvas * (270.0f / 1080.0f); }
};

TEST_F(SceneFrameTest, EachKindOfDrawShowsWhereItWasPlaced) {
    BuildScene();
    Frame();
    EXPECT_TRUE(Near(AtWorld({-3, 5, 0}), Bytes(kRed), 2)) << Str(AtWorld({-3, 5, 0}));
    // Droplet 12 (column 2, row 2) is centred exactly here: -0.6 + 0.6 = 0 and -2.6 + 0.6 = -2.
    // The tolerance is wider than for the flat box and panel.
    EXPECT_TRUE(Near(AtWorld({0, -2, 0}), Bytes(kLiquid), 12)) << Str(AtWorld({0, -2, 0}));
    // The panel's centre (540, 200) is scaled by 0.25 to pixel (135, 50), far from its rounded
    // corners.
    EXPECT_TRUE(Near(AtScreen(CanvasPixel({540, 200})), Bytes(kPanel), 2))
        << Str(AtScreen(CanvasPixel({540, 200})));
    EXPECT_TRUE(Near(AtWorld({0, 7, 0}), Bytes(kBackground), 1)) << Str(AtWorld({0, 7, 0}));

    // The label: ink inside its box, none a line away from it.
    int inked = 0, inkedAside = 0;
    // Glyphs leave gaps, so no single point is sure to hit ink; a grid over the label is counted
    // instead, each match adding 1.
    for (float x = 0.6f; x <= 3.4f; x += 0.05f)
        for (float y = 4.2f; y <= 5.8f; y += 0.1f) {
            inked += Near(AtWorld({x, y, 0}), Bytes(kInk), 8);
            // The same grid three units lower, at y 1.2 to 2.8, lies between the label and the
            // droplets and must hold no ink at all.
            inkedAside += Near(AtWorld({x, y - 3.0f, 0}), Bytes(kInk), 8);
        }
    EXPECT_GT(inked, 40);
    EXPECT_EQ(inkedAside, 0);
}

TEST_F(SceneFrameTest, AllDropletsAreOneInstancedDrawCall) {
    BuildScene();
    Frame();
    const render::FrameStats& s = r->Stats();
    // One frame was drawn since the scene was built, and the counts are read as totals for that
    // frame.
    EXPECT_EQ(s.instancedDrawCalls, 1);
    EXPECT_EQ(s.dropletInstances, kDroplets);
    EXPECT_EQ(renderSystem->SceneStatistics().droplets, kDroplets);
    // Background, shape, text, field + liquid surface, panel: the droplets add no calls of
    // their own beyond the two of the liquid pass.
    EXPECT_LE(s.drawCalls, 7);
}

TEST_F(SceneFrameTest, GradientClearRunsFromTopToBottom) {
    camera->clearFlags = gfx::CameraClearFlags::Gradient;
    camera->gradientTop = render::Hex(0x90D0FF);
    camera->gradientBottom = render::Hex(0xFFFFFF);
    Frame();
    // The top row is kHeight - 1, which AtScreen flips to image row 0; kHeight itself would give
    // row -1, outside the image.
    EXPECT_TRUE(Near(AtScreen({135, kHeight - 1}), Bytes(camera->gradientTop), 3))
        << Str(AtScreen({135, kHeight - 1}));
    EXPECT_TRUE(Near(AtScreen({135, 0}), Bytes(camera->gradientBottom), 3))
        << Str(AtScreen({135, 0}));
}

TEST_F(SceneFrameTest, SwitchedOffAndOutOfViewRenderersAreNotDrawn) {
    gfx::ShapeRenderer* off = Box({0, 0, 0}, {2, 2}, kRed);
    off->SetEnabled(false);
    Box({40, 0, 0}, {2, 2}, kRed);  // far right of the view
    Box({0, 4, 0}, {2, 2}, kPanel);
    Frame();
    EXPECT_TRUE(Near(AtWorld({0, 0, 0}), Bytes(kBackground), 1)) << Str(AtWorld({0, 0, 0}));
    EXPECT_TRUE(Near(AtWorld({0, 4, 0}), Bytes(kPanel), 2));
    // Only the box at (0, 4) counts as drawn. The one at x 40 counts as culled, and the disabled
    // one appears in neither number.
    EXPECT_EQ(renderSystem->SceneStatistics().renderersDrawn, 1);
    EXPECT_EQ(renderSystem->SceneStatistics().renderersCulled, 1);
}

struct DepthCase {
    gfx::CompareFunction test;
    bool shapeShows;  ///< the far shape drawn after the near mesh shows over it
};
class MaterialDepthTest : public SceneTest, public ::testing::WithParamInterface<DepthCase> {};

// The mesh is 12 units from the camera and the shape 18. In a perspective view the line through
// (0, 2, 0) meets the mesh at y 1.5 and the shape at y 2.25, inside both, so the sampled colour
// tells which of them won.
TEST_P(MaterialDepthTest, FarShapeDrawnLaterShowsOnlyWithDepthTestAlways) {
    const Color kNear = render::Hex(0xF2C230);
    auto* mesh = Object("Near", {0, 2, -4})->AddComponent<gfx::MeshRenderer>();
    mesh->mesh = Square(3);
    mesh->color = kNear;
    gfx::ShapeRenderer* far = Box({0, 2, 2}, {2, 2}, kRed);
    // White leaves the shape's own red unchanged, which the expected colour relies on.
    far->material = gfx::MakeMaterial(Color(1), "Sprite");
    far->material->renderQueue = gfx::kQueueTransparent;  // drawn after the mesh
    far->material->depthTest = GetParam().test;
    Frame();
    const Color expected = GetParam().shapeShows ? kRed : kNear;
    EXPECT_TRUE(Near(AtWorld({0, 2, 0}), Bytes(expected), 6)) << Str(AtWorld({0, 2, 0}));
}

INSTANTIATE_TEST_SUITE_P(Tests, MaterialDepthTest,
                         ::testing::Values(DepthCase{gfx::CompareFunction::LessEqual, false},
                                           DepthCase{gfx::CompareFunction::Always, true},
                                           DepthCase{gfx::CompareFunction::Disabled, true}));

TEST_F(SceneFrameTest, SkinnedMeshDrawsWithItsBlendShapeApplied) {
    const Color kPlank = render::Hex(0xF2A35E);
    auto mesh = Square(2);
    // One offset for each of the square's four vertices, all equal, so the shape moves the whole
    // square up by 4 without deforming it.
    mesh->blendShapes.push_back({"Lift", std::vector<Vec3>(4, Vec3(0, 4, 0)), {}});
    auto* skinned = Object("Bar", {2, -6, 0})->AddComponent<gfx::SkinnedMeshRenderer>();
    skinned->sharedMesh = mesh;
    skinned->color = kPlank;
    struct {
        float weight;
        float shownAtY, emptyAtY;
    } cases[] = {{0, -6, -2}, {100, -2, -6}, {50, -4, -6}};
    // Weights are percentages: 50 lifts the square by 2, from y -6 to -4. Running 50 after 100
    // also shows that a new weight replaces the old one, since adding them up would move the
    // square past -2.
    for (const auto& c : cases) {
        skinned->SetShapeWeight(0, c.weight);
        Frame();
        EXPECT_TRUE(Near(AtWorld({2, c.shownAtY, 0}), Bytes(kPlank), 8))
            << "weight " << c.weight << ": " << Str(AtWorld({2, c.shownAtY, 0}));
        EXPECT_TRUE(Near(AtWorld({2, c.emptyAtY, 0}), Bytes(kBackground), 1))
            << "weight " << c.weight << ": " << Str(AtWorld({2, c.emptyAtY, 0}));
    }
}

TEST_F(SceneFrameTest, CameraAsksForTheDepthTexture) {
    auto* mesh = Object("Near", {0, 0, 0})->AddComponent<gfx::MeshRenderer>();
    mesh->mesh = Square(3);
    Frame();
    // Zero stands for no depth texture. The mode is switched on and off again to show that the
    // texture follows the camera's current setting.
    EXPECT_EQ(r->SceneDepthTexture(), 0u);
    camera->depthTextureMode = gfx::DepthTextureMode::Depth;
    Frame();
    ASSERT_NE(r->SceneDepthTexture(), 0u);
    const std::vector<float> depth = r->ReadDepth();
    ASSERT_EQ(depth.size(), static_cast<size_t>(kWidth * kHeight));
    // Depth rows start at the top, so y is flipped as in AtScreen. The size check above must come
    // first, because the index relies on it.
    auto depthAt = [&](Vec3 world) {
        const Vec3 p = camera->WorldToScreenPoint(world, Vec2(kWidth, kHeight));
        return depth[static_cast<size_t>(kHeight - 1 - static_cast<int>(p.y)) * kWidth +
                     static_cast<int>(p.x)];
    };
    // The centre is covered by the mesh; y 6 is well outside its 1.5 half side and keeps the far
    // depth.
    EXPECT_LT(depthAt({0, 0, 0}), 0.999f);
    EXPECT_GE(depthAt({0, 6, 0}), 0.999f);
    camera->depthTextureMode = gfx::DepthTextureMode::None;
    Frame();
    EXPECT_EQ(r->SceneDepthTexture(), 0u);
}

TEST_F(SceneFrameTest, PanelImageShowsOnlyItsFilledPartAndIconsDraw) {
    GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<ui::Canvas>();
    auto element = [&](Vec2 center, Vec2 size) {
        GameObject* o = engine.CreateGameObject("Element");
        o->transform().SetParent(&canvas->transform(), false);
        auto* rect = o->AddComponent<ui::UIRect>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = center;
        rect->sizeDelta = size;
        return o->AddComponent<ui::Image>();
    };
    ui::Image* bar = element({540, 1200}, {800, 120});
    bar->color = kPanel;
    bar->fillAmount = 0.5f;
    ui::Image* icon = element({540, 600}, {300, 300});
    icon->color = kInk;
    icon->icon = ui::IconKind::Gear;
    Frame();
    // The bar runs from x 140 to 940 and half of it is filled, up to 540. The two samples sit in
    // the middle of each half, at 340 and 740.
    EXPECT_TRUE(Near(AtScreen(CanvasPixel({340, 1200})), Bytes(kPanel), 2));
    EXPECT_TRUE(Near(AtScreen(CanvasPixel({740, 1200})), Bytes(kBackground), 1));
    int inked = 0;
    // A step of 8 canvas units is 2 pixels, giving 36 by 36 samples within the icon's square. Only
    // some must be ink, since a gear does not fill its square.
    for (float x = 400; x <= 680; x += 8)
        for (float y = 460; y <= 740; y += 8)
            inked += Near(AtScreen(CanvasPixel({x, y})), Bytes(kInk), 8);
    EXPECT_GT(inked, 100);
}

}  // namespace
}  // namespace rendersys_test
