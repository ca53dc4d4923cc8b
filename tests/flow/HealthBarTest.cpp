// The health bar widget: fill, label, gradient colour while moving, outline swell and
// settle, power outline, visibility.
#include <cmath>

#include "app/ui/HealthBarBehaviour.h"
#include "tests/flow/FlowFixture.h"

namespace {

using engine::Color;
using flow_test::FlowTest;

// Shared setup and helpers for the tests of the bar. Time moves on only when a test ticks the
// engine, so each check sits at a known point after the call it follows.
class HealthBarTest : public FlowTest {
  protected:
    // The bar has to exist before ImageNamed is called, because that helper parents each image to
    // it. The references and the gradient are assigned before the closing Tick, so the first frame
    // already runs with them in place.
    void SetUp() override {
        engine.RegisterScene("Widgets", [](engine::Scene&) {});
        ASSERT_NE(engine.LoadSceneNow("Widgets"), nullptr);
        bar = engine.CreateGameObject("HealthBar")->AddComponent<HealthBarBehaviour>();
        bar->gradient.colorKeys = {{Color(1, 0, 0, 1), 0.0f}, {Color(0, 1, 0, 1), 1.0f}};
        bar->fill = ImageNamed("Fill");
        bar->outline = ImageNamed("Outline");
        bar->fillPower = ImageNamed("FillPower");
        bar->outlinePower = ImageNamed("OutlinePower");
        bar->HealthText = engine.CreateGameObject("HealthText")->AddComponent<engine::ui::Text>();
        // An empty fill gives every test the same starting point, so a target of 0.5 means real
        // movement from 0 to 0.5.
        bar->fill->fillAmount = 0.0f;
        Tick();
    }
    engine::ui::Image* ImageNamed(const char* name) {
        engine::GameObject* o = engine.CreateGameObject(name);
        o->transform().SetParent(&bar->transform(), false);
        return o->AddComponent<engine::ui::Image>();
    }
    // Turns seconds into the nearest whole number of frames. The 0.5 is added before the cast cuts
    // off the fraction, so a quotient a hair below a whole number doesn't lose a frame: with
    // frames of 1/60 s, 0.15 s gives about 9 + 0.5, cut to 9.
    void Run(double seconds) { Tick(static_cast<int>(seconds / flow_test::kFrame + 0.5)); }
    float OutlineScale() const { return bar->outline->transform().LocalScale().x; }

