/*
 * Passes each log line to a shared list of sinks and remembers the last error. Write copies the
 * list under the registry's lock, releases the lock and then calls the sinks one by one. Adding,
 * removing and clearing take the same lock, so a change made during a write takes effect from the
 * next write on.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <mutex>

namespace engine::log {
namespace {

// The mutex guards both the sink list and lastError. It is not recursive, so no sink may be called
// while it is held.
struct Registry {
    std::mutex mutex;
    std::vector<std::shared_ptr<Sink>> sinks{MakeStderrSink(Level::Info)};
    std::string lastError;
};

// Built on first use, which lets static initialisers in other source files log before main. The
// language makes that first construction thread-safe.
Registry& Sinks() {
    static Registry registry;
    return registry;
}

}  // namespace

void Write(Level level, std::string_view line) {
    std::vector<std::shared_ptr<Sink>> snapshot;
    try {
        Registry& r = Sinks();
        std::lock_guard lock(r.mutex);
        // The copied shared_ptrs keep each sink alive through the loop below, even if another
        // thread removes it meanwhile. A sink removed that way may still get this line.
        snapshot = r.sinks;
        // Stored before the sinks run, so LastError knows the line even if the list is empty or a
        // sink throws.
        if (level == Level::Error) r.lastError.assign(line);
    } catch (...) {
        return;  // out of memory: dropping a line beats failing the caller
    }
    // Outside the lock so a sink may log or change the sink list.
    for (const auto& sink : snapshot) {
        // One try per sink: a sink that throws does not keep the line from those after it.
        try {
            sink->Write(level, line);
        } catch (...) {
        }
    }
}

std::string LastError() {
    Registry& r = Sinks();
    std::lock_guard lock(r.mutex);
    return r.lastError;
}

void Info(std::string_view line) {
    Write(Level::Info, line);
}
void Warning(std::string_view line) {
    Write(Level::Warning, line);
}
void Error(std::string_view line) {
    Write(Level::Error, line);
}

// Null is turned away here because Write calls every entry without checking it.
void AddSink(std::shared_ptr<Sink> sink) {
    if (!sink) return;
    Registry& r = Sinks();
    std::lock_guard lock(r.mutex);
    if (std::find(r.sinks.begin(), r.sinks.end(), sink) == r.sinks.end())
        r.sinks.push_back(std::move(sink));
}

void RemoveSink(const std::shared_ptr<Sink>& sink) {
    Registry& r = Sinks();
    std::lock_guard lock(r.mutex);
    r.sinks.erase(std::remove(r.sinks.begin(), r.sinks.end(), sink), r.sinks.end());
}

// Only the list is emptied; lastError keeps its text.
void ClearSinks() {
    Registry& r = Sinks();
    std::lock_guard lock(r.mutex);
    r.sinks.clear();
}

std::string_view LevelPrefix(Level level) {
    switch (level) {
        case Level::Info:
            return "I ";
        case Level::Warning:
            return "W ";
        case Level::Error:
            return "E ";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "? ";
}

void MemorySink::Write(Level level, std::string_view line) {
    // The text is copied because the view may not outlive the call.
    entries.push_back({level, std::string(line)});
}

std::vector<std::string> MemorySink::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    for (const auto& e : entries) lines.push_back(e.line);
    return lines;
}

}  // namespace engine::log
