// The opening scene (assets/scenes/Opening.json): composition and the start routine.
#include <gtest/gtest.h>

#include "app/App.h"

#include <algorithm>

#include "app/data/PrefsManager.h"
#include "app/data/UserDataManager.h"
#include "app/startup/ContainerManager.h"
#include "app/startup/DontDestroy.h"
#include "app/startup/Level.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/SceneFiles.h"
#include "platform/core/Time.h"
#include "platform/di/Installer.h"
#include "tests/startup/StartupFixture.h"

namespace {

using Game::Installers::ContainerManager;
using Game::Managers::UserDataManager;
using Telvo::Utils::PrefsManager;

// Gives each test the real opening scene from the asset tree, on top of the base fixture's fresh
// engine, temporary data folder and memory log.
class OpeningTest : public startup_test::StartupTest {
  protected:
    // The base constructor has already set the data folder and the log, so services made while a
    // scene is composed save and log where the tests look. Game types, assets root and containers
    // must be in place before a test body loads "Opening".
    OpeningTest() {
        droplets::RegisterGameTypes();  // the opening scene holds the transition overlay
        engine::assets::SetAssetsRoot(DROPLETS_SOURCE_ASSETS);
        engine::di::Install(engine);
        engine::assets::Install(engine);
    }
    bool Logged(const std::string& line) const { return CountLine(line) > 0; }
    std::uintmax_t SaveFileSize() const {
        // The error_code overload does not throw: on a missing file it returns the largest
        // uintmax_t, so the size check fails without an exception. The {0} is a literal part of
        // the file name.
        std::error_code ec;
        return std::filesystem::file_size(dir / "PlayerProgress_{0}.dat", ec);
    }
};

// One frame length and time scale with the frame on which the load is due. The first frame only
// starts the routine, so frameOfLoad is 1 + 1 / (dt * timeScale): 0.25 s gives 1 + 4 = 5, and 1/60
// s at half speed gives 1 + 120 = 121.
struct WaitCase {
    double dt;
    float timeScale;
    int frameOfLoad;  // the frame whose routines log "Loading Scene => Game"
};

class OpeningWaitTest : public OpeningTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(OpeningWaitTest, WaitsAFullSecondOfGameTimeBeforeLoadingTheGame) {
    const WaitCase c = GetParam();
    engine.SetFixedDt(c.dt);
    engine::Time::SetTimeScale(c.timeScale);
    ASSERT_NE(engine.LoadSceneNow("Opening"), nullptr);
    // Stops one frame short, so an early load fails here and a late one fails after the next tick.
    // With dt 0.25 this is frame 4, when 0.75 s have been waited.
    Tick(c.frameOfLoad - 1);
    EXPECT_FALSE(Logged("Loading Scene => Game"));
    Tick(1);
    EXPECT_EQ(CountLine("Loading Scene => Game"), 1);
    // The routine began on frame 1 and waited exactly one second of game time.
    const double routineStart = c.dt * c.timeScale;
    // With dt 0.25 the clock reads 1.25 on frame 5 and the routine began at 0.25, which leaves
    // 1.0. The tolerance absorbs rounding in the summed frame lengths.
    EXPECT_NEAR(engine.time().time - routineStart, 1.0, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, OpeningWaitTest,
                         ::testing::Values(WaitCase{1.0 / 60, 1, 61}, WaitCase{0.25, 1, 5},
                                           WaitCase{0.1, 1, 11}, WaitCase{1.0 / 60, 0.5f, 121}));

TEST_F(OpeningTest, UserDataExistsWithACompleteRecordBeforeTheRoutineBegins) {
    ASSERT_NE(engine.LoadSceneNow("Opening"), nullptr);
    // Composition alone (no frame yet) made the service, which saved a new player.
    EXPECT_TRUE(Logged("[Game.Managers.UserDataManager] => UserData Manager created!"));
    // This is an exact byte count, so a change to the saved fields, their defaults or their
    // encoding has to be matched here.
    EXPECT_EQ(SaveFileSize(), 143u);
    // Still the default at this point: the routine sets the frame rate, not the composition of the
    // scene.
    EXPECT_EQ(engine.settings().frameRateTarget, engine::AppSettings{}.frameRateTarget);
    auto* service = engine::di::ProjectContainer(engine).Resolve<UserDataManager>();
    // A fatal check, because the next expectation reads through Progress.
    ASSERT_TRUE(service->UserData.UserName && service->UserData.Progress &&
                service->UserData.User_Config);
    EXPECT_EQ(service->UserData.Progress->Level, 1);

    Tick(1);  // the routine's first step
    EXPECT_EQ(engine.settings().frameRateTarget, 120);
    EXPECT_EQ(engine.settings().swapInterval, 0);
    EXPECT_EQ(engine.settings().screenSleep, -1);
    EXPECT_EQ(engine::storage::Settings(engine).GetInt("AppLoading"), 1);
}

TEST_F(OpeningTest, ServicesAreProjectWideAndOutliveTheOpeningScene) {
    engine::Scene* opening = engine.LoadSceneNow("Opening");
    ASSERT_NE(opening, nullptr);
    engine::di::Container& project = engine::di::ProjectContainer(engine);
    EXPECT_EQ(ContainerManager::MainContainer, &project);
    // The scene's own container must not register the services, or they would end with the scene.
    // The game scene's container still resolves them below, to the same objects as the project
    // container.
    EXPECT_FALSE(engine::di::SceneContainer(*opening)->IsRegistered(typeid(UserDataManager)));
    EXPECT_FALSE(engine::di::SceneContainer(*opening)->IsRegistered(typeid(PrefsManager)));
    auto* service = project.Resolve<UserDataManager>();
    auto* prefs = project.Resolve<PrefsManager>();

    TickUntil([&] { return engine.GetActiveScene()->name() == "Game"; });
    // TickUntil gives up after 600 frames without failing the test, so the scene name is asserted
    // again below.
    Tick(5);
    engine::Scene* game = engine.GetActiveScene();
    ASSERT_EQ(game->name(), "Game");
    auto loaded = engine.LoadedScenes();
    EXPECT_TRUE(std::none_of(loaded.begin(), loaded.end(),
                             [](engine::Scene* s) { return s->name() == "Opening"; }));
    engine::di::Container* gameContainer = engine::di::SceneContainer(*game);
    ASSERT_NE(gameContainer, nullptr);
    EXPECT_EQ(gameContainer->Resolve<UserDataManager>(), service);
    EXPECT_EQ(gameContainer->Resolve<PrefsManager>(), prefs);
    EXPECT_EQ(ContainerManager::MainContainer->Resolve<UserDataManager>(), service);
    // Made once, at composition: no second record was set up.
    EXPECT_EQ(CountLine("[Game.Managers.UserDataManager] => UserData Manager created!"), 1);
}

// The wait is used: the game scene's resources (its templates and the saved level) are
// built before it ends, so the load after it builds none of its own.
TEST_F(OpeningTest, TheGameSceneIsPreparedDuringTheWait) {
    engine.SetFixedDt(1.0 / 60);
    ASSERT_NE(engine.LoadSceneNow("Opening"), nullptr);
    const int atStart = engine::Resources::FreeUnused(engine);
    // At 1/60 s the load is due on frame 61, so 59 frames still lie inside the wait.
    Tick(59);
    ASSERT_FALSE(Logged("Loading Scene => Game"));
    const int prepared = engine::Resources::FreeUnused(engine);
    EXPECT_GE(prepared, atStart + 3);  // Templates/Splat, Levels/1 and its Templates/Droplet
    TickUntil([&] { return engine.GetActiveScene()->name() == "Game"; });
    Tick(5);
    // An equal count after the load means that the scene change neither added to the prepared
    // resources nor dropped any.
    EXPECT_EQ(engine::Resources::FreeUnused(engine), prepared);
    EXPECT_NE(engine.FindActive<Level>(), nullptr);
    EXPECT_EQ(CountLine("Loading Scene => Game"), 1);
}

TEST_F(OpeningTest, DontDestroyKeepsItsObjectFromItsFirstFrame) {
    engine.RegisterScene("Stage", [this](engine::Scene& s) {
        engine::GameObject* root = engine.CreateUnborn("Overlay", &s);
        engine::GameObject* child = engine.CreateUnborn("Child", &s);
        child->transform().SetParent(&root->transform());
        // The component sits on the child, while the checks follow the root: keeping the child has
        // to keep the hierarchy above it.
        child->AddComponent<Telvo::Utils::DontDestroy>();
    });
    engine.RegisterScene("Next", [](engine::Scene&) {});
    engine::Scene* stage = engine.LoadSceneNow("Stage");
    engine::GameObject* overlay = stage->GetRootGameObjects().at(0);
    EXPECT_EQ(overlay->scene(), stage);  // not before its first frame
    Tick(1);
    engine.LoadScene("Next");
    Tick(1);
    ASSERT_FALSE(overlay->IsDestroyed());
    EXPECT_EQ(overlay->scene(), engine.persistentScene());
    EXPECT_EQ(CountObjectsNamed("Child"), 1u);
}

}  // namespace
