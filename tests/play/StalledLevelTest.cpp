// A level that can no longer be won ends in a loss; one that can still be won never does.
#include <algorithm>

#include "app/play/PingPongMover.h"
#include "app/play/StalledLevelWatcher.h"
#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

class StalledLevelTest : public PlayTest {
  protected:
    StalledLevelWatcher* Watcher(float stallSeconds, float giveUpSeconds) {
        auto* w = Object("Watcher")->AddComponent<StalledLevelWatcher>();
        w->GameManager = Match();
        w->StallSeconds = stallSeconds;
        w->GiveUpSeconds = giveUpSeconds;
        return w;
    }
    /// Plays until the match ends or `seconds` pass; the game seconds it took.
    float PlayUntilEnd(float seconds) {
        int frames = 0;
        for (; frames < static_cast<int>(seconds * 60) && !Match()->GameEnd; ++frames) Tick();
        return static_cast<float>(frames) / 60.0f;
    }
    bool LoggedLoss() const {
        const std::vector<std::string> lines = logged->Lines();
        return std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("[StalledLevelWatcher] => Level lost: out of droplets") !=
                   std::string::npos;
        });
    }
};

TEST_F(StalledLevelTest, TooFewDropletsLoseOnceTheStreamStopsCountingAndOnlyAfterTheStart) {
    FluidEmitter* spout = Spout(10, 0.05f, Vec3(0, 3, 0));
    Stage s = Container(-2, 30, true, LevelRoot(std::nullopt));
    StalledLevelWatcher* watcher = Watcher(3, 12);
    TickSeconds(6);  // the match has not started: nothing is called lost
    EXPECT_TRUE(spout->Finished());
    EXPECT_FALSE(watcher->Lost());
    EXPECT_FALSE(Match()->GameEnd);

    Match()->isStarted = true;
    const float took = PlayUntilEnd(20);
    EXPECT_TRUE(watcher->Lost());
    EXPECT_TRUE(Match()->GameEnd);
    EXPECT_TRUE(LoggedLoss());
    EXPECT_LE(took, 3.5f) << "the stall is called within its few seconds";
    const int atLoss = s.counter->count;
    EXPECT_GT(atLoss, 0);
    TickSeconds(10);
    EXPECT_EQ(s.counter->count, atLoss) << "nothing was still on its way in";
    EXPECT_EQ(SavedLevel(), 1) << "a loss saves no progress";
}

TEST_F(StalledLevelTest, ALevelThatFillsIsWonAndNeverLost) {
    Spout(30, 0.05f, Vec3(0, 3, 0));
    Container(-2, 20, true, LevelRoot(std::nullopt));
    StalledLevelWatcher* watcher = Watcher(3, 12);
    Match()->isStarted = true;
    PlayUntilEnd(15);
    EXPECT_FALSE(watcher->Lost());
    EXPECT_EQ(SavedLevel(), 2);
    TickSeconds(15);  // and after the win nothing calls it lost either
    EXPECT_FALSE(watcher->Lost());
    EXPECT_FALSE(LoggedLoss());
}

TEST_F(StalledLevelTest, DropletsStillOnTheirWayKeepALongFallAlive) {
    // A short pour over a 4.5 s fall: for longer than StallSeconds after the last release
    // nothing comes in, but every droplet is still falling towards the container.
    Spout(12, 0.02f, Vec3(0, 7, 0));
    Container(-90, 10, true, LevelRoot(std::nullopt));
    StalledLevelWatcher* watcher = Watcher(1, 12);
    Match()->isStarted = true;
    PlayUntilEnd(15);
    EXPECT_FALSE(watcher->Lost());
    EXPECT_EQ(SavedLevel(), 2);
}

TEST_F(StalledLevelTest, DropletsAsleepOnAShelfLoseWithoutWaitingForTheStall) {
    Spout(10, 0.05f, Vec3(0, 3, 0));
    GameObject* shelf = Object("Shelf", Vec3(0, 1, 0));
    // Its points replaced through SetPoints: the collider was made when it was added.
    shelf->AddComponent<p2::EdgeCollider2D>()->SetPoints({{-3, 0.5f}, {-2, 0}, {2, 0}, {3, 0.5f}});
    Stage s = Container(-4, 5, true, LevelRoot(std::nullopt));
    // Only "everything outside is asleep" can end this level within the minute.
    StalledLevelWatcher* watcher = Watcher(60, 60);
    Match()->isStarted = true;
    PlayUntilEnd(30);
    EXPECT_TRUE(watcher->Lost());
    EXPECT_EQ(s.counter->count, 0);
}

TEST_F(StalledLevelTest, DropletsCarriedRoundForEverLoseWhenTheyGiveUp) {
    Spout(10, 0.05f, Vec3(0, 3, 0));
    // A tray that swings from side to side for ever: what it caught never rests and never
    // comes down, so neither "all asleep" nor the stall (nothing on its way) ever holds.
    GameObject* tray = Object("Tray", Vec3(0, 0.5f, 0));
    tray->SetActive(false);
    tray->AddComponent<p2::Rigidbody2D>()->bodyType = p2::BodyKind::Kinematic;
    tray->AddComponent<p2::EdgeCollider2D>()->points = {{-1.2f, 2}, {-1, 0}, {1, 0}, {1.2f, 2}};
    auto* swing = tray->AddComponent<PingPongMover>();
    swing->Range = 1.0f;
    swing->Period = 3.0f;
    tray->SetActive(true);
    Stage s = Container(-4, 5, true, LevelRoot(std::nullopt));
    StalledLevelWatcher* watcher = Watcher(60, 4);
    Match()->isStarted = true;
    const float took = PlayUntilEnd(30);
    EXPECT_TRUE(watcher->Lost()) << "droplets carried round kept the level going";
    EXPECT_GE(took, 4.0f);
    EXPECT_LE(took, 5.0f) << "the give-up comes GiveUpSeconds after the last droplet";
    EXPECT_EQ(s.counter->count, 0);
}

TEST_F(StalledLevelTest, ABrokenFirstBarStartsTheClockAgainForTheSecondStage) {
    ::Level* level = LevelRoot(-30.0f);
    CameraRig(1.5f);
    Spout(14, 0.02f, Vec3(0, 3, 0));
    Stage first = Container(-2, 10, false, level);
    Container(-30, 12, true, level);
    // Stricter than the game: a second without a new droplet, were nothing on its way.
    StalledLevelWatcher* watcher = Watcher(1, 12);
    Match()->isStarted = true;
    PlayUntilEnd(20);
    EXPECT_TRUE(first.broken->activeSelf());
    EXPECT_FALSE(watcher->Lost());
    EXPECT_EQ(SavedLevel(), 2);
}

}  // namespace
}  // namespace play_test
