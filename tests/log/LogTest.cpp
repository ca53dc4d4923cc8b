/*
 * Checks how log calls reach the registered sinks, and what the file and stderr sinks write. The
 * sink list is shared by the whole process, so the fixture empties it around each test and
 * registers one memory sink, whose entries show what was delivered and in which order. The
 * delivery tests go through the free functions such as Info and RemoveSink. The file and stderr
 * tests call Write on a sink of their own, so nothing they write passes through the shared list.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/log/Log.h"

namespace engine::log {
namespace {

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearSinks();
        AddSink(memory);
    }
    void TearDown() override { ClearSinks(); }

    // The fixture holds its own reference, so the entries can still be read after the sink is
    // removed from the list.
    std::shared_ptr<MemorySink> memory = std::make_shared<MemorySink>();
};

// Binary mode keeps line ends as they are, so the comparison is byte for byte. A file that cannot
// be opened reads as empty text.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The process id keeps test processes running side by side out of each other's folders, and the
// removal clears what an earlier process with the same id left behind.
std::filesystem::path FreshDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST_F(LogTest, MemorySinkKeepsLevelAndTextInOrder) {
    Info("first");
    Warning("second");
    Error("third");
    Write(Level::Info, "");
    ASSERT_EQ(memory->entries.size(), 4u);
    EXPECT_EQ(memory->entries[0].level, Level::Info);
    EXPECT_EQ(memory->entries[1].level, Level::Warning);
    EXPECT_EQ(memory->entries[2].level, Level::Error);
    EXPECT_EQ(memory->Lines(), (std::vector<std::string>{"first", "second", "third", ""}));
}

TEST_F(LogTest, ThrowingSinkDoesNotStopLaterSinksOrTheCaller) {
    struct Throwing : Sink {
        void Write(Level, std::string_view) override { throw std::runtime_error("boom"); }
    };
    // SetUp has already registered the memory sink. The list is rebuilt to put the throwing sink
    // first; otherwise the line would be delivered before the exception and prove nothing.
    ClearSinks();
    AddSink(std::make_shared<Throwing>());
    AddSink(memory);
    EXPECT_NO_THROW(Error("still logged"));
    EXPECT_EQ(memory->Lines(), std::vector<std::string>{"still logged"});
}

TEST_F(LogTest, RemovedSinkGetsNothingAndAddingTwiceDeliversOnce) {
    // The second registration of this sink, after the one in SetUp. A single RemoveSink must then
    // be enough to silence it.
    AddSink(memory);
    Info("once");
    RemoveSink(memory);
    Info("gone");
    EXPECT_EQ(memory->Lines(), std::vector<std::string>{"once"});
}

TEST_F(LogTest, SinkMayRemoveItselfWhileWriting) {
    struct SelfRemoving : Sink {
        // A plain pointer to the test's shared_ptr: RemoveSink needs the shared_ptr, and a sink
        // holding one to itself would never be freed.
        std::shared_ptr<Sink>* self = nullptr;
        int calls = 0;
        void Write(Level, std::string_view) override {
            ++calls;
            RemoveSink(*self);
        }
    };
    auto sink = std::make_shared<SelfRemoving>();
    std::shared_ptr<Sink> asSink = sink;
    sink->self = &asSink;
    AddSink(asSink);
    Info("a");
    Info("b");
    // The first line removes the sink in the middle of delivery, so the second no longer reaches
    // it, while the memory sink gets both.
    EXPECT_EQ(sink->calls, 1);
    EXPECT_EQ(memory->Lines(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(LogTest, FileSinkAppendsOnePrefixedLinePerCall) {
    const auto dir = FreshDir("droplets-log-file");
    // Only the outer folder exists, so the sink has to create "sub" itself.
    const auto file = dir / "sub" / "droplets.log";
    {
        auto sink = MakeFileSink(file);
        sink->Write(Level::Info, "started");
        // The line break inside the text comes out as a space, which keeps one call on one line.
        sink->Write(Level::Error, "two\nlines");
    }
    MakeFileSink(file)->Write(Level::Warning, "again");  // a second run appends
    EXPECT_EQ(ReadAll(file), "I started\nE two lines\nW again\n");
    std::filesystem::remove_all(dir);
}

TEST_F(LogTest, FileSinkThatCannotOpenSaysSoOnceAndTheRunGoesOn) {
    const auto dir = FreshDir("droplets-log-bad");
    ::testing::internal::CaptureStderr();
    auto sink = MakeFileSink(dir);  // a folder cannot be opened as a file
    sink->Write(Level::Error, "dropped");
    sink->Write(Level::Error, "dropped too");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot open log file"), std::string::npos) << err;
    // One line break for two dropped writes: the failure is reported once, not per call. The
    // capture starts before the sink is made, so it counts whether the report comes on opening or
    // on writing.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    std::filesystem::remove_all(dir);
}

TEST_F(LogTest, StderrSinkDropsLinesBelowItsMinimum) {
    auto sink = MakeStderrSink(Level::Warning);
    ::testing::internal::CaptureStderr();
    sink->Write(Level::Info, "quiet");
    sink->Write(Level::Warning, "careful");
    sink->Write(Level::Error, "broken");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "W careful\nE broken\n");
}

}  // namespace
}  // namespace engine::log
