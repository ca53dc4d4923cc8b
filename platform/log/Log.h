#pragma once
// Engine log: one line per call, fanned out to sinks. With no set-up the log goes to a
// stderr sink at Info level; ClearSinks() removes it. The sink list is locked, the sinks
// are called outside the lock (so a sink may log or remove itself), and a sink that
// throws never stops the caller. The stderr and file sinks lock themselves; MemorySink
// is for tests on one thread.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Info, Warning, Error };

/// A destination for log lines. Write gets the message text only, without prefix.
class Sink {
  public:
    virtual ~Sink() = default;
    /// Receives one line; may throw (the log swallows it).
    virtual void Write(Level level, std::string_view line) = 0;
};

// Writing

/// Sends one line at `level` to every sink, in the order they were added.
void Write(Level level, std::string_view line);
/// Write(Level::Info, line).
void Info(std::string_view line);
/// Write(Level::Warning, line).
void Warning(std::string_view line);
/// Write(Level::Error, line).
void Error(std::string_view line);
/// The last line written at Error level (empty before the first), so that a caller about
/// to report a failure can tell whether it was reported already.
std::string LastError();

// Sinks

/// Adds a sink; adding one that is already there does nothing.
void AddSink(std::shared_ptr<Sink> sink);
/// Removes a sink; unknown sinks are ignored.
void RemoveSink(const std::shared_ptr<Sink>& sink);
/// Removes every sink, the default stderr sink included.
void ClearSinks();

/// "I ", "W " or "E ": the prefix the text sinks put before a line.
std::string_view LevelPrefix(Level level);

/// A sink writing "<prefix><line>\n" to stderr for lines at `minimum` or above.
[[nodiscard]] std::shared_ptr<Sink> MakeStderrSink(Level minimum = Level::Info);

/// A sink appending "<prefix><line>\n" to `file`, flushed per line; the parent folder is
/// created. A file that cannot be opened gives one stderr line; the sink then drops lines.
[[nodiscard]] std::shared_ptr<Sink> MakeFileSink(const std::filesystem::path& file);

/// Keeps every line with its level, as given; tests read `entries`.
class MemorySink : public Sink {
  public:
    struct Entry {
        Level level;
        std::string line;
    };
    void Write(Level level, std::string_view line) override;
    /// The lines alone, in order.
    std::vector<std::string> Lines() const;
    std::vector<Entry> entries;
};

}  // namespace engine::log
