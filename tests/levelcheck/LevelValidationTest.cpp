// What makes a level playable beyond what the loader checks: a Level root, a spout that
// pours, gates and a container with trigger areas, exactly one bar that ends the level.
// References left null are the loader's to stop; their cases name its error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/Document.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "tests/support/TempDir.h"
#include "tools/level_check/LevelValidation.h"

namespace {

namespace fs = std::filesystem;

// Loads level text into an engine's template scene and collects its faults, either the loader's
// error or the validation's findings. One test expects no fault in any shipped level file. The
// other breaks level 1 with one text replacement per case and expects exactly the fault that
// belongs to it. Both go through Faults(), which returns the two kinds of fault in the same form.
constexpr const char* kLevel = "resources/Levels/1.json";

struct Case {
    const char* name;
    std::string from, to;  ///< level 1's text with the first `from` replaced by `to`
    // Written without the file name, which the test puts in front.
    std::string fault;     ///< the one fault found
};

// The `from` texts are matched literally, so spacing and field order must equal those in the level
// file. The ids in the collider cases pick out one collider among similar ones. Where a case
// removes a component, `from` includes the trailing comma so that the rest is still valid JSON.
// Faults with an "(id n)" are the loader's, the others come from the validation.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"NoLevelComponent", R"({"type": "Level", "id": 3}, )", "",
         "object 'Level 1': field 'Level': the root carries no Level component"},
        {"SpoutPoursNothing", R"("EmissionCount": 260)", R"("EmissionCount": 0)",
         "object 'Spout': field 'EmissionCount': must be at least 1"},
        {"SpoutNeverPours", R"("frequency": 0.06)", R"("frequency": 0)",
         "object 'Spout': field 'frequency': must be above 0"},
        {"SpoutWithoutNozzle", R"("SpawnReferencePos": 8)", R"("SpawnReferencePos": null)",
         "object 'Spout' (id 4): field 'SpawnReferencePos': reference not set"},
        {"GateThatClonesNothing", R"("multiplyCount": 2)", R"("multiplyCount": 0)",
         "object 'Gate 2x': field 'multiplyCount': must be at least 1"},
        {"GateWithoutTriggerArea",
         R"({"type": "BoxCollider2D", "isTrigger": true, "size": [3.8, 1.0], "id": 16})",
         R"({"type": "BoxCollider2D", "isTrigger": false, "size": [3.8, 1.0], "id": 16})",
         "object 'Gate 2x': field 'isTrigger': a gate needs a trigger area"},
        {"ContainerWithoutTriggerArea",
         R"({"type": "BoxCollider2D", "isTrigger": true, "size": [7.1, 5.4], "id": 70})",
         R"({"type": "BoxCollider2D", "isTrigger": false, "size": [7.1, 5.4], "id": 70})",
         "object 'Inside': field 'isTrigger': a container needs a trigger area"},
        {"ContainerWithoutBar", R"("StickBlend": 56)", R"("StickBlend": null)",
         "object 'Inside' (id 69): field 'StickBlend': reference not set"},
        {"NoBarEndsTheLevel", R"("isLevelEnd": true)", R"("isLevelEnd": false)",
         "object 'Level 1': field 'isLevelEnd': exactly one bar must end the level"},
        {"BarWithoutBrokenPieces", R"("Broken": 49)", R"("Broken": null)",
         "object 'Bar' (id 47): field 'Broken': reference not set"},
    };
    return cases;
}

class LevelValidationTest : public ::testing::Test {
  protected:
    // Runs anew for each test, since gtest builds a fresh fixture every time; the game types and
    // the assets root are in place before Faults() builds a document.
    LevelValidationTest() {
        engine::log::ClearSinks();
        droplets::RegisterGameTypes();
        engine::assets::SetAssetsRoot(DROPLETS_SOURCE_ASSETS);
    }
    // Empties the engine while it is still whole; the levels built by all of a test's Faults()
    // calls stay in it until here.
    ~LevelValidationTest() override { engine.Clear(); }

    /// The faults of a level file's text, loaded as the game loads a level template: the
    /// loader's error, or what the validation finds in what loaded.
    std::vector<std::string> Faults(const std::string& text, const std::string& file) {
        std::vector<engine::GameObject*> roots;
        // Only AssetError counts as a fault of the level. Text that is not valid JSON throws a
        // different exception, which leaves this function and fails the test.
        try {
            roots = engine::assets::BuildDocument(nlohmann::json::parse(text), file,
                                                  engine.templateScene());
        } catch (const engine::assets::AssetError& e) {
            return {e.what()};
        }
        // The failure is recorded here because the empty list returned next would otherwise read
        // as a level without faults.
        if (roots.size() != 1) {
            ADD_FAILURE() << file << ": " << roots.size() << " roots";
            return {};
        }
        return droplets::ValidateLevel(*roots[0], file);
    }

    engine::Engine engine{engine::Engine::Config{1.0 / 60, false}};
};

TEST_F(LevelValidationTest, EveryShippedLevelIsSound) {
    int levels = 0;
    for (const auto& e :
         fs::directory_iterator(fs::path(DROPLETS_SOURCE_ASSETS) / "resources/Levels")) {
        SCOPED_TRACE(e.path().string());
        EXPECT_EQ(Faults(test_support::ReadBytes(e.path()), e.path().filename().string()),
                  std::vector<std::string>{});
        ++levels;
    }
    // Without this, an empty directory would pass with nothing checked.
    EXPECT_GT(levels, 0);
}

TEST_F(LevelValidationTest, EachFaultIsFoundAndNamed) {
    const std::string level = test_support::ReadBytes(fs::path(DROPLETS_SOURCE_ASSETS) / kLevel);
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Each case starts from the unbroken text, so faults do not add up from case to case.
        std::string text = level;
        const auto at = text.find(c.from);
        // Stops before the replace, which would throw on npos. It also shows when an edit to level
        // 1 has left a case with nothing to break.
        ASSERT_NE(at, std::string::npos) << kLevel << " no longer holds " << c.from;
        text.replace(at, c.from.size(), c.to);
        // The whole list is compared, so a second fault caused by the same change fails the case
        // too.
        EXPECT_EQ(Faults(text, kLevel),
                  std::vector<std::string>{std::string(kLevel) + ": " + c.fault});
    }
}

}  // namespace
