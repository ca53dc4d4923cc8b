#include "platform/analytics/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace engine::analytics {
namespace {
// The sinks of one engine, kept in its context.
struct Sinks {
    std::vector<std::shared_ptr<Sink>> list;
};

template <class F>
void ForEachSink(Engine& engine, F&& f) {
    const Sinks* found = engine.context().Find<Sinks>();
    if (!found) return;
    auto sinks = found->list;  // a sink may add or clear sinks
    for (auto& s : sinks) {
        try {
            f(*s);
        } catch (const std::exception& e) {
            log::Error(std::string("analytics sink failed: ") + e.what());
        } catch (...) {
            log::Error("analytics sink failed");
        }
    }
}

const char* StatusName(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only by a value outside the three enumerators, such as one cast from an integer.
    return "?";
}

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    // The text takes 20 characters and a terminator, so it fits.
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

class JsonLinesSink : public Sink {
  public:
    explicit JsonLinesSink(std::filesystem::path file) : file_(std::move(file)) {}
    ~JsonLinesSink() override { Close(); }
    JsonLinesSink(const JsonLinesSink&) = delete;
    JsonLinesSink& operator=(const JsonLinesSink&) = delete;

    void Progression(ProgressionStatus s, const std::string& p) override {
        Append(ProgressionJson(s, p));
    }
    void GameStarted(const std::string& t) override { Append(GameStartedJson(t)); }
    void GameFinished(bool c, float score, const std::string& l,
                      const nlohmann::json& props) override {
        Append(GameFinishedJson(c, score, l, props));
    }
    void Prepare() override {
        if (fd_ < 0) (void)Open();  // a failure is the next event's to report
    }

  private:
    // One write(2) of the whole line per event, as soon as it happens: a crash leaves whole
    // lines, at worst a torn last one. The file stays open between events (opening it and
    // making its folder cost more than the write, in the browser most of all); after a
    // failed write it is opened afresh, folder and all, on the next event.
    void Append(nlohmann::ordered_json j) {
        j["time"] = UtcNow();
        const std::string line =
            j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        std::string why = fd_ < 0 ? Open() : std::string();
        if (fd_ >= 0) {
            const ssize_t n = ::write(fd_, line.data(), line.size());
            if (n != static_cast<ssize_t>(line.size())) {
                // A short write sets no errno: the disk is full (or the file size limit hit).
                why = n < 0 ? std::strerror(errno) : "the disk is full";
                // Take the torn part back off, so later events still start on a line of their
                // own (the file is appended to by this sink alone: it ended n bytes earlier).
                struct stat after {};
                if (n > 0 && (::fstat(fd_, &after) != 0 || after.st_size < n ||
                              ::ftruncate(fd_, after.st_size - n) != 0))
                    why += " (a part of a line is left)";
                Close();
            }
        }
        if (!why.empty()) {
            if (!warned_)
                log::Error("analytics events cannot be written to " + file_.string() + ": " + why);
            warned_ = true;
        }
    }
    /// Opens the file for appending, making its folder first; the reason when it cannot.
    std::string Open() {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        return fd_ < 0 ? std::strerror(errno) : std::string();
    }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    std::filesystem::path file_;
    int fd_ = -1;
    bool warned_ = false;
};
}  // namespace

void AddSink(Engine& engine, std::shared_ptr<Sink> sink) {
    if (sink) engine.context().FindOrEmplace<Sinks>().list.push_back(std::move(sink));
}
void PrepareSinks(Engine& engine) {
    ForEachSink(engine, [](Sink& s) { s.Prepare(); });
}
void ClearSinks(Engine& engine) {
    if (Sinks* s = engine.context().Find<Sinks>()) s->list.clear();
}

std::shared_ptr<Sink> MakeJsonLinesSink(const std::filesystem::path& file) {
    return std::make_shared<JsonLinesSink>(file);
}

nlohmann::ordered_json ProgressionJson(ProgressionStatus status, const std::string& progression) {
    // The braces form an object only because every element is a pair starting with a string; any
    // other element would make it an array.
    return {
        {"service", "progression"}, {"status", StatusName(status)}, {"progression", progression}};
}
nlohmann::ordered_json GameStartedJson(const std::string& text) {
    return {{"service", "publisher"}, {"event", "game_started"}, {"text", text}};
}
// A score of 1000.0 is written as 1000 and 12.5 stays a float. The 1e9 bound also keeps infinity
// away from the integer cast, and NaN fails the equality test.
nlohmann::ordered_json GameFinishedJson(bool completed, float score, const std::string& level,
                                        const nlohmann::json& properties) {
    nlohmann::ordered_json j = {
        {"service", "publisher"}, {"event", "game_finished"}, {"completed", completed}};
    // Whole scores are written as integers ("score":1000).
    if (std::floor(score) == score && std::abs(score) < 1e9)
        j["score"] = static_cast<long long>(score);
    else
        j["score"] = score;
    j["level"] = level;
    // Null properties still produce the key, with the value null.
    j["properties"] = properties;
    return j;
}

void NewProgressionEvent(Engine& engine, ProgressionStatus status, const std::string& progression) {
    ForEachSink(engine, [&](Sink& s) { s.Progression(status, progression); });
}
void ReportGameStarted(Engine& engine, const std::string& text) {
    ForEachSink(engine, [&](Sink& s) { s.GameStarted(text); });
}
void ReportGameFinished(Engine& engine, bool completed, float score, const std::string& level,
                        const nlohmann::json& properties) {
    ForEachSink(engine, [&](Sink& s) { s.GameFinished(completed, score, level, properties); });
}

}  // namespace engine::analytics
