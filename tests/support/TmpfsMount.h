#pragma once
// A small tmpfs mounted over a test's folder, to make a disk no user can write (root
// included: folder modes do not bind root, a read-only mount does) or one that is full.
// Mounts live in a mount namespace of the test process's own, so they vanish with the
// process whatever happens, and none is seen outside. Mounting needs CAP_SYS_ADMIN; where
// it is missing, error() says why (for DROPLETS_REQUIRE).
#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace test_support {

class TmpfsMount {
  public:
    /// Mounts a tmpfs of `bytes` on `dir` (made if missing); check mounted().
    TmpfsMount(const std::filesystem::path& dir, std::size_t bytes) : dir_(dir) {
        if (!PrivateMounts()) return;
        std::error_code ec;
        std::filesystem::create_directories(dir_, ec);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            error_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~TmpfsMount() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return mounted_; }
    /// Why the mount or the last remount failed; empty when all went well.
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return dir_; }

    /// Remounts it read-only, which binds root as well; false with error() set if refused.
    bool MakeReadOnly() {
        if (!mounted_) return false;
        if (::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            error_ = std::string("cannot remount read-only: ") + std::strerror(errno);
            return false;
        }
        return true;
    }

  private:
    /// Moves the process into a mount namespace of its own, once.
    bool PrivateMounts() {
        static const std::string reason = [] {
            if (::unshare(CLONE_NEWNS) != 0)
                return std::string("cannot make a private mount namespace: ") +
                       std::strerror(errno);
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return std::string("cannot make mounts private: ") + std::strerror(errno);
            return std::string();
        }();
        error_ = reason;
        return reason.empty();
    }

    std::filesystem::path dir_;
    std::string error_;
    bool mounted_ = false;
};

}  // namespace test_support
