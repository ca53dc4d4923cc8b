#pragma once
// Keeps the player's record in one save file in the data folder. Holds no state besides
// the file's path; every call opens and closes the file itself.
#include <filesystem>
#include <optional>
#include <string_view>

#include "app/data/User.h"
#include "platform/core/Fwd.h"

namespace Telvo::Utils {

class PrefsManager {
  public:
    static constexpr std::string_view DEFAULT_USER_NAME = "Player";
    /// Used as written: the braces are part of the name.
    static constexpr std::string_view FileName = "PlayerProgress_{0}.dat";
    /// DataDir(engine) / FileName, fixed by the constructor.
    std::filesystem::path UserDataPath;

    /// The save file of `engine`'s data folder.
    explicit PrefsManager(engine::Engine* engine);
    /// The engine whose data folder and settings this keeps.
    engine::Engine& engine() const { return *engine_; }

    /// True when a file exists at UserDataPath.
    bool CheckUserData() const;
    /// Replaces the file with `user` atomically. A failed write is logged as an error and
    /// the old file stays as it was; the caller's record is still in memory.
    void SaveUserData(const Dto::User& user);
    /// The stored record, or none when there is no file. Throws SaveFileError or
    /// Dto::UserJsonError when the file cannot be read; the file is left as it is.
    std::optional<Dto::User> LoadUserData();
    /// Removes the file if there is one.
    void DeleteUserData();
    /// Renames an unreadable save file to UserDataPath + ".damaged" so a new record can
    /// take its place; returns false and fills `error` when it cannot.
    bool MoveDamagedUserData(std::string* error);

  private:
    engine::Engine* engine_;
};

}  // namespace Telvo::Utils
