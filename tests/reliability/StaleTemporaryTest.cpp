// A kill in the middle of a save leaves the write's temporary file behind (the saved file
// itself stays whole). The game clears those of dead writers when it starts, and leaves a
// running writer's alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/reliability/GameRun.h"
#include "tests/reliability/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using reliability_test::GameRun;
using reliability_test::RunGame;
using reliability_test::ScratchDir;
using reliability_test::WriteBytes;

TEST(StaleTemporaryTest, StartUpRemovesTheTemporariesOfDeadWritersOnly) {
    ScratchDir scratch;
    const fs::path data = scratch.path() / "data";
    fs::create_directories(data);
    // A pid above the kernel's limit cannot be running; this test's own pid is.
    const fs::path dead = data / "PlayerProgress_{0}.dat.tmp999999999-0-7";
    const fs::path running = data / ("settings.json.tmp" + std::to_string(::getpid()) + "-3-0");
    WriteBytes(dead, "half a record");
    WriteBytes(running, "a write in progress");

    const GameRun run = RunGame(5, {"--data-dir", data.string()});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_FALSE(fs::exists(dead)) << "a dead writer's temporary stayed";
    EXPECT_TRUE(fs::exists(running)) << "a running writer's temporary was removed";
}

}  // namespace
