// The stderr and file sinks: "<level prefix><line>\n", one physical line per call.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/log/Log.h"

namespace engine::log {
namespace {

// Line breaks inside a message would split one call into several lines of the file.
std::string OneLine(Level level, std::string_view line) {
    std::string out(LevelPrefix(level));
    out.reserve(out.size() + line.size() + 1);
    // Each break becomes one space, so the length does not change and the reserve above is exact.
    // For example "a\r\nb" comes out as "a", two spaces and "b".
    for (char c : line) out.push_back(c == '\n' || c == '\r' ? ' ' : c);
    out.push_back('\n');
    return out;
}

// A null stream is a valid state: such a sink takes lines and drops them.
class StreamSink : public Sink {
  public:
    StreamSink(std::FILE* stream, Level minimum, bool owned)
        : stream_(stream), minimum_(minimum), owned_(owned) {}
    ~StreamSink() override {
        // The stderr sink passes owned as false, so the process's stream stays open after the sink
        // is gone.
        if (owned_ && stream_) std::fclose(stream_);
    }
    StreamSink(const StreamSink&) = delete;
    StreamSink& operator=(const StreamSink&) = delete;

    void Write(Level level, std::string_view line) override {
        // Relies on the enumerators being declared in rising order: with a minimum of Warning,
        // Info is dropped and Error passes.
        if (!stream_ || level < minimum_) return;
        const std::string text = OneLine(level, line);
        std::lock_guard lock(mutex_);
        // The whole line goes out in one write under the lock, so lines from several threads do
        // not mix within this sink.
        std::fwrite(text.data(), 1, text.size(), stream_);
        std::fflush(stream_);
    }

  private:
    std::mutex mutex_;
    std::FILE* stream_;
    Level minimum_;
    bool owned_;
};

}  // namespace

std::shared_ptr<Sink> MakeStderrSink(Level minimum) {
    return std::make_shared<StreamSink>(stderr, minimum, false);
}

std::shared_ptr<Sink> MakeFileSink(const std::filesystem::path& file) {
    std::error_code ec;
    // A failure here is left in ec unread, since the open below then fails and reports it. A bare
    // file name has no parent and skips this step.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::FILE* stream = std::fopen(file.c_str(), "ab");
    if (!stream) {
        const std::string msg =
            "E log: cannot open log file " + file.string() + ": " + std::strerror(errno) + "\n";
        // Written straight to stderr rather than through the log, so it shows whichever sinks are
        // installed.
        std::fwrite(msg.data(), 1, msg.size(), stderr);
    }
    return std::make_shared<StreamSink>(stream, Level::Info, true);
}

}  // namespace engine::log
