#include "app/play/SwipeController.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/play/SteeringTypes.h"
#include "app/startup/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Shorthands.h"
#include "platform/di/Container.h"
#include "platform/graphics/ShapeRenderer.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/physics2d/Bodies2D.h"
#include "platform/ui/Ui.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kWidth = 1080;
constexpr float kMid = 540;
constexpr float kY = 700;  // screen height of every press that is not over the panel

// A 1080 x 1920 screen at 1/60 s a frame; a funnel at (0, 2, 0); a play area 9 m wide that
// lies off centre (the band is centred on x = 0 anyway); a controller with Sensivity 10
// that reaches its target in one frame, its GameManager injected by a container.
struct SwipeTest : ::testing::Test {
    engine::Engine engine{engine::Engine::Config{1.0 / 60, false}};
    engine::input::InputSystem& input = [this]() -> engine::input::InputSystem& {
        engine::ui::Install(engine);
        return *engine.GetSystem<engine::input::InputSystem>();
    }();
    engine::GameObject* managers = engine.CreateGameObject("Managers");
    GameManager* gameManager = managers->AddComponent<GameManager>();
    engine::GameObject* funnel = engine.CreateGameObject("Funnel");
    engine::GameObject* playArea = engine.CreateGameObject("PlayArea");
    engine::graphics::ShapeRenderer* area =
        playArea->AddComponent<engine::graphics::ShapeRenderer>();
    SwipeController* swipe = nullptr;
    engine::di::Container container;
    int gameStarts = 0;
    engine::Connection startHeard;

    SwipeTest() {
        RegisterSteeringTypes();  // declares the injected GameManager
        input.SetScreenSize(1080, 1920);
        funnel->transform().SetPosition(Vec3(0, 2, 0));
        playArea->transform().SetPosition(Vec3(3, -1, 0));
        area->size = Vec2(9, 12);
        startHeard = gameManager->OnGameStart().Subscribe([this] { ++gameStarts; });
    }

    /// Adds the controller (after the fixture's authored values were changed) and runs
    /// its first frame.
    void Begin(float speedZ = 60, float sensivity = 10) {
        AddController(managers, speedZ, sensivity);
        engine.Tick();
    }
    void AddController(engine::GameObject* host, float speedZ, float sensivity) {
        swipe = host->AddComponent<SwipeController>();
        swipe->SpeedZ = speedZ;
        swipe->Sensivity = sensivity;
        swipe->ControllingObject = funnel;
        swipe->BoundWith = area;
        container.Register<GameManager>().Instance(gameManager);
        container.Inject(*swipe);
    }
    void Press(float x, float y = kY) {
        input.PointerDown(0, Vec2(x, y));
        engine.Tick();
    }
    void MoveTo(float x, float y = kY) {
        input.PointerMove(0, Vec2(x, y));
        engine.Tick();
    }
    void Lift(float x, float y = kY) {
        input.PointerUp(0, Vec2(x, y));
        engine.Tick();
    }
    float FunnelX() const { return funnel->transform().Position().x; }
};

TEST_F(SwipeTest, FirstFrameTakesTheTargetFromTheBodyAndTheBandFromTheBoxWidth) {
    Begin();
    EXPECT_EQ(swipe->GameManager, gameManager);
    EXPECT_FLOAT_EQ(swipe->BoundX, 9.0f);
    EXPECT_EQ(swipe->TargetWorldPos, Vec3(0, 2, 0));
}

TEST_F(SwipeTest, DragMovesOnlyXBySensivityPerScreenWidth) {
    funnel->transform().SetPosition(Vec3(1, 2, 0.5f));
    Begin();
    Press(kMid);
    MoveTo(kMid + kWidth / 10);  // a tenth of the screen: one metre
    EXPECT_FLOAT_EQ(swipe->PositionRespectToWith, 2.0f);
    EXPECT_EQ(funnel->transform().Position(), Vec3(2, 2, 0.5f));
    MoveTo(kMid - kWidth / 5);
    EXPECT_FLOAT_EQ(FunnelX(), -1.0f);
    EXPECT_EQ(swipe->TargetWorldPos, Vec3(-1, 2, 0.5f));
}

struct BandCase {
    const char* name;
    float moveTo;         // pointer x after pressing at the middle
    float target;         // PositionRespectToWith
    float anchorPointer;  // PosX_OnFingerDown
    float anchorBody;     // InitialPlayerPosX
};
void PrintTo(const BandCase& c, std::ostream* os) {
    *os << c.name;
}
struct SwipeBandTest : SwipeTest, ::testing::WithParamInterface<BandCase> {};

