#pragma once
// The one owner of the player's record in memory. Construction decides, from the settings
// keys "UserContent" and "NewUI", whether the stored record is used or a new player's
// record is made and saved; every change afterwards is saved at once.
#include <cstdint>
#include <optional>

#include "app/data/PrefsManager.h"
#include "app/data/User.h"
#include "platform/core/Event.h"

namespace Game::Managers {

class UserDataManager {
  public:
    /// Logs, keeps `prefsManager` (not owned, must outlive this), deletes a left-over save
    /// file on a fresh installation, then runs Init. UserData is complete afterwards.
    explicit UserDataManager(Telvo::Utils::PrefsManager* prefsManager);

    /// Loads the stored record, or makes and saves a new player's record.
    void Init();
    /// Saves UserData.
    void Save();
    /// Sets the sound switch and saves.
    void SetMusic(bool setting);
    /// Deletes the save file; UserData is kept.
    void Delete();
    /// Money += amount (wraps modulo 2^32), then saves.
    void AddMoney(std::int32_t amount);
    /// XP += amount (wraps modulo 2^32), then saves.
    void AddXP(std::int32_t amount);
    /// Spends `amount` when Money >= amount and saves; false (and no change) otherwise.
    bool Pay(std::int32_t amount);

    /// The player's record: name, progress and settings all present.
    Dto::User UserData;

  private:
    Telvo::Utils::PrefsManager* _prefsManager;

  public:
    /// Raised with true at the end of every Init.
    engine::EventView<bool> OnLocalDataLoaded() { return onLocalDataLoaded_; }

  private:
    engine::Event<bool> onLocalDataLoaded_;
    std::optional<Dto::User> LoadStoredRecord();
    Dto::User NewPlayerRecord() const;
};

}  // namespace Game::Managers
