/*
 * Makes a folder look like an installation that has been played up to a given level, by writing an
 * encoded user record and then a settings store beside it.
 */
#include "tools/common/LevelDataDir.h"

#include "app/data/SaveFileFormat.h"
#include "app/data/User.h"
#include "app/data/UserJson.h"
#include "platform/core/Error.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/SettingsStore.h"

namespace droplets {

void PrepareLevelDataDir(int level, const std::filesystem::path& dir) {
    // Deletes whatever the folder holds, so `dir` must contain nothing worth keeping. A missing
    // folder is no error.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Dto::User user;
    user.UserName = "Player";
    user.Progress = Dto::UserProgress{.UpgradeCount = 1, .Level = level, .XP = 0, .Money = 0};
    user.User_Config = Dto::UserConfig{.Music = true, .Vibration = true};
    const std::string bytes = Telvo::Utils::EncodeSaveFile(Dto::ToJsonText(user));
    // The braces are a literal part of the file name; nothing is substituted here.
    if (!engine::storage::WriteFileAtomic(dir / "PlayerProgress_{0}.dat", bytes))
        throw engine::FatalError("cannot write a save file in " + dir.string());
    engine::storage::SettingsStore settings(dir / "settings.json");
    for (const char* key : {"AppLoading", "NewUI", "UserContent"}) settings.SetInt(key, 1);
}

}  // namespace droplets
