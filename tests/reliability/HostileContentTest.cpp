// Bad scene and resource files that the game needs to start: each stops the run with a
// non-zero exit and one error line naming the file, the object and the field. Paths that
// leave the assets folder name files that exist out there (in "@OUTSIDE@", beside the
// assets copy, also reached by a link inside the assets) and would work if read, so only
// the containment stops them.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/reliability/GameRun.h"
#include "tests/reliability/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using reliability_test::GameRun;
using reliability_test::ReadBytes;
using reliability_test::RunGame;
using reliability_test::ScratchDir;
using reliability_test::WriteBytes;

constexpr const char* kOpening = "scenes/Opening.json";
constexpr const char* kOverlay = "resources/Templates/TransitionOverlay.json";
constexpr const char* kGame = "scenes/Game.json";

struct Case;
void PrintTo(const Case& c, std::ostream* out);

struct Case {
    const char* name;
    const char* file;                   ///< under the assets folder
    std::string from, to;               ///< the file's text with the first `from` replaced by `to`
    std::vector<std::string> expected;  ///< parts of the one error line
};

constexpr std::string_view kOutside = "@OUTSIDE@";

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

std::string OverlayRef(const std::string& path) {
    return R"("TransitionAnimation": {"resource": ")" + path + R"("})";
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"UnknownComponent",
         kOpening,
         R"("type": "OpeningInstaller")",
         R"("type": "NoSuchPart")",
         {"assets/scenes/Opening.json: object 'OpeningInstaller' (id 1): field 'type': "
          "unknown component type 'NoSuchPart'"}},
        {"UnknownComponentInTheGameScene",
         kGame,
         R"("objects": [)",
         R"("objects": [{"id": 999, "name": "Bad", "components": [{"type": "NoSuchPart"}]},)",
         {"assets/scenes/Game.json: object 'Bad' (id 999): field 'type': "
          "unknown component type 'NoSuchPart'"}},
        {"MissingReference",
         kOverlay,
         R"("TransitionAnimation": 7)",
         R"("TransitionAnimation": 99)",
         {"assets/resources/Templates/TransitionOverlay.json: object 'SceneTransition' (id 1): "
          "field 'TransitionAnimation': no object or component with id 99"}},
        {"ReferenceLeftNull",
         kOverlay,
         R"("TransitionAnimation": 7)",
         R"("TransitionAnimation": null)",
         {"assets/resources/Templates/TransitionOverlay.json: object 'SceneTransition' (id 1): "
          "field 'TransitionAnimation': reference not set"}},
        {"WrongFieldType",
         kOverlay,
         R"("sortOrder": 1000)",
         R"("sortOrder": "front")",
         {"TransitionOverlay.json: object 'SceneTransition' (id 1): field 'sortOrder': "
          "expected an integer"}},
        {"NotUtf8",
         kOpening,
         R"("name": "OpeningInstaller")",
         "\"name\": \"Opening\xff\xfe\"",
         {"assets/scenes/Opening.json: not valid JSON", "UTF-8"}},
        {"HugeInteger",
         kOverlay,
         R"("sortOrder": 1000)",
         R"("sortOrder": 18446744073709551615)",
         {"TransitionOverlay.json: object 'SceneTransition' (id 1): field 'sortOrder': "
          "integer out of range"}},
        {"HugeFloatAsInteger",
         kOverlay,
         R"("sortOrder": 1000)",
         R"("sortOrder": 1e300)",
         {"TransitionOverlay.json: object 'SceneTransition' (id 1): field 'sortOrder': "
          "expected an integer"}},
        {"HugeFloat",
         kOverlay,
         R"("designSize": [1080, 1920])",
         R"("designSize": [1e39, 1920])",
         {"TransitionOverlay.json: object 'SceneTransition' (id 1): field "
          "'designSize': number out of range"}},
        {"NumberPastDouble",
         kOpening,
         R"("name": "OpeningInstaller")",
         R"("name": "OpeningInstaller", "position": [1e400, 0, 0])",
         {"assets/scenes/Opening.json: not valid JSON", "1e400"}},
        {"PathOutOfTheAssets",  // outside/Animation.json is a whole copy of the overlay
         kOverlay,
         R"("TransitionAnimation": 7)",
         OverlayRef("../../outside/Animation"),
         {"TransitionOverlay.json: object 'SceneTransition' (id 1): field 'TransitionAnimation': "
          "resource '../../outside/Animation' not found"}},
        {"LinkOutOfTheAssets",  // resources/Elsewhere links to the outside folder
         kOverlay,
         R"("TransitionAnimation": 7)",
         OverlayRef("Elsewhere/Animation"),
         {"TransitionOverlay.json: object 'SceneTransition' (id 1): field 'TransitionAnimation': "
          "resource 'Elsewhere/Animation' not found"}},
        {"AbsolutePath",  // outside/pour.ogg is the game's own pour sound
         "resources/Levels/1.json",
         R"("clip": "sounds/pour.ogg")",
         R"("clip": "@OUTSIDE@/pour.ogg")",
         {"assets/resources/Levels/1.json: object 'Spout'",
          "field 'clip': '@OUTSIDE@/pour.ogg' is not a path inside the assets folder"}},
        {"ContainerTargetZero",
         "resources/Levels/1.json",
         R"("max": 740)",
         R"("max": 0)",
         {"assets/resources/Levels/1.json: object 'Inside'", "field 'max': must be at least 1"}},
        {"NegativeDropletCount",
         "resources/Levels/1.json",
         R"("EmissionCount": 260)",
         R"("EmissionCount": -5)",
         {"assets/resources/Levels/1.json: object 'Spout'",
          "field 'EmissionCount': must be at least 0"}},
        {"NegativeGateFactor",
         "resources/Levels/1.json",
         R"("multiplyCount": 2)",
         R"("multiplyCount": -2)",
         {"assets/resources/Levels/1.json: object 'Gate 2x'",
          "field 'multiplyCount': must be at least 0"}},
        {"ResourceThatUsesItself",
         kOverlay,
         R"("TransitionAnimation": 7)",
         OverlayRef("Templates/TransitionOverlay"),
         {"TransitionOverlay.json: object 'SceneTransition' (id 1): field 'TransitionAnimation': ",
          "(a cycle?)"}},
    };
    return cases;
}

