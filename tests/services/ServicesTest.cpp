/*
 * Drives the haptics and analytics services and checks what comes out the far end: pulses in a
 * recording backend, events in a JSON lines file or a recording sink. Both services keep their
 * state in the Engine, so each test has one alive before it sets a backend or adds a sink. The
 * haptics tests share a fixture whose clock is a plain number they move by hand, which makes the
 * spacing between pulses exact without sleeping. The analytics tests add sinks, report one event
 * of each kind and clear the sinks before they compare.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>

#include "platform/analytics/Analytics.h"
#include "platform/core/Engine.h"
#include "platform/haptics/Haptics.h"

using namespace engine;

class HapticsTest : public ::testing::Test {
  protected:
    Engine engine;  // the switch, clock and spacing are its state
    HapticsTest() {
        haptics::SetBackend(rec);
        haptics::SetHapticsActive(true);
        // Reads the field anew on each call, so a test moves time just by changing now.
        haptics::SetClock([this] { return now; });
    }
    ~HapticsTest() override { haptics::SetBackend(nullptr); }
    std::shared_ptr<haptics::RecordingBackend> rec = std::make_shared<haptics::RecordingBackend>();
    double now = 10;
};

TEST_F(HapticsTest, PulsesAreDroppedWhileOff) {
    // The first pulse plays at 10. Moving on to 11 puts the later ones outside the spacing, so
    // only the switch can drop the middle one.
    haptics::Play(haptics::Pulse::SoftImpact);
    now += 1;
    haptics::SetHapticsActive(false);
    haptics::Play(haptics::Pulse::Success);
    haptics::SetHapticsActive(true);
    haptics::Play(haptics::Pulse::Success);
    EXPECT_EQ(rec->played,
              (std::vector<haptics::Pulse>{haptics::Pulse::SoftImpact, haptics::Pulse::Success}));
}

TEST_F(HapticsTest, PulsesCloserThanTheSpacingAreDropped) {
    // Seconds after the first pulse at which another is asked for, and whether it plays.
    struct Case {
        double after;
        bool plays;
    };
    // The limit lies between 0.099 and 0.11. Exactly 0.1 would be a poor case, since 10 + 0.1 - 10
    // in doubles comes out just under 0.1.
    for (const Case c : {Case{0.0, false}, Case{0.05, false}, Case{0.099, false}, Case{0.11, true},
                         Case{0.5, true}, Case{-3.0, true}}) {
        SCOPED_TRACE(c.after);
        rec->played.clear();
        now = 10;
        // Setting the backend again makes haptics forget the previous case's pulse. Without that,
        // the first pulse here, also at time 10, would be dropped as too close and the 0.05 case
        // would record none instead of one.
        haptics::SetBackend(rec);
        haptics::Play(haptics::Pulse::Success);
        now += c.after;  // back in time: a new engine's clock starts again
        haptics::Play(haptics::Pulse::SoftImpact);
        EXPECT_EQ(rec->played.size(), c.plays ? 2u : 1u);
    }
}

TEST_F(HapticsTest, AStreamOfCollisionsPlaysAtMostOnePulseATenthOfASecond) {
    // A pulse asked for every frame for two seconds of 60 frames a second.
    for (int frame = 0; frame < 120; ++frame, now += 1.0 / 60)
        haptics::Play(haptics::Pulse::Success);
    // A tenth of a second is six frames, so at best pulses fall on frames 0, 6 and so on to 114,
    // which makes 20. Where rounding in the summed clock leaves the sixth frame just short, the
    // gap is seven frames and 18 fit.
    EXPECT_GE(rec->played.size(), 17u);
    EXPECT_LE(rec->played.size(), 20u);
}

TEST_F(HapticsTest, ADroppedPulseDoesNotDelayTheNext) {
    haptics::SetHapticsActive(false);
    haptics::Play(haptics::Pulse::Success);  // off: dropped, not counted as played
    haptics::SetHapticsActive(true);
    // Well inside the spacing: if the dropped pulse had counted as played, this one would be
    // dropped too and the record would be empty.
    now += 0.01;
    haptics::Play(haptics::Pulse::Success);
    EXPECT_EQ(rec->played.size(), 1u);
}

TEST(Analytics, JsonLinesMatchTheEventForms) {
    // The process id keeps runs at the same time apart. The folder is not created here, so the
    // sink has to make it.
    const auto file = std::filesystem::temp_directory_path() /
                      ("droplets-analytics-" + std::to_string(::getpid())) / "analytics.jsonl";
    Engine engine;  // the sinks are its state
    analytics::AddSink(analytics::MakeJsonLinesSink(file));
    analytics::NewProgressionEvent(analytics::ProgressionStatus::Start, "Lvl 7 is started");
    analytics::ReportGameStarted("Level: 7 started");
    analytics::ReportGameFinished(true, 1000, "7");
    // Lets go of the sink before the file is read, so the result does not hang on when the sink
    // flushes.
    analytics::ClearSinks();
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        // The ordered type keeps the keys as they stand in the file, so the comparison below
        // checks their order too; plain json would sort them.
        auto j = nlohmann::ordered_json::parse(l);
        EXPECT_TRUE(j.contains("time"));
        // The time differs from run to run, so it is checked for presence and then removed.
        j.erase("time");
        lines.push_back(j.dump());
    }
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            R"({"service":"progression","status":"Start","progression":"Lvl 7 is started"})",
            R"({"service":"publisher","event":"game_started","text":"Level: 7 started"})",
            R"({"service":"publisher","event":"game_finished","completed":true,"score":1000,"level":"7","properties":null})"}));
    std::filesystem::remove_all(file.parent_path());
}

TEST(Analytics, AFailingSinkNeverStopsTheGameNorTheSinksAfterIt) {
    struct Throwing : analytics::Sink {
        void Progression(analytics::ProgressionStatus, const std::string&) override {
            throw std::runtime_error("down");
        }
        // An int is not a std::exception, so a handler for that type alone would let this one
        // through.
        void GameStarted(const std::string&) override { throw 1; }
        void GameFinished(bool, float, const std::string&, const nlohmann::json&) override {
            throw std::runtime_error("down");
        }
    };
    struct Recording : analytics::Sink {
        std::vector<std::string> events;
        void Progression(analytics::ProgressionStatus, const std::string& p) override {
            events.push_back("progression " + p);
        }
        void GameStarted(const std::string& t) override { events.push_back("started " + t); }
        void GameFinished(bool, float, const std::string& l, const nlohmann::json&) override {
            events.push_back("finished " + l);
        }
    };
    auto after = std::make_shared<Recording>();
    Engine engine;
    analytics::AddSink(std::make_shared<Throwing>());
    // No folder can be made under /proc, so this is a real sink that fails at its file, beside the
    // one that throws on purpose.
    analytics::AddSink(analytics::MakeJsonLinesSink("/proc/forbidden/analytics.jsonl"));
    // Added last, so each event has to get past both failing sinks to be recorded here.
    analytics::AddSink(after);
    EXPECT_NO_THROW(analytics::NewProgressionEvent(analytics::ProgressionStatus::Complete, "x"));
    EXPECT_NO_THROW(analytics::ReportGameStarted("y"));
    EXPECT_NO_THROW(analytics::ReportGameFinished(true, 1, "z"));
    analytics::ClearSinks();
    EXPECT_EQ(after->events,
              (std::vector<std::string>{"progression x", "started y", "finished z"}));
}
