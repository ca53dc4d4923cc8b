/*
 * Brings the player's record into memory and writes it back after every change. The constructor
 * settles the two settings flags and may delete the save file, then Init either loads the file and
 * fills its gaps or builds a new player's record. The setters edit UserData and pass the whole
 * record to Save, so they rely on Init having left its three parts present.
 */
#include "app/data/UserDataManager.h"

#include <string>
#include <utility>

#include "app/data/LogManager.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/SettingsStore.h"

namespace Game::Managers {
namespace {

constexpr const char* kUserContentKey = "UserContent";
constexpr const char* kNewUiKey = "NewUI";

// Signed sums wrap modulo 2^32; unsigned arithmetic keeps that well defined.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
    // Example: 2147483647 + 1 gives -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t WrappingSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// A stored record may lack parts (the writer stores an absent one as null); the screens
// and the level choice need all of them, so gaps get the new player's values.
bool FillMissingParts(Dto::User& user, const Dto::User& newPlayer) {
    // Taken before the gaps are filled; afterwards every part would look present and the caller
    // would not save the repaired record.
    const bool complete = user.UserName && user.Progress && user.User_Config;
    if (!user.UserName) user.UserName = newPlayer.UserName;
    if (!user.Progress) user.Progress = newPlayer.Progress;
    if (!user.User_Config) user.User_Config = newPlayer.User_Config;
    return !complete;
}

}  // namespace

using LogSystem::LogManager;

UserDataManager::UserDataManager(Telvo::Utils::PrefsManager* prefsManager) {
    LogManager::Log(this, "UserData Manager created!");
    _prefsManager = prefsManager;
    auto& settings = engine::storage::Settings(_prefsManager->engine());
    // A damaged settings store says nothing about the save file: keep the player's record
    // instead of treating this as a fresh installation.
    if (settings.RecoveredFromDamage()) {
        LogManager::LogWarning(this, "Settings store was damaged; keeping the stored user data");
        // Both keys must be 1 before the code below runs: UserContent at 0 would delete the file,
        // and NewUI at any value but 1 would make Init skip it and save a new record in its place.
        settings.SetInt(kUserContentKey, 1);
        settings.SetInt(kNewUiKey, 1);
    }
    // Has to come before Init, which sets this key to 1.
    if (settings.GetInt(kUserContentKey) == 0) _prefsManager->DeleteUserData();
    Init();
}

void UserDataManager::Init() {
    auto& settings = engine::storage::Settings(_prefsManager->engine());
    settings.SetInt(kUserContentKey, 1);
    std::optional<Dto::User> stored;
    // While NewUI is not 1, an existing file is not even read and the else branch replaces it.
    if (settings.GetInt(kNewUiKey) == 1) stored = LoadStoredRecord();
    if (stored) {
        UserData = std::move(*stored);
        if (FillMissingParts(UserData, NewPlayerRecord())) {
            LogManager::LogWarning(
                this, "Stored user data was incomplete; missing parts set as for a new player");
            Save();
        }
    } else {
        UserData = NewPlayerRecord();
        _prefsManager->SaveUserData(UserData);
        settings.SetInt(kNewUiKey, 1);
    }
    if (onLocalDataLoaded_.HasSubscribers()) onLocalDataLoaded_.Invoke(true);
}

std::optional<Dto::User> UserDataManager::LoadStoredRecord() {
    try {
        return _prefsManager->LoadUserData();
    } catch (const std::exception& e) {
        // Keep the unreadable file for inspection and let the game start with a new record.
        std::string moveError;
        // The move must happen before returning: Init answers an empty result by saving a new
        // record to the same path, which would replace the unreadable file.
        const bool moved = _prefsManager->MoveDamagedUserData(&moveError);
        LogManager::LogError(
            this,
            std::string("Stored user data cannot be read (") + e.what() + "); " +
                (moved ? "moved it to " +
                             engine::storage::DamagedPath(_prefsManager->UserDataPath).string()
                       : "could not move it aside: " + moveError) +
                "; starting from a new record");
        return std::nullopt;
    }
}

// Differs from default-constructed parts: level and upgrade count start at 1 instead of 0, and
// both switches start on instead of off.
Dto::User UserDataManager::NewPlayerRecord() const {
    Dto::User user;
    user.UserName = std::string(Telvo::Utils::PrefsManager::DEFAULT_USER_NAME);
    user.Progress = Dto::UserProgress{.UpgradeCount = 1, .Level = 1, .XP = 0, .Money = 0};
    user.User_Config = Dto::UserConfig{.Music = true, .Vibration = true};
    return user;
}

void UserDataManager::Save() {
    _prefsManager->SaveUserData(UserData);
}

void UserDataManager::SetMusic(bool setting) {
    // value() throws std::bad_optional_access when the part is missing. UserData is public, so
    // code that assigns it must keep all parts set.
    UserData.User_Config.value().Music = setting;
    Save();
}

// Since UserData survives, the next setter call or Save writes the file again.
void UserDataManager::Delete() {
    _prefsManager->DeleteUserData();
}

void UserDataManager::AddMoney(std::int32_t amount) {
    auto& progress = UserData.Progress.value();
    progress.Money = WrappingAdd(progress.Money, amount);
    Save();
}

void UserDataManager::AddXP(std::int32_t amount) {
    auto& progress = UserData.Progress.value();
    progress.XP = WrappingAdd(progress.XP, amount);
    Save();
}

bool UserDataManager::Pay(std::int32_t amount) {
    auto& progress = UserData.Progress.value();
    // Spending the exact balance is allowed: with Money 50, paying 50 leaves 0, while 51 returns
    // false and writes nothing.
    if (progress.Money < amount) return false;
    progress.Money = WrappingSub(progress.Money, amount);
    Save();
    return true;
}

}  // namespace Game::Managers
