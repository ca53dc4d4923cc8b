#pragma once
// The two outside analytics services behind one interface: progression events (status
// Start/Complete/Fail with a name) and the publisher's game-started / game-finished reports.
// Events go to every sink; the default sink appends one JSON object a line to
// analytics.jsonl in the data dir. A failing sink never stops the game.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Fwd.h"

namespace engine::analytics {

enum class ProgressionStatus { Start, Complete, Fail };

class Sink {
  public:
    virtual ~Sink() = default;
    virtual void Progression(ProgressionStatus status, const std::string& progression) = 0;
    virtual void GameStarted(const std::string& text) = 0;
    /// `properties` null when there are none.
    virtual void GameFinished(bool completed, float score, const std::string& level,
                              const nlohmann::json& properties) = 0;
    /// Gets ready for events ahead of them (opens what it writes to); sends nothing.
    virtual void Prepare() {}
};

/// Adds a sink to the engine; its events go to every sink it has, none without one.
void AddSink(Engine& engine, std::shared_ptr<Sink> sink);
/// Readies every sink for the events to come (a start-up wait calls it, so the first
/// event costs no more than the others); a failing sink is left for its events to report.
void PrepareSinks(Engine& engine);
/// Drops the engine's sinks (they also go with the engine).
void ClearSinks(Engine& engine);
/// Sink appending JSON lines to `file` (one write per event; "time" in UTC added).
[[nodiscard]] std::shared_ptr<Sink> MakeJsonLinesSink(const std::filesystem::path& file);

/// Progression service: status and progression name ("Lvl 7 is started").
void NewProgressionEvent(Engine& engine, ProgressionStatus status, const std::string& progression);
/// Publisher: the game started ("Level: 7 started").
void ReportGameStarted(Engine& engine, const std::string& text);
/// Publisher: the game finished.
void ReportGameFinished(Engine& engine, bool completed, float score, const std::string& level,
                        const nlohmann::json& properties = nullptr);

/// The JSON object of one event, as the default sink writes it (without "time").
nlohmann::ordered_json ProgressionJson(ProgressionStatus status, const std::string& progression);
nlohmann::ordered_json GameStartedJson(const std::string& text);
nlohmann::ordered_json GameFinishedJson(bool completed, float score, const std::string& level,
                                        const nlohmann::json& properties);

}  // namespace engine::analytics
