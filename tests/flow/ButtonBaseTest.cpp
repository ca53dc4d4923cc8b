// The tap button on its own: press feedback, click effects in order, Enable, pulse.
#include "tests/flow/FlowFixture.h"

namespace {

using engine::haptics::Pulse;
using flow_test::FlowTest;
using Game::Audio::AudioManager;
using Game::Audio::AudioType;

class ButtonBaseTest : public FlowTest {
  protected:
    void SetUp() override {
        engine.RegisterScene("Widgets", [](engine::Scene&) {});
        ASSERT_NE(engine.LoadSceneNow("Widgets"), nullptr);
        audio = engine.CreateGameObject("Audio")->AddComponent<AudioManager>();
        // Two sounds are registered so that a test can tell which of them the button started, and
        // not merely that something is playing.
        for (AudioType t : {AudioType::Button, AudioType::CashRegister}) {
            Game::Audio::SerializableAudioType row;
            row.AudioType = t;
            row.Clip = std::make_shared<engine::audio::Clip>(std::vector<std::int16_t>(500, 1000),
                                                             1, 1000);
            audio->AllAudioTypes.push_back(row);
        }
        engine::GameObject* object = engine.CreateGameObject("Button");
        visual = engine.CreateGameObject("Visual");
        // The visual is a child of the button, so the press animation on the child and the pulse
        // on the button can be measured separately through their local scales.
        visual->transform().SetParent(&object->transform(), false);
        button = object->AddComponent<ButtonBase>();
        button->AudioManager = audio;
        button->AnimationObject = visual;
        // Takes its snapshot at the moment the event is raised. A sound or pulse that started only
        // afterwards would be missing from it, which is how the tests prove the order.
        clickHeard = button->OnClickEvent().Subscribe([this] {
            clicks.push_back({audio->IsPlaying(AudioType::Button),
                              audio->IsPlaying(AudioType::CashRegister),
                              Pulses(Pulse::SoftImpact)});
        });
        fingerDownHeard = button->OnFingerDownEvent().Subscribe([this] { ++fingerDowns; });
    }

    // Adding 0.5 rounds to the nearest frame; without it a quotient such as 11.9999 would be cut
    // to 11 frames and the animation checked too early.
    void Run(double seconds) { Tick(static_cast<int>(seconds / flow_test::kFrame + 0.5)); }
    // Reads one axis only; the press test compares the whole vector once to show that the scaling
    // is uniform.
    float VisualScale() const { return visual->transform().LocalScale().x; }
    float OwnScale() const { return button->transform().LocalScale().x; }