    HealthBarBehaviour* bar = nullptr;
};

struct HealthCase {
    int health;
    int maxHealth;
    bool anim;
    float fill;  // where the fill comes to rest
};

class SetHealthTest : public HealthBarTest, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(SetHealthTest, LabelsTheValueAndMovesTheFillToItsShareInAFifteenthOfASecond) {
    const HealthCase c = GetParam();
    bar->SetHealth(c.health, c.maxHealth, c.anim);
    // The label carries the raw value while the fill is clamped: 150 of 100 reads "150" over a
    // full bar, and -20 reads "-20" over an empty one.
    EXPECT_EQ(bar->HealthText->text, std::to_string(c.health));
    EXPECT_TRUE(bar->isHealthColorActive);
    Run(0.15);
    // Dividing 0 by 0 would give NaN. The check names that failure outright instead of leaving it
    // to a puzzling mismatch below.
    EXPECT_FALSE(std::isnan(bar->fill->fillAmount));
    EXPECT_NEAR(bar->fill->fillAmount, c.fill, 1e-6f);
    EXPECT_FALSE(bar->isHealthColorActive);
}

INSTANTIATE_TEST_SUITE_P(Values, SetHealthTest,
                         ::testing::Values(HealthCase{50, 100, false, 0.5f},
                                           HealthCase{150, 100, true, 1.0f},   // clamped
                                           HealthCase{-20, 100, false, 0.0f},  // clamped
                                           HealthCase{0, 0, false, 0.0f},      // no maximum
                                           HealthCase{30, 0, false, 0.0f},
                                           HealthCase{30, -10, true, 0.0f}));

TEST_F(HealthBarTest, FillColourFollowsTheGradientOnlyWhileTheFillMoves) {
    bar->SetHealth(50, 100, false);
    int moving = 0;
    // The cap of 60 ticks ends the loop even if the flag stays up. The flag is read again after
    // each tick because the tick that ends the movement also lowers it, and that frame's colour
    // isn't compared.
    while (bar->isHealthColorActive && moving < 60) {
        Tick();
        ++moving;
        if (bar->isHealthColorActive) {
            EXPECT_EQ(bar->fill->color, bar->gradient.Evaluate(bar->fill->fillAmount));
        }
    }
    // The fill must take several frames, so a bar that jumped straight to its target would fail
    // here.
    EXPECT_GE(moving, 8);
    const Color settled = bar->fill->color;
    EXPECT_NE(settled, Color(1, 1, 1, 1)) << "recoloured on the way";
    // Moving the fill by hand while the flag is down would give pure green if the gradient were
    // still followed. The colour has to stay as it settled.
    bar->fill->fillAmount = 1.0f;
    Tick();
    EXPECT_EQ(bar->fill->color, settled);
    EXPECT_EQ(OutlineScale(), 1.0f) << "no swell without anim";
}

TEST_F(HealthBarTest, AnimatedChangeSwellsTheOutlineHoldsItAndSettlesBack) {
    bar->SetHealth(150, 100, true);
    // The runs add up, so the outline is sampled at 0.5, 0.65, 0.9 and 1.15 s after the change. At
    // 0.9 s it is on its way back, and the check asks just for a value between rest and full
    // swell, which ties it to no particular easing curve.
    Run(0.5);
    EXPECT_NEAR(OutlineScale(), 2.0f, 1e-5f);
    Run(0.15);
    EXPECT_NEAR(OutlineScale(), 2.0f, 1e-5f) << "held until 0.65 s";
    Run(0.25);
    EXPECT_LT(OutlineScale(), 2.0f);
    EXPECT_GT(OutlineScale(), 1.0f);
    Run(0.25);
    EXPECT_NEAR(OutlineScale(), 1.0f, 1e-5f) << "back at rest by 1.15 s";
}

TEST_F(HealthBarTest, AChangeDuringTheSettleWaitStopsTheSettleBack) {
    bar->SetHealth(80, 100, true);
    Run(0.6);  // swollen, waiting to settle
    // At 0.6 s the outline stands at 2.0 and its way back hasn't begun. This call starts no swell
    // of its own but cancels the pending settle, so the outline is still at 2.0 two seconds later
    // while the fill moves on to 40 / 100.
    bar->SetHealth(40, 100, false);
    Run(2.0);
    EXPECT_NEAR(OutlineScale(), 2.0f, 1e-5f);
    EXPECT_NEAR(bar->fill->fillAmount, 0.4f, 1e-6f);
}

TEST_F(HealthBarTest, SetPowerGrowsThePowerOutlineAndLeavesItThere) {
    bar->fillPower->fillAmount = 0.25f;
    bar->SetPower(7);
    Run(0.5);
    EXPECT_NEAR(bar->outlinePower->transform().LocalScale().x, 1.3f, 1e-5f);
    // A further second shows that the scale of 1.3 is final, unlike the health outline, which
    // returns to 1. The untouched 0.25 shows that SetPower doesn't write the power fill.
    Run(1.0);
    EXPECT_NEAR(bar->outlinePower->transform().LocalScale().x, 1.3f, 1e-5f);
    EXPECT_EQ(bar->fillPower->fillAmount, 0.25f);
}

TEST_F(HealthBarTest, VisibilitySwitchesTheirOwnImagesOnly) {
    bar->ChangeVisiblity(false);
    EXPECT_FALSE(bar->fill->enabled());
    EXPECT_FALSE(bar->outline->enabled());
    EXPECT_TRUE(bar->HealthText->enabled());
    EXPECT_TRUE(bar->fillPower->enabled());
    EXPECT_FALSE(bar->isActive);

    bar->ChangePowerVisibility(false);
    EXPECT_FALSE(bar->fillPower->enabled());
    EXPECT_FALSE(bar->outlinePower->enabled());

    bar->ChangeVisiblity(true);
    EXPECT_TRUE(bar->fill->enabled());
    EXPECT_TRUE(bar->outline->enabled());
    EXPECT_TRUE(bar->isActive);
}

}  // namespace
