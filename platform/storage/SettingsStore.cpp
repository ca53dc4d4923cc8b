/*
 * Holds integer settings in a map backed by one JSON file. Loading takes the file as a whole or
 * not at all: a single unsuitable value sends it down the damage path and leaves the map empty.
 * Changes go to the map first and then through Persist, which rewrites the entire file. The
 * engine's own store is created by the first Settings call and lives until the folder changes or
 * ReloadSettings drops it, so references to it must not be kept across either.
 */
#include "platform/storage/SettingsStore.h"

#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/StorageState.h"

namespace engine::storage {
namespace {

using Values = std::map<std::string, int, std::less<>>;

bool FitsInt(const nlohmann::json& v) {
    constexpr long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Unsigned values are compared as unsigned first, since reading a huge one as long long would
    // wrap: 18446744073709551615 would become -1 and pass the range check below.
    if (v.is_number_unsigned())
        return v.get<unsigned long long>() <= static_cast<unsigned long long>(hi);
    if (v.is_number_integer()) return v.get<long long>() >= lo && v.get<long long>() <= hi;
    return false;  // floats, strings, booleans, null, nested values
}

// Parses the file's text; a reason in `damage` when it is not an object of 32-bit ints.
std::optional<Values> ParseValues(const std::string& text, std::string& damage) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);  // also rejects ill-formed UTF-8
    } catch (const nlohmann::json::exception& e) {
        damage = e.what();
        return std::nullopt;
    }
    if (!doc.is_object()) {
        damage = "not a JSON object";
        return std::nullopt;
    }
    Values values;
    for (const auto& [key, value] : doc.items()) {
        if (!FitsInt(value)) {
            damage = "value of \"" + key + "\" is not a 32-bit integer";
            return std::nullopt;
        }
        values.emplace(key, value.get<int>());
    }
    return values;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) {
    Load(std::move(file));
}

void SettingsStore::Load(std::filesystem::path file) {
    file_ = std::move(file);
    values_.clear();
    recovered_ = false;

    const std::optional<std::string> text = ReadFile(file_);
    if (!text) return;  // no file yet: a fresh installation
    std::string damage;
    if (std::optional<Values> values = ParseValues(*text, damage)) {
        values_ = std::move(*values);
        return;
    }
    // file_ keeps the original path, so the next change writes a fresh file there, whether or not
    // the move succeeds.
    recovered_ = true;
    std::string moveError;
    const bool moved = MoveFileAside(file_, &moveError);
    log::Error("settings store " + file_.string() + " is damaged (" + damage + "); " +
               (moved ? "moved to " + DamagedPath(file_).string() : moveError) +
               "; starting empty");
}

int SettingsStore::GetInt(std::string_view key, int def) const {
    const auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    const auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
    // Runs even when the value is unchanged, so each call costs a file write.
    Persist();
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Persist();
}

void SettingsStore::DeleteAll() {
    values_.clear();
    Persist();
}

void SettingsStore::Persist() const {
    if (file_.empty()) return;
    // Starting from an object makes an empty map write {}; a default json value would write null,
    // which ParseValues rejects as damage on the next load.
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) doc[key] = value;
    // FirstWriteFailure is asked only after a failed write, through the short-circuit below, so
    // repeated failures log once until a write succeeds.
    std::string error;
    // Keys only come from code, but replace keeps a stray byte from making the file unreadable.
    if (!WriteFileAtomic(file_, doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         &error) &&
        FirstWriteFailure(file_))
        log::Error("settings store: " + error + "; the values stay in memory only");
}

SettingsStore& Settings(Engine& engine) {
    detail::StorageState& s = detail::State(engine);
    if (!s.settings) s.settings = std::make_unique<SettingsStore>(s.dataDir / "settings.json");
    return *s.settings;
}

void ReloadSettings(Engine& engine) {
    // Looks the state up without creating it; with no state there is no store to drop.
    if (detail::StorageState* s = detail::FindState(engine)) s->settings.reset();
}

}  // namespace engine::storage