    struct Click {
        bool buttonSound;
        bool otherSound;
        long pulses;
    };
    const engine::ui::PointerEventData pointer{};
    // The engine's objects own these components, so the fixture keeps plain pointers to them.
    AudioManager* audio = nullptr;
    ButtonBase* button = nullptr;
    // The handlers capture this fixture, so the connections are kept as its members.
    engine::Connection clickHeard, fingerDownHeard;
    engine::GameObject* visual = nullptr;
    std::vector<Click> clicks;
    int fingerDowns = 0;
};

TEST_F(ButtonBaseTest, PressShrinksTheAnimatedObjectAndReleaseGrowsItBack) {
    Tick();
    // Scaled away from 1 to show that the press goes to a fixed 0.9, and not to 1.3 x 0.9 = 1.17,
    // and that the release ends at 1 and not back at 1.3.
    visual->transform().SetLocalScale(engine::Vec3(1.3f));  // the rest scale is 1 regardless
    button->OnPointerEnter(pointer);
    Run(0.2);
    EXPECT_NEAR(VisualScale(), 0.9f, 1e-5f);
    EXPECT_EQ(visual->transform().LocalScale(), engine::Vec3(VisualScale()));
    button->OnPointerExit(pointer);
    Run(0.2);
    EXPECT_NEAR(VisualScale(), 1.0f, 1e-5f);
    // Entering and leaving without a click gives only the visual feedback: no event, no sound and
    // no pulse.
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(audio->IsPlaying(AudioType::Button));
    EXPECT_EQ(Pulses(Pulse::SoftImpact), 0);
}

TEST_F(ButtonBaseTest, ClickPlaysItsSoundAndAPulseBeforeRaisingItsEvent) {
    Tick();
    button->OnPointerEnter(pointer);
    Run(0.1);
    button->OnPointerClick(pointer);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(clicks[0].buttonSound);
    EXPECT_FALSE(clicks[0].otherSound);
    EXPECT_EQ(clicks[0].pulses, 1);
    // The exit after a tap finds the button released: the click grows it back itself.
    button->OnPointerExit(pointer);
    Run(0.2);
    EXPECT_NEAR(VisualScale(), 1.0f, 1e-5f);
}

TEST_F(ButtonBaseTest, ClickWithoutEnterPlaysTheAuthoredSound) {
    // Replaces the default sound, so hearing CashRegister and not Button shows that the field is
    // read at the click.
    button->AudioType = AudioType::CashRegister;
    Tick();
    button->OnPointerClick(pointer);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_FALSE(clicks[0].buttonSound);
    EXPECT_TRUE(clicks[0].otherSound);
    Run(0.3);
    // Compared exactly, since an animation that ran at all could leave a small rounding
    // difference.
    EXPECT_EQ(VisualScale(), 1.0f) << "no press, nothing to grow back";
}

TEST_F(ButtonBaseTest, WithEnableOffOnlyAPointerDownComesThrough) {
    button->Enable = false;
    Tick();
    // All four pointer calls are made in the order of a real tap, so each handler's own check of
    // Enable is covered.
    button->OnPointerEnter(pointer);
    button->OnPointerDown(pointer);
    button->OnPointerClick(pointer);
    button->OnPointerExit(pointer);
    Run(0.3);
    EXPECT_EQ(VisualScale(), 1.0f);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(audio->IsPlaying(AudioType::Button));
    EXPECT_EQ(Pulses(Pulse::SoftImpact), 0);
    EXPECT_EQ(fingerDowns, 1);
}

TEST_F(ButtonBaseTest, ClickWithHapticsOffStillSoundsAndRaisesItsEvent) {
    engine::haptics::SetHapticsActive(engine, false);
    Tick();
    button->OnPointerClick(pointer);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(clicks[0].buttonSound);
    // Only the pulse is dropped; the sound and the event do not depend on haptics.
    EXPECT_EQ(clicks[0].pulses, 0);
}

struct PulseCase {
    float scale;  // the button's own scale when the pulse starts
    float peak;   // scale + scale / 10
};

// Inherits the whole set-up and adds the parameter, so the single-case tests above are not
// repeated for every scale.
class ButtonPulseTest : public ButtonBaseTest, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(ButtonPulseTest, PunchesByATenthOfItsScaleEveryTwoSeconds) {
    const PulseCase c = GetParam();
    button->transform().SetLocalScale(engine::Vec3(c.scale));
    button->isPulse = true;
    for (int cycle = 0; cycle < 2; ++cycle) {
        // Starts again for each cycle, so the second punch has to happen by itself. If it built on
        // the first peak, the scale 1 case would show about 1.21.
        float peak = 0;
        for (int frame = 0; frame < 120; ++frame) {
            Tick();
            // The highest point falls somewhere inside the cycle, so every frame is sampled; the
            // tolerance allows for the peak lying between two frames.
            peak = std::max(peak, OwnScale());
        }
        EXPECT_NEAR(peak, c.peak, 1e-3f) << "cycle " << cycle;
    }
    EXPECT_EQ(VisualScale(), 1.0f) << "the animated object is not pulsed";
}

// Two scales are needed to tell a tenth of the scale from a fixed step: a fixed 0.1 would also
// give 1.1 for the first, but 2.1 for the second.
INSTANTIATE_TEST_SUITE_P(Scales, ButtonPulseTest,
                         ::testing::Values(PulseCase{1.0f, 1.1f}, PulseCase{2.0f, 2.2f}));

TEST_F(ButtonBaseTest, KillPulseWithResetLeavesScaleOneAtOnce) {
    button->isPulse = true;
    Tick(40);
    // Makes sure the pulse is visibly under way; at scale 1 the checks below would pass even if
    // KillPulse did nothing.
    ASSERT_GT(OwnScale(), 1.01f);
    button->KillPulse(true);
    // Checked before any further frame, so the reset is immediate and not animated.
    EXPECT_EQ(button->transform().LocalScale(), engine::Vec3(1.0f));
    // A further second shows that no leftover animation moves the scale again.
    Run(1.0);
    EXPECT_EQ(button->transform().LocalScale(), engine::Vec3(1.0f));
}

TEST_F(ButtonBaseTest, KillPulseWithoutResetLeavesTheScaleWhereItWas) {
    button->isPulse = true;
    Tick(40);
    const float reached = OwnScale();
    ASSERT_GT(reached, 1.01f);
    button->KillPulse(false);
    Run(1.0);
    // Exact equality with the value read before the kill: the scale neither returns to rest nor
    // drifts on.
    EXPECT_EQ(OwnScale(), reached);
}

}  // namespace
