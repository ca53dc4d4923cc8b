/*
 * Checks which haptic pulses and patterns reach the motor backend, and what analytics events
 * become in their sinks. The haptics tests send requests through an engine whose clock is a plain
 * number they move by hand, then read what a recording backend received, so no test waits in real
 * time. The analytics tests add sinks to an engine, report events and read back either a JSON
 * lines file or a list in memory. They also make sinks fail, through a file size limit, an
 * impossible path and thrown exceptions, to show that later events and later sinks still get
 * through.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/analytics/Analytics.h"
#include "platform/core/Engine.h"
#include "platform/haptics/Haptics.h"

using namespace engine;

// The backend is set without an engine, so it outlives any one of them; the destructor takes it
// off again to keep one test's recorder out of the next. rec and now have their initial values
// before the constructor body runs, so the backend and the clock are usable as soon as they are
// handed over.
class HapticsTest : public ::testing::Test {
  protected:
    Engine engine;  // the switch, clock and spacing are its state
    HapticsTest() {
        haptics::SetBackend(rec);
        haptics::SetHapticsActive(engine, true);
        haptics::SetClock(engine, [this] { return now; });
    }
    ~HapticsTest() override { haptics::SetBackend(nullptr); }
    std::shared_ptr<haptics::RecordingBackend> rec = std::make_shared<haptics::RecordingBackend>();
    double now = 10;
};

TEST_F(HapticsTest, PulsesAreDroppedWhileOff) {
    haptics::Play(engine, haptics::Pulse::SoftImpact);
    // One second is past both the motor's spacing and the repeat spacing, so only the switch can
    // explain the drop. SoftImpact plays at 10, the first Success at 11 is dropped, and the second
    // at 11 plays.
    now += 1;
    haptics::SetHapticsActive(engine, false);
    haptics::Play(engine, haptics::Pulse::Success);
    haptics::SetHapticsActive(engine, true);
    haptics::Play(engine, haptics::Pulse::Success);
    EXPECT_EQ(rec->played,
              (std::vector<haptics::Pulse>{haptics::Pulse::SoftImpact, haptics::Pulse::Success}));
}

TEST_F(HapticsTest, PulsesCloserThanTheSpacingAreDropped) {
    using haptics::Pulse;
    // A second pulse asked for some seconds after a first Success, and whether it plays:
    // any pulse waits out the motor's spacing, the same pulse the repeat spacing.
    struct Case {
        Pulse second;
        double after;
        bool plays;
    };
    // The pairs close in on both limits. Another pulse is refused at 0.099 s and plays at 0.11 s;
    // the same pulse is still refused at 0.11 s and 0.499 s, and plays at exactly 0.5 s. The last
    // case puts the clock at 7 after a pulse at 10, and a negative gap must not block.
    for (const Case c : {Case{Pulse::SoftImpact, 0.0, false}, Case{Pulse::SoftImpact, 0.099, false},
                         Case{Pulse::SoftImpact, 0.11, true}, Case{Pulse::Success, 0.11, false},
                         Case{Pulse::Success, 0.499, false}, Case{Pulse::Success, 0.5, true},
                         Case{Pulse::Success, -3.0, true}}) {
        SCOPED_TRACE(testing::Message() << haptics::PulseName(c.second) << " after " << c.after);
        rec->played.clear();
        now = 10;
        // Every case starts at 10 again, where the case before also played its Success. The counts
        // below therefore rely on setting the backend to forget the last pulse; otherwise this
        // first Success would itself be dropped.
        haptics::SetBackend(rec);
        haptics::Play(engine, Pulse::Success);
        now += c.after;  // back in time: a new engine's clock starts again
        haptics::Play(engine, c.second);
        // The first Success is in the count too, so 2 means the second pulse played and 1 means it
        // was dropped.
        EXPECT_EQ(rec->played.size(), c.plays ? 2u : 1u);
    }
}

TEST_F(HapticsTest, AStreamOfCollisionsPlaysAtMostTwoPulsesInAnySecond) {
    // A pulse asked for every frame for ten seconds of 60 frames a second.
    std::vector<double> at;
    for (int frame = 0; frame < 600; ++frame, now += 1.0 / 60) {
        // A dropped pulse is seen only as a list that didn't grow, so the size before the call
        // tells whether this frame's pulse played.
        const std::size_t before = rec->played.size();
        haptics::Play(engine, haptics::Pulse::Success);
        if (rec->played.size() > before) at.push_back(now);
    }
    // Guards against passing by playing too little. At one pulse every 30 frames, 600 frames give
    // 20; if rounding pushes each to the 31st frame, the last is at frame 589 and there are still
    // 20.
    EXPECT_GE(at.size(), 19u);
    // Pulses i - 2 and i are two repeat gaps of 0.5 s apart, so at least 1 s. The small tolerance
    // absorbs the rounding from adding 1/60 over and over.
    for (std::size_t i = 2; i < at.size(); ++i)
        EXPECT_GE(at[i] - at[i - 2], 1.0 - 1e-9) << "three pulses within a second at " << at[i];
}

TEST_F(HapticsTest, APatternAlwaysPlaysAndIsFeltAlone) {
    haptics::Play(engine, haptics::Pulse::Success);
    haptics::Play(engine, haptics::Pattern::Break);  // right on a pulse: still plays
    EXPECT_EQ(rec->patterns, std::vector<haptics::Pattern>{haptics::Pattern::Break});
    now += 0.3;  // past the motor's spacing, within the pattern's hold
    haptics::Play(engine, haptics::Pulse::SoftImpact);
    EXPECT_EQ(rec->played.size(), 1u);
    // Now 0.6 s after the pattern, the same pulse that was refused at 0.3 s plays.
    now += 0.3;
    haptics::Play(engine, haptics::Pulse::SoftImpact);
    EXPECT_EQ(rec->played.size(), 2u);
    // A pattern gets past the spacing but not past the switch.
    haptics::SetHapticsActive(engine, false);
    haptics::Play(engine, haptics::Pattern::Win);
    EXPECT_EQ(rec->patterns.size(), 1u) << "a pattern played while haptics were off";
}

TEST_F(HapticsTest, ADroppedPulseDoesNotDelayTheNext) {
    haptics::SetHapticsActive(engine, false);
    haptics::Play(engine, haptics::Pulse::Success);  // off: dropped, not counted as played
    haptics::SetHapticsActive(engine, true);
    // 0.01 s is far inside both spacings, so the pulse below plays only if the dropped one left no
    // time behind.
    now += 0.01;
    haptics::Play(engine, haptics::Pulse::Success);
    EXPECT_EQ(rec->played.size(), 1u);
}

TEST(Analytics, JsonLinesMatchTheEventForms) {
    // The process id keeps test processes running side by side out of each other's files.
    const auto file = std::filesystem::temp_directory_path() /
                      ("droplets-analytics-" + std::to_string(::getpid())) / "analytics.jsonl";
    Engine engine;  // the sinks are its state
    analytics::AddSink(engine, analytics::MakeJsonLinesSink(file));
    analytics::NewProgressionEvent(engine, analytics::ProgressionStatus::Start, "Lvl 7 is started");
    analytics::ReportGameStarted(engine, "Level: 7 started");
    analytics::ReportGameFinished(engine, true, 1000, "7");
    analytics::ClearSinks(engine);
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        // The ordered parser keeps keys as they were written, so comparing the dumped text also
        // checks field order. The time differs on every run, so it is checked for presence and
        // then removed.
        auto j = nlohmann::ordered_json::parse(l);
        EXPECT_TRUE(j.contains("time"));
        j.erase("time");
        lines.push_back(j.dump());
    }
    // The score has to be written as 1000: this library would dump a floating-point value as
    // 1000.0. Properties that weren't passed appear as null instead of being left out.
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            R"({"service":"progression","status":"Start","progression":"Lvl 7 is started"})",
            R"({"service":"publisher","event":"game_started","text":"Level: 7 started"})",
            R"({"service":"publisher","event":"game_finished","completed":true,"score":1000,"level":"7","properties":null})"}));
    std::filesystem::remove_all(file.parent_path());
}

// The sink keeps its file open between events: a write that fails part way (here a file
// size limit, as a full disk does) is taken back off, and the events after it still land,
// each on a line of its own.
TEST(Analytics, AWriteFailingPartWayLeavesWholeLinesAndTheNextEventsLand) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("droplets-analytics-torn-" + std::to_string(::getpid()));
    const auto file = dir / "nested" / "analytics.jsonl";
    std::filesystem::remove_all(dir);
    // Reads the file afresh at each call while the sink is still attached. A torn line would make
    // the parser throw and fail the test, and a line without the key shows up as "?".
    auto lines = [&file] {
        std::ifstream in(file);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);)
            out.push_back(nlohmann::json::parse(l).value("progression", "?"));
        return out;
    };
    Engine engine;
    analytics::AddSink(engine, analytics::MakeJsonLinesSink(file));
    analytics::NewProgressionEvent(engine, analytics::ProgressionStatus::Start, "first");
    ASSERT_EQ(lines(), (std::vector<std::string>{"first"})) << "the folder was not made";

    const auto size = std::filesystem::file_size(file);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Must come before the limit is lowered, because by default this signal ends the process on a
    // write past the limit. Ignored, the write returns an error that the sink can handle.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
    // Room for 10 more bytes, fewer than one event line needs, so the write stops part way. Only
    // the soft limit is lowered; keeping the hard one lets the test raise it again without
    // privileges.
    const rlimit limited{size + 10, old.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    analytics::NewProgressionEvent(engine, analytics::ProgressionStatus::Start, "torn");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(std::filesystem::file_size(file), size) << "the torn part was left";

    // The failed event is lost, not retried: "torn" is missing from the list below, while both
    // events after it are there.
    analytics::NewProgressionEvent(engine, analytics::ProgressionStatus::Complete, "after");
    analytics::NewProgressionEvent(engine, analytics::ProgressionStatus::Complete, "again");
    EXPECT_EQ(lines(), (std::vector<std::string>{"first", "after", "again"}))
        << "each line is written as its event happens";
    analytics::ClearSinks(engine);
    std::filesystem::remove_all(dir);
}

TEST(Analytics, ReadyingTheSinksOpensTheFileAheadAndSendsNothing) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("droplets-analytics-ready-" + std::to_string(::getpid()));
    const auto file = dir / "analytics.jsonl";
    std::filesystem::remove_all(dir);
    Engine engine;
    analytics::AddSink(engine, analytics::MakeJsonLinesSink(file));
    analytics::PrepareSinks(engine);
    ASSERT_TRUE(std::filesystem::exists(file)) << "the folder and file were not made ahead";
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    analytics::PrepareSinks(engine);  // again: nothing changes
    analytics::ReportGameStarted(engine, "Level: 1 started");
    std::ifstream in(file);
    std::string line, more;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(nlohmann::json::parse(line).value("text", ""), "Level: 1 started");
    // A single line in the file shows that readying the sinks twice wrote nothing of its own, not
    // even a blank line.
    EXPECT_FALSE(std::getline(in, more));
    analytics::ClearSinks(engine);
    std::filesystem::remove_all(dir);
}

TEST(Analytics, AFailingSinkNeverStopsTheGameNorTheSinksAfterIt) {
    struct Throwing : analytics::Sink {
        void Progression(analytics::ProgressionStatus, const std::string&) override {
            throw std::runtime_error("down");
        }
        // Throws an int, so catching only std::exception would not be enough to protect the
        // caller.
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
    // The test keeps its own shared pointer, so the recorded events can still be read after the
    // sinks are cleared.
    auto after = std::make_shared<Recording>();
    Engine engine;
    // Order matters here: both failing sinks are added ahead of the recorder, so "progression x"
    // reaches it only if a throw and an unwritable file are each contained. Folders can't be
    // created under /proc, even by root.
    analytics::AddSink(engine, std::make_shared<Throwing>());
    analytics::AddSink(engine, analytics::MakeJsonLinesSink("/proc/forbidden/analytics.jsonl"));
    analytics::AddSink(engine, after);
    EXPECT_NO_THROW(
        analytics::NewProgressionEvent(engine, analytics::ProgressionStatus::Complete, "x"));
    EXPECT_NO_THROW(analytics::ReportGameStarted(engine, "y"));
    EXPECT_NO_THROW(analytics::ReportGameFinished(engine, true, 1, "z"));
    analytics::ClearSinks(engine);
    EXPECT_EQ(after->events,
              (std::vector<std::string>{"progression x", "started y", "finished z"}));
}