// Sensivity 9 over a 9 m band: half the screen width reaches the edge exactly.
TEST_P(SwipeBandTest, EdgeClampsAndReAnchorsFromEqualityOn) {
    const BandCase& c = GetParam();
    Begin(60, 9);
    Press(kMid);
    MoveTo(c.moveTo);
    EXPECT_FLOAT_EQ(swipe->PositionRespectToWith, c.target);
    EXPECT_FLOAT_EQ(swipe->PosX_OnFingerDown, c.anchorPointer);
    EXPECT_FLOAT_EQ(swipe->InitialPlayerPosX, c.anchorBody);
    EXPECT_FLOAT_EQ(FunnelX(), c.target);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, SwipeBandTest,
    ::testing::Values(BandCase{"InsideKeepsTheAnchor", kMid + 539, 539 / kWidth * 9, kMid, 0},
                      BandCase{"ExactlyOnTheEdge", kMid + 540, 4.5f, kMid + 540, 4.5f},
                      BandCase{"PastTheRightEdge", kMid + 700, 4.5f, kMid + 700, 4.5f},
                      BandCase{"PastTheLeftEdge", kMid - 700, -4.5f, kMid - 700, -4.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwipeTest, TurningBackAfterOvershootMovesInwardAtOnce) {
    Begin();
    Press(kMid);
    MoveTo(kMid + 800);  // far past +4.5
    EXPECT_FLOAT_EQ(FunnelX(), 4.5f);
    MoveTo(kMid + 800 - 108);  // back by a tenth of the screen
    EXPECT_FLOAT_EQ(swipe->PositionRespectToWith, 3.5f);
    EXPECT_FLOAT_EQ(FunnelX(), 3.5f);
}

TEST_F(SwipeTest, ZeroWidthBandHoldsTheBodyAtZero) {
    area->size = Vec2(0, 12);
    funnel->transform().SetPosition(Vec3(3, 2, 0));
    Begin(6);  // a tenth of the way each frame
    EXPECT_EQ(swipe->BoundX, 0.0f);
    Press(kMid);
    for (float x : {kMid - 300, kMid + 300}) {
        MoveTo(x);
        EXPECT_EQ(swipe->PositionRespectToWith, 0.0f);
    }
    for (int i = 0; i < 200; ++i) engine.Tick();
    EXPECT_NEAR(FunnelX(), 0.0f, 1e-4f);
}

struct SwipeEaseTest : SwipeTest, ::testing::WithParamInterface<std::pair<float, float>> {};

// One frame of 1/60 s towards a target 1 m away, by SpeedZ: the factor is dt x SpeedZ
// clamped to [0, 1].
TEST_P(SwipeEaseTest, OneFrameCoversFrameTimeTimesSpeedZOfTheWay) {
    const auto [speedZ, expectedX] = GetParam();
    Begin(speedZ);
    Press(kMid);
    MoveTo(kMid + 108);
    EXPECT_NEAR(FunnelX(), expectedX, 1e-5f);
}
INSTANTIATE_TEST_SUITE_P(BySpeedZ, SwipeEaseTest,
                         ::testing::Values(std::pair{6.0f, 0.1f}, std::pair{30.0f, 0.5f},
                                           std::pair{60.0f, 1.0f}, std::pair{600.0f, 1.0f},
                                           std::pair{0.0f, 0.0f}));

TEST_F(SwipeTest, LiftingFreezesAndTheNextPressAnchorsAtTheFrozenBody) {
    Begin(6);
    Press(kMid);
    MoveTo(kMid + 432);  // target 4 m
    for (int i = 0; i < 5; ++i) engine.Tick();
    Lift(kMid + 432);
    const float frozen = FunnelX();
    ASSERT_GT(frozen, 0.5f);
    ASSERT_LT(frozen, 3.5f);
    for (int i = 0; i < 30; ++i) engine.Tick();
    EXPECT_EQ(FunnelX(), frozen);

    // A new press far to the left starts from where the body is, not from the finger.
    Press(100);
    EXPECT_FLOAT_EQ(swipe->PosX_OnFingerDown, 100.0f);
    EXPECT_FLOAT_EQ(swipe->InitialPlayerPosX, frozen);
    EXPECT_FLOAT_EQ(FunnelX(), frozen);
    MoveTo(100 + 108);
    EXPECT_FLOAT_EQ(swipe->PositionRespectToWith, frozen + 1);
}

TEST_F(SwipeTest, PanelsFilterPressesAndHoldsButPressesElsewhereStartTheMatchOnce) {
    // A panel over the top quarter of the screen.
    engine::GameObject* canvasObject = engine.CreateGameObject("Canvas");
    canvasObject->AddComponent<engine::ui::Canvas>();
    engine::GameObject* panel = engine.CreateGameObject("Panel");
    panel->transform().SetParent(&canvasObject->transform(), false);
    auto* rect = panel->AddComponent<engine::ui::UIRect>();
    rect->anchorMin = Vec2(0, 0.75f);
    rect->anchorMax = Vec2(1, 1);
    rect->sizeDelta = Vec2(0, 0);
    panel->AddComponent<engine::ui::Image>();
    Begin();

    Press(kMid, 1800);
    EXPECT_FALSE(gameManager->isStarted);
    EXPECT_EQ(gameStarts, 0);
    EXPECT_EQ(swipe->PosX_OnFingerDown, 0.0f);
    MoveTo(kMid + 300, 1800);  // held over the panel: no steering
    EXPECT_EQ(FunnelX(), 0.0f);
    EXPECT_EQ(swipe->PositionRespectToWith, 0.0f);
    Lift(kMid + 300, 1800);

    Press(kMid);
    EXPECT_TRUE(gameManager->isStarted);
    Lift(kMid);
    Press(kMid + 100);
    EXPECT_FLOAT_EQ(swipe->PosX_OnFingerDown, kMid + 100);
    Lift(kMid + 100);
    EXPECT_EQ(gameStarts, 1);
}

TEST_F(SwipeTest, DisabledControllerNeitherStartsNorSteers) {
    Begin();
    swipe->SetEnabled(false);
    Press(kMid);
    MoveTo(kMid + 300);
    EXPECT_FALSE(gameManager->isStarted);
    EXPECT_EQ(FunnelX(), 0.0f);
    EXPECT_EQ(input.onFingerDown().Count(), 0u);
    EXPECT_EQ(input.onFingerUp().Count(), 0u);

    swipe->SetEnabled(true);
    Lift(kMid + 300);
    Press(kMid);
    EXPECT_TRUE(gameManager->isStarted);
    engine::DestroyImmediate(swipe);
    EXPECT_EQ(input.onFingerDown().Count(), 0u);
}

TEST_F(SwipeTest, EveryCollisionThatBeginsOnTheControllersObjectFiresOneSuccessPulse) {
    auto pulses = std::make_shared<engine::haptics::RecordingBackend>();
    engine::haptics::SetBackend(pulses);
    engine::physics2d::Install(engine);

    // The controller on the steered body itself, which the droplets hit (added before the
    // collider, as a scene file has it, so the collider asks for collision events).
    AddController(funnel, 60, 10);
    funnel->AddComponent<engine::physics2d::BoxCollider2D>()->SetSize(Vec2(3, 0.5f));
    engine.Tick();

    // Dropped from two heights, so they land well over the haptics' pulse spacing apart.
    for (float x : {-0.5f, 0.5f}) {
        engine::GameObject* drop = engine.CreateGameObject("Droplet");
        drop->transform().SetPosition(Vec3(x, x < 0 ? 3.0f : 6.0f, 0));
        drop->AddComponent<engine::physics2d::Rigidbody2D>();
        drop->AddComponent<engine::physics2d::CircleCollider2D>()->SetRadius(0.22f);
    }
    for (int i = 0; i < 120; ++i) engine.Tick();

    const std::vector<engine::haptics::Pulse> expected(2, engine::haptics::Pulse::Success);
    EXPECT_EQ(pulses->played, expected);
    engine::haptics::SetHapticsActive(engine, false);
    engine::GameObject* late = engine.CreateGameObject("Droplet");
    late->transform().SetPosition(Vec3(0, 4, 0));
    late->AddComponent<engine::physics2d::Rigidbody2D>();
    late->AddComponent<engine::physics2d::CircleCollider2D>()->SetRadius(0.22f);
    for (int i = 0; i < 120; ++i) engine.Tick();
    EXPECT_EQ(pulses->played, expected);  // the vibration switch drops it
    engine::haptics::SetHapticsActive(engine, true);
    engine::haptics::SetBackend(nullptr);
}

}  // namespace
