// The settings store is read at every start from a file anything may have touched.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/FuzzEntries.h"
#include "platform/log/Log.h"
#include "platform/storage/SettingsStore.h"

namespace fuzz {
namespace {

// A private folder for the store's file, removed at exit; /dev/shm keeps it off the disk.
class ScratchDir {
  public:
    ScratchDir() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "droplets-fuzz-settings-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw Broken("cannot make a scratch folder");
        dir_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string SettingsInput(std::string_view bytes) {
    static const ScratchDir scratch;
    static const bool quiet = [] {
        engine::log::ClearSinks();  // a damaged file logs one error line per input
        return true;
    }();
    (void)quiet;
    const std::filesystem::path file = scratch.dir() / "settings.json";
    std::filesystem::remove(scratch.dir() / "settings.json.damaged");
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    engine::storage::SettingsStore store(file);
    if (store.RecoveredFromDamage()) {
        if (std::filesystem::exists(file)) throw Broken("a damaged store file was not moved aside");
        return "moved aside as damaged";
    }
    // Every value read must be written back and read again unchanged: the store writes its
    // values in key order, so a second write of what was read back gives the same file.
    store.SetInt("FuzzProbe", 42);
    const std::string first = ReadAll(file);
    engine::storage::SettingsStore reread(file);
    if (reread.RecoveredFromDamage()) throw Broken("the store wrote a file it cannot read");
    reread.SetInt("FuzzProbe", 42);
    if (ReadAll(file) != first) throw Broken("a value changed on its way through the file");
    return "accepted";
}

}  // namespace fuzz
