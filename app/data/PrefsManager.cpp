/*
 * Keeps the user record in one file in the engine's data folder. Saving turns the record into JSON
 * text, encodes it and writes it atomically; loading undoes those steps in reverse. No record is
 * held here, so each call works on the file as it is then.
 */
#include "app/data/PrefsManager.h"

#include <system_error>

#include "app/data/LogManager.h"
#include "app/data/SaveFileFormat.h"
#include "app/data/UserJson.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDir.h"

namespace Telvo::Utils {

using LogSystem::LogManager;

// The engine must not be null: it is dereferenced here to fix the path.
PrefsManager::PrefsManager(engine::Engine* engine)
    : UserDataPath(engine::storage::DataDir(*engine) / FileName), engine_(engine) {}

bool PrefsManager::CheckUserData() const {
    // With an error code the lookup does not throw; a failed one counts as no file.
    std::error_code ec;
    return std::filesystem::exists(UserDataPath, ec);
}

void PrefsManager::SaveUserData(const Dto::User& user) {
    LogManager::Log(this, "Save user data to local storage");
    const std::string text = Dto::ToJsonText(user);
    LogManager::Log(this, "Save User Data => " + text);
    std::string error;
    // FirstWriteFailure is asked only after a failed write, and its answer decides whether the
    // error is logged.
    if (!engine::storage::WriteFileAtomic(UserDataPath, EncodeSaveFile(text), &error) &&
        engine::storage::FirstWriteFailure(UserDataPath))
        LogManager::LogError(
            this, "Cannot save user data (" + error + "); the record stays in memory only");
}

std::optional<Dto::User> PrefsManager::LoadUserData() {
    LogManager::Log(this, "Load user data from storage");
    if (!CheckUserData()) return std::nullopt;
    const std::optional<std::string> bytes = engine::storage::ReadFile(UserDataPath);
    // A file that exists but cannot be read throws, so it is not mistaken for a missing record,
    // which gives nullopt.
    if (!bytes) throw SaveFileError("save file: cannot read " + UserDataPath.string());
    return Dto::UserFromJsonText(DecodeSaveFile(*bytes));
}

void PrefsManager::DeleteUserData() {
    LogManager::Log(this, "Delete user prefs");
    if (!CheckUserData()) return;  // nothing to do, also in a folder that cannot be written
    std::error_code ec;
    std::filesystem::remove(UserDataPath, ec);
    if (ec)
        LogManager::LogError(this, "Cannot delete " + UserDataPath.string() + ": " + ec.message());
}

bool PrefsManager::MoveDamagedUserData(std::string* error) {
    return engine::storage::MoveFileAside(UserDataPath, error);
}

}  // namespace Telvo::Utils
