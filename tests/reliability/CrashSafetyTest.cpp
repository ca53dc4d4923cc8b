// A child process saves the player's record in a loop through the game's own save path
// and is killed with SIGKILL at random moments. After every kill the save file must load
// to a whole record the child wrote, and never to one older than the last save the child
// saw finish. The proof needs kills that land inside writes: the test goes on killing until
// enough did (a kill inside a write leaves its temporary file), within a time budget, so a
// loaded machine makes it take longer, not fail.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/data/PrefsManager.h"
#include "app/data/UserDataManager.h"
#include "app/data/UserJson.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/SettingsStore.h"
#include "tests/reliability/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using reliability_test::ScratchDir;

constexpr int kMinKills = 200;
constexpr int kMinKillsInsideAWrite = 50;
constexpr auto kBudget = std::chrono::seconds(120);
// Every so many kills come at a random moment from the child's start, before or during its
// first save; the others a little after its first save finished, inside the save loop.
constexpr int kStartUpKillEvery = 8;

// Record n (n >= 1) is named after its Money, so a record mixed from two saves shows.
std::string NameOf(std::int32_t money) {
    return "Player-" + std::to_string(money) + "-\xC3\xA9";
}

bool IsOneOfTheWritten(const Dto::User& user) {
    if (!user.UserName || !user.Progress || !user.User_Config) return false;
    const std::int32_t money = user.Progress->Money;
    if (money == 0) return *user.UserName == "Player" && user.Progress->XP == 0;  // new player
    return *user.UserName == NameOf(money) && user.Progress->XP == -money &&
           user.Progress->Level == money % 6 + 1 && user.User_Config->Music == (money % 2 == 0);
}

// The child: starts like the game (loading what the last child left), then saves ever
// newer records, reporting each finished save on `ackFd`. Never returns.
[[noreturn]] void SaveUntilKilled(const fs::path& dir, int ackFd) {
    try {
        engine::log::ClearSinks();
        engine::Engine engine;  // the child's own, as a started game has
        engine::storage::SetDataDir(engine, dir);
        Telvo::Utils::PrefsManager prefs(&engine);
        Game::Managers::UserDataManager users(&prefs);
        for (;;) {
            Dto::User& user = users.UserData;
            const std::int32_t next = user.Progress->Money + 1;
            user.UserName = NameOf(next);
            user.Progress->XP = -next;
            user.Progress->Level = next % 6 + 1;
            user.User_Config->Music = next % 2 == 0;
            users.AddMoney(1);  // saves the whole record
            if (::write(ackFd, &next, sizeof next) != sizeof next) ::_exit(3);
        }
    } catch (...) {
        ::_exit(2);
    }
}

// The acknowledgements the child sent, read as they come.
class Acks {
  public:
    explicit Acks(int fd) : fd_(fd) {}
    /// Waits up to `timeout` for the first acknowledgement; false if none came.
    bool WaitForFirst(std::chrono::milliseconds timeout) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (bytes_.size() < sizeof(std::int32_t)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            pollfd p{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return false;
            if (!ReadSome()) return false;
        }
        return true;
    }
    /// Reads to the end (the child is dead) and returns the newest whole acknowledgement.
    std::optional<std::int32_t> Last() {
        while (ReadSome()) {
        }
        const std::size_t whole = bytes_.size() / sizeof(std::int32_t);
        if (whole == 0) return std::nullopt;
        std::int32_t last;
        std::memcpy(&last, bytes_.data() + (whole - 1) * sizeof last, sizeof last);
        return last;
    }

  private:
    bool ReadSome() {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            bytes_.insert(bytes_.end(), buffer, buffer + n);
            return true;
        }
    }
    int fd_;
    std::vector<char> bytes_;
};

int CountWithSuffix(const fs::path& dir, const std::string& part) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(part) != std::string::npos) ++n;
    return n;
}

TEST(CrashSafetyTest, KilledWhileSavingTheFileAlwaysHoldsAWholeRecordNoOlderThanTheLastSave) {
    ScratchDir data;
    engine::log::ClearSinks();
    engine::Engine engine;
    engine::storage::SetDataDir(engine, data.path());
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> startUpDelayUs(0, 15000);
    std::uniform_int_distribution<int> inLoopDelayUs(0, 3000);

    std::optional<std::int32_t> stored;  // Money of the record on disk after the last kill
    int savedButNotAcked = 0;            // killed between a rename and its acknowledgement
    int kills = 0, insideAWrite = 0;
    const auto start = std::chrono::steady_clock::now();
    while ((kills < kMinKills || insideAWrite < kMinKillsInsideAWrite) &&
           std::chrono::steady_clock::now() - start < kBudget) {
        SCOPED_TRACE("kill " + std::to_string(kills));
        int ack[2];
        ASSERT_EQ(::pipe2(ack, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ack[0]);
            SaveUntilKilled(data.path(), ack[1]);
        }
        ::close(ack[1]);
        Acks acks(ack[0]);
        if (kills % kStartUpKillEvery == 0 || !acks.WaitForFirst(std::chrono::seconds(10)))
            std::this_thread::sleep_for(std::chrono::microseconds(startUpDelayUs(random)));
        else
            std::this_thread::sleep_for(std::chrono::microseconds(inLoopDelayUs(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving child stopped by itself, status " << status;
        ++kills;
        const std::optional<std::int32_t> acked = acks.Last();
        ::close(ack[0]);

        engine::storage::SettingsStore settings(data.path() / "settings.json");
        EXPECT_FALSE(settings.RecoveredFromDamage()) << "the settings file was left damaged";
        Telvo::Utils::PrefsManager prefs(&engine);
        std::optional<Dto::User> record;
        ASSERT_NO_THROW(record = prefs.LoadUserData()) << "the save file was left damaged";
        // A kill inside a write leaves its temporary file behind (the target stays whole).
        insideAWrite = CountWithSuffix(data.path(), ".tmp");
        if (!record) {
            // Only before the very first save has finished may there be no file at all.
            ASSERT_FALSE(stored.has_value() || acked.has_value()) << "the save file was lost";
            continue;
        }
        ASSERT_TRUE(IsOneOfTheWritten(*record)) << Dto::ToJsonText(*record);
        const std::int32_t money = record->Progress->Money;
        // The newest finished save, or the one in flight when the kill came.
        const std::int32_t floor = acked ? *acked : stored.value_or(0);
        EXPECT_GE(money, floor) << "a finished save was lost";
        EXPECT_LE(money, floor + 1) << "a record nobody wrote yet";
        if (money == floor + 1) ++savedButNotAcked;
        stored = money;
        EXPECT_EQ(CountWithSuffix(data.path(), ".damaged"), 0);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("kills", kills);
    RecordProperty("saves", stored.value_or(0));
    RecordProperty("killedInsideAWrite", insideAWrite);
    std::printf(
        "[ reliability ] %d kills in %.0f s, %d saves, %d kills inside a write, %d between a "
        "rename and its acknowledgement\n",
        kills, seconds, stored.value_or(0), insideAWrite, savedButNotAcked);
    // Kills around the saves prove nothing; those inside them do.
    EXPECT_GE(insideAWrite, kMinKillsInsideAWrite)
        << "too few kills landed inside a write within " << kBudget.count() << " s";
    EXPECT_GE(kills, kMinKills);
}

}  // namespace
