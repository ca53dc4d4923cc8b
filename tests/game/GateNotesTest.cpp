// The gate notes of the shipped levels as the bot plays them: a handful a second however
// many droplets flood the gates, never the warble of one note per entry.
#include <cstdio>

#include "app/play/GateChime.h"
#include "platform/core/Engine.h"
#include "tests/game/GameRunFixture.h"
#include "tools/common/LevelDataDir.h"

namespace game_test {
namespace {

class GateNotes : public GameRun, public ::testing::WithParamInterface<int> {};

TEST_P(GateNotes, AreFewASecondWhileTheGatesFlood) {
    const int level = GetParam();
    droplets::PrepareLevelDataDir(level, dir);
    droplets::Options o;
    o.autoplay = true;
    o.quitAfterWins = 1;
    o.frames = 60 * 40;
    std::vector<double> notes;
    int seen = 0;
    inspect = [&](droplets::App& app) {
        const auto chimes = app.engine().FindAllActive<GateChime>(false);
        if (chimes.empty()) return;
        for (int n = chimes.front()->Chimes(); seen < n; ++seen)
            notes.push_back(app.engine().time().time);
    };
    Run(o);
    ASSERT_GE(notes.size(), 3u) << "level " << level << ": the gates are heard";
    std::size_t mostInASecond = 0;
    for (std::size_t first = 0, last = 0; last < notes.size(); ++last) {
        while (notes[last] - notes[first] >= 1.0) ++first;
        mostInASecond = std::max(mostInASecond, last - first + 1);
    }
    std::printf("level %d: %zu gate notes over %.1f s, at most %zu in any second\n", level,
                notes.size(), notes.back() - notes.front(), mostInASecond);
    EXPECT_LE(mostInASecond, 4u) << "level " << level;
}

INSTANTIATE_TEST_SUITE_P(Levels, GateNotes, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace game_test