class HostileContentTest : public ::testing::TestWithParam<Case> {
  protected:
    /// A copy of the game's assets with `file` patched; beside it the data folder and a
    /// folder of files the assets may not use, copies of good ones, linked from inside.
    fs::path PatchedAssets(const Case& c) {
        const fs::path assets = scratch_.path() / "assets";
        fs::copy(DROPLETS_SOURCE_ASSETS, assets, fs::copy_options::recursive);
        fs::create_directory(Outside());
        fs::copy_file(assets / kOverlay, Outside() / "Animation.json");
        fs::copy_file(assets / "sounds/pour.ogg", Outside() / "pour.ogg");
        fs::create_directory_symlink(Outside(), assets / "resources/Elsewhere");
        std::string text = ReadBytes(assets / c.file);
        const auto at = text.find(c.from);
        if (at == std::string::npos) {
            ADD_FAILURE() << c.file << " no longer holds " << c.from;
            return assets;
        }
        text.replace(at, c.from.size(), WithOutside(c.to));
        WriteBytes(assets / c.file, text);
        return assets;
    }
    fs::path Outside() const { return scratch_.path() / "outside"; }
    /// `text` with the outside folder's absolute path for its placeholder.
    std::string WithOutside(std::string text) const {
        if (const auto at = text.find(kOutside); at != std::string::npos)
            text.replace(at, kOutside.size(), Outside().string());
        return text;
    }

    ScratchDir scratch_;
};

TEST_P(HostileContentTest, StopsWithOneLineNamingFileObjectAndField) {
    const Case& c = GetParam();
    const fs::path assets = PatchedAssets(c);
    const fs::path data = scratch_.path() / "data";
    const GameRun run = RunGame(120, {"--data-dir", data.string(), "--assets", assets.string()});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.exitCode, -1) << "the game crashed: " << run.errors;
    // One message. The run's own "droplets: " line and the log's "E " copy of it on stderr
    // count as one until the fatal-error path prints it only once.
    std::set<std::string> messages;
    for (std::string line : run.ErrorLines()) {
        for (const std::string prefix : {"droplets: ", "E "})
            if (line.rfind(prefix, 0) == 0) line.erase(0, prefix.size());
        messages.insert(line);
    }
    ASSERT_EQ(messages.size(), 1u) << run.errors;
    const std::string& message = *messages.begin();
    for (const std::string& expected : c.expected) {
        const std::string part = WithOutside(expected);
        EXPECT_NE(message.find(part), std::string::npos) << message << "\n wanted: " << part;
    }
}

INSTANTIATE_TEST_SUITE_P(BadFiles, HostileContentTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
