// The work the opening scene does ahead during its wait (GameScenePreloader) changes
// nothing of what the game scene loads: each way of doing some or none of it ahead gives
// the same game scene, written out object by object, on its first load and on a reload.
#include <gtest/gtest.h>

#include "app/App.h"

#include <regex>
#include <string>
#include <vector>

#include "app/play/PlayTypes.h"
#include "app/startup/GameScenePreloader.h"
#include "app/startup/QuarroSceneManager.h"
#include "platform/assets/Document.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/SceneFiles.h"
#include "platform/audio/Audio.h"
#include "platform/core/Error.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/di/Installer.h"
#include "tests/startup/StartupFixture.h"

namespace {

using Game::Installers::GameScenePreloader;

// What is done ahead, on top of or instead of the preloader's own work.
struct AheadCase {
    const char* name;
    bool preloader;      // the opening scene's preloader runs through the wait
    bool prereadOnly;    // only the game scene's file read ahead (by hand)
    bool resourcesRead;  // only its resources' files read ahead (by hand)
    bool resourcesOnly;  // only its resources built ahead (by hand), its file not read
    bool clipsOnOutput;  // the sounds held then put onto the output (by hand)
    bool sceneBuilt;     // the game scene's objects built ahead (by hand)
};

constexpr AheadCase kNothingAhead{"nothing ahead", false, false, false, false, false, false};

// An object and its children as names, switches, placement and component types, for
// those the scene-file writer cannot write (parts made in code).
void Describe(const engine::GameObject& o, std::string& out) {
    const engine::Transform& t = o.transform();
    const auto p = t.LocalPosition();
    const auto q = t.LocalRotation();
    out += o.name() + (o.activeSelf() ? " on" : " off") + " at " + std::to_string(p.x) + "," +
           std::to_string(p.y) + "," + std::to_string(p.z) + " turned " + std::to_string(q.w) +
           "," + std::to_string(q.z) + ":";
    for (const auto& c : o.components())
        out += std::string(" ") + typeid(*c).name() + (c->enabled() ? "+" : "-");
    out += "\n";
    for (const engine::Transform* child : t.Children()) Describe(child->gameObject(), out);
}

// The active scene of `e`, every root written out (the pooled copies among them). A
// reference out of its hierarchy is written as the instance id of what it names, which
// counts objects made before (the templates made ahead among them): those ids are left out.
std::string WrittenScene(engine::Engine& e) {
    std::string out;
    for (engine::GameObject* root : e.GetActiveScene()->GetRootGameObjects()) {
        try {
            out += engine::assets::WriteHierarchy(*root).dump() + "\n";
        } catch (const engine::FatalError&) {
            Describe(*root, out);
        }
    }
    static const std::regex kInstanceId(R"("live":\d+)");
    out = std::regex_replace(out, kInstanceId, R"("live")");
    // Each engine numbers its layers in the order their names are first met, which work
    // done ahead changes: a layer is written by its name.
    static const std::regex kLayer(R"("layer":(\d+))");
    std::string named;
    auto last = out.cbegin();
    for (std::sregex_iterator it(out.begin(), out.end(), kLayer), end; it != end; ++it) {
        named.append(last, (*it)[0].first);
        named += "\"layer\":\"" + engine::Layers::NameOfSlot(e, std::stoi((*it)[1])) + "\"";
        last = (*it)[0].second;
    }
    named.append(last, out.cend());
    return named;
}

class AheadTest : public startup_test::StartupTest,
                  public ::testing::WithParamInterface<AheadCase> {
  protected:
    // In `e` (the current engine, fresh): opens, does the case's work ahead, waits for the
    // game scene and writes it out; then reloads the game scene (a retry) and writes that.
    std::vector<std::string> Run(engine::Engine& e, const AheadCase& c) {
        droplets::ResetStartupState();
        engine::storage::SetDataDir(e, dir);  // the reset forgets the test's data folder
        droplets::RegisterGameTypes();
        RegisterPlayMaterials(e);
        engine::assets::SetAssetsRoot(DROPLETS_SOURCE_ASSETS);
        engine::di::Install(e);
        engine::assets::Install(e);
        engine::Random::InitState(7);
        auto inGame = [&e] { return e.GetActiveScene()->name() == "Game"; };

        EXPECT_NE(e.LoadSceneNow("Opening"), nullptr);
        auto* preloader = e.FindActive<GameScenePreloader>();
        EXPECT_NE(preloader, nullptr);
        if (!c.preloader && preloader) preloader->SetEnabled(false);  // before its first frame
        if (c.prereadOnly) {
            EXPECT_NE(engine::assets::PrereadScene(e, "Game"), nullptr);
        }
        for (const char* path : {"Levels/1", "Templates/Droplet", "Templates/Splat",
                                 "Templates/Audio", "Templates/Music"}) {
            if (c.resourcesRead) {
                EXPECT_NE(engine::Resources::Preread(e, path), nullptr) << path;
            }
            if (c.resourcesOnly) {
                EXPECT_NE(engine::Resources::Load(e, path), nullptr) << path;
            }
        }
        if (c.sceneBuilt) {
            EXPECT_TRUE(e.BuildSceneAhead("Game"));
        }
        if (c.clipsOnOutput) {
            for (const auto& clip : engine::audio::LoadedClips()) engine::audio::PrepareClip(*clip);
        }
        test_support::TickUntil(e, inGame, 600);
        test_support::TickFrames(e, 2);
        std::vector<std::string> written{WrittenScene(e)};

        const int first = e.GetActiveScene()->handle();
        SceneUtils::QuarroSceneManager::LoadScene(QuarroScene::Game);
        test_support::TickUntil(
            e, [&] { return inGame() && e.GetActiveScene()->handle() != first; }, 600);
        test_support::TickFrames(e, 2);
        written.push_back(WrittenScene(e));
        return written;
    }
};

TEST_P(AheadTest, TheGameSceneLoadsTheSameAsWithNothingDoneAhead) {
    std::vector<std::string> plain;
    {
        engine::Engine fresh{engine::Engine::Config{1.0 / 60, false}};  // current while it lives
        plain = Run(fresh, kNothingAhead);
    }
    const std::vector<std::string> ahead = Run(engine, GetParam());
    ASSERT_EQ(plain.size(), 2u);
    ASSERT_EQ(ahead.size(), 2u);
    EXPECT_NE(plain[0].find("Droplet(Clone)"), std::string::npos);  // the pool is written too
    EXPECT_EQ(ahead[0], plain[0]) << "first load, " << GetParam().name;
    EXPECT_EQ(ahead[1], plain[1]) << "reload, " << GetParam().name;
    EXPECT_EQ(CountLine("Loading Scene => Game"), 4);
}

INSTANTIATE_TEST_SUITE_P(
    WaysAhead, AheadTest,
    ::testing::Values(
        kNothingAhead, AheadCase{"the preloader", true, false, false, false, false, false},
        AheadCase{"the preloader and the sounds again", true, false, false, false, true, false},
        AheadCase{"the scene file read ahead", false, true, false, false, false, false},
        AheadCase{"the resources' files read ahead", false, false, true, false, false, false},
        AheadCase{"the resources built ahead", false, false, false, true, false, false},
        AheadCase{"resources and sounds", false, false, true, true, true, false},
        AheadCase{"the scene built ahead", false, false, false, false, false, true},
        AheadCase{"the scene built after its resources", false, true, true, true, false, true}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
