#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "platform/analytics/Analytics.h"
#include "platform/haptics/Haptics.h"

using namespace engine;

TEST(Haptics, PulsesAreDroppedWhileOff) {
    auto rec = std::make_shared<haptics::RecordingBackend>();
    haptics::SetBackend(rec);
    haptics::SetHapticsActive(true);
    haptics::Play(haptics::Pulse::SoftImpact);
    haptics::SetHapticsActive(false);
    haptics::Play(haptics::Pulse::Success);
    haptics::SetHapticsActive(true);
    haptics::Play(haptics::Pulse::Success);
    EXPECT_EQ(rec->played, (std::vector<haptics::Pulse>{haptics::Pulse::SoftImpact, haptics::Pulse::Success}));
    haptics::SetBackend(nullptr);
}

TEST(Analytics, JsonLinesMatchTheEventForms) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("droplets-analytics-" + std::to_string(::getpid())) / "analytics.jsonl";
    analytics::ClearSinks();
    analytics::AddSink(analytics::MakeJsonLinesSink(file));
    analytics::NewProgressionEvent(analytics::ProgressionStatus::Start, "Lvl 7 is started");
    analytics::ReportGameStarted("Level: 7 started");
    analytics::ReportGameFinished(true, 1000, "7");
    analytics::ClearSinks();
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        auto j = nlohmann::ordered_json::parse(l);
        EXPECT_TRUE(j.contains("time"));
        j.erase("time");
        lines.push_back(j.dump());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"service":"progression","status":"Start","progression":"Lvl 7 is started"})",
                         R"({"service":"publisher","event":"game_started","text":"Level: 7 started"})",
                         R"({"service":"publisher","event":"game_finished","completed":true,"score":1000,"level":"7","properties":null})"}));
    std::filesystem::remove_all(file.parent_path());
}

TEST(Analytics, AFailingSinkNeverStopsTheGame) {
    struct Throwing : analytics::Sink {
        void Progression(analytics::ProgressionStatus, const std::string&) override { throw std::runtime_error("down"); }
        void GameStarted(const std::string&) override { throw 1; }
        void GameFinished(bool, float, const std::string&, const nlohmann::json&) override {}
    };
    analytics::ClearSinks();
    analytics::AddSink(std::make_shared<Throwing>());
    analytics::AddSink(analytics::MakeJsonLinesSink("/proc/forbidden/analytics.jsonl"));
    EXPECT_NO_THROW(analytics::NewProgressionEvent(analytics::ProgressionStatus::Complete, "x"));
    EXPECT_NO_THROW(analytics::ReportGameStarted("y"));
    analytics::ClearSinks();
}
