#include "app/data/GameDataManager.h"

#include <cstdint>
#include <string>

#include "app/RunStats.h"
#include "app/data/UserDataManager.h"
#include "app/startup/GameManager.h"
#include "platform/analytics/Analytics.h"

namespace Game::Managers {
namespace {
constexpr float kWinScore = 1000.0f;  // the same for every win, whatever happened
constexpr std::string_view kCompletedFormat = "Lvl {0} is completed";

// The format with {0} replaced by the level in decimal.
std::string FormatLevel(std::string_view format, std::int32_t level) {
    std::string text(format);
    const std::size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(level));
    return text;
}
}  // namespace

void GameDataManager::SaveProgress(bool isWin) {
    if (!isWin) return;
    Dto::UserProgress& progress = *UserDataManager->UserData.Progress;
    const std::int32_t level = progress.Level;
    // Both reports carry the level just completed; the record gets the next one.
    engine::analytics::ReportGameFinished(engine(), true, kWinScore, std::to_string(level),
                                          nullptr);
    engine::analytics::NewProgressionEvent(engine(), engine::analytics::ProgressionStatus::Complete,
                                           FormatLevel(kCompletedFormat, level));
    progress.Level = static_cast<std::int32_t>(static_cast<std::uint32_t>(level) + 1u);
    UserDataManager->Save();
    ++droplets::RunStats::Of(engine()).wins;
}

}  // namespace Game::Managers
