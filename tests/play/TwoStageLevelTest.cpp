// A whole two-stage level read from its scene-file form: the spout pours, the gate doubles,
// the first bar breaks and takes the camera down, and only the last bar wins.
#include "platform/assets/Document.h"
#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

class TwoStageLevelTest : public PlayTest {
  protected:
    TwoStageLevelTest() {
        const auto doc = engine::assets::ReadJsonFile(
            std::string(DROPLETS_TEST_DATA) + "/TwoStageLevel.json", "TwoStageLevel.json");
        roots = engine::assets::BuildDocument(doc, "TwoStageLevel.json", engine.GetActiveScene());
        // What the scene's service container injects.
        GameObject* root = roots.at(0);
        auto* level = root->GetComponent<::Level>();
        std::vector<StickBlend*> bars;
        Each(*root, [&](GameObject& o) {
            if (auto* e = o.GetComponent<FluidEmitter>()) e->Uimanager = Ui();
            if (auto* b = o.GetComponent<StickBlend>()) {
                b->Level = level;
                b->GameManager = Match();
                bars.push_back(b);
            }
            if (auto* c = o.GetComponent<LevelEndDropletCounter>()) counters.push_back(c);
        });
        rig = CameraRig(1.5f);
        Particles();
        for (GameObject* r : roots) engine.ActivateNew(*r);
    }
    template <class F>
    static void Each(GameObject& o, F&& f) {
        f(o);
        for (engine::Transform* c : o.transform().Children()) Each(c->gameObject(), f);
    }

    std::vector<GameObject*> roots;
    std::vector<LevelEndDropletCounter*> counters;
    CameraController* rig = nullptr;
};

TEST_F(TwoStageLevelTest, AuthoredFieldsAreRead) {
    ASSERT_NE(FluidEmitter::singleton, nullptr);
    const FluidEmitter& spout = *FluidEmitter::singleton;
    EXPECT_EQ(spout.Fluid, droplet);
    EXPECT_TRUE(spout.StartEmit);
    EXPECT_EQ(spout.EmissionCount, 20);
    EXPECT_FLOAT_EQ(spout.frequency, 0.05f);
    EXPECT_EQ(spout.SpawnReferencePos->name(), "Nozzle");
    EXPECT_EQ(spout.tmp->text, "20");
    ASSERT_NE(spout.source, nullptr);
    ASSERT_EQ(counters.size(), 2u);
    EXPECT_EQ(counters[0]->max, 20);
    ASSERT_NE(counters[0]->StickBlend, nullptr);
    const StickBlend& first = *counters[0]->StickBlend;
    EXPECT_FALSE(first.isLevelEnd);
    EXPECT_TRUE(counters[1]->StickBlend->isLevelEnd);
    EXPECT_EQ(first.ColliderPoints.size(), 11u);
    EXPECT_NEAR(first.ColliderPoints[5].y, -0.8f, 1e-4);
    EXPECT_EQ(first.Broken->name(), "Bar pieces");
    EXPECT_FALSE(first.Broken->activeSelf());
    EXPECT_NE(first.EdgeCollider, nullptr);
}

TEST_F(TwoStageLevelTest, FirstBarMovesTheCameraDownAndTheLastBarWins) {
    StickBlend* firstBar = counters[0]->StickBlend;
    GameObject* firstPieces = firstBar->Broken;
    GameObject* lastPieces = counters[1]->StickBlend->Broken;
    int firstBreak = -1, win = -1;
    for (int frame = 0; frame < 60 * 20 && win < 0; ++frame) {
        Tick();
        if (firstBreak < 0 && firstPieces->activeSelf()) {
            firstBreak = frame;
            EXPECT_FALSE(Match()->GameEnd);  // the first stage never wins
        }
        if (Match()->GameEnd) win = frame;
    }
    ASSERT_GE(firstBreak, 0) << "the first bar never broke";
    ASSERT_GT(win, firstBreak) << "the last bar never won";
    EXPECT_TRUE(lastPieces->activeSelf());
    EXPECT_EQ(SavedLevel(), 2);
    // The camera went down to the second stage in 1.5 s, long before the win.
    EXPECT_FLOAT_EQ(rig->transform().Position().y, -20.0f);
    // The pour doubled by the gate, and nothing more.
    EXPECT_EQ(Droplets().size(), 40u);
}

}  // namespace
}  // namespace play_test
