// POSIX implementation: open/write/fsync/rename, then fsync of the folder so the rename
// itself survives a power cut.
#include "platform/storage/AtomicFile.h"

#include <signal.h>

#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>

namespace engine::storage {
namespace {

// Takes the error number as an argument so callers can capture errno before later calls overwrite
// it.
void SetError(std::string* error, const std::string& what, const std::filesystem::path& path,
              int err) {
    if (error) *error = what + " " + path.string() + ": " + std::strerror(err);
}

// A name no other writer (thread or process) uses at the same time.
std::filesystem::path TempPathFor(const std::filesystem::path& target, int attempt) {
    // Process 412 writing save.json first tries save.json.tmp412-0-0. The file stays in the
    // target's folder, because rename cannot cross file systems, and RemoveStaleTemporaries reads
    // the process id back out of the name.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path tmp = target;
    tmp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(attempt);
    return tmp;
}

// Files whose last write failed.
struct FailingFiles {
    std::mutex lock;
    std::set<std::filesystem::path> files;
};
FailingFiles& Failing() {
    static FailingFiles failing;
    return failing;
}

// One write may take fewer bytes than offered, so the loop drops what was taken and offers the
// rest: of 10 bytes with 4 taken, 6 remain. On failure errno holds the reason.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // A write of 0 bytes sets no errno, so one is chosen here for the caller's message.
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Best effort: some file systems refuse fsync on folders, and the rename has happened.
void SyncFolder(const std::filesystem::path& folder) {
    // A target without a folder part has an empty parent path, which means the current directory.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes a temporary beside the target and renames it over the target, so a reader finds either
// the old content or the complete new one.
bool WriteFileAtomicImpl(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error) {
    const std::filesystem::path folder = target.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            if (error) *error = "cannot create folder " + folder.string() + ": " + ec.message();
            return false;
        }
    }

    std::filesystem::path tmp;
    int fd = -1;
    // Only a name that already exists is worth another try, and each try gets a new name; any
    // other error would recur and ends the loop.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tmp = TempPathFor(target, attempt);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        SetError(error, "cannot create temporary file", tmp, errno);
        return false;
    }

    // The error number arrives as an argument, read before close and unlink can change errno. The
    // target itself is left as it was.
    const auto fail = [&](const char* what, int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        SetError(error, what, target, err);
        return false;
    };
    if (!WriteAll(fd, bytes)) return fail("cannot write", errno);
    // The data must reach the disk before the rename; otherwise a power cut could leave the
    // target's name on incomplete content.
    if (::fsync(fd) != 0) return fail("cannot flush", errno);
    const int closed = ::close(fd);
    // Marks the descriptor as gone even if close failed, so `fail` does not close a number that
    // another thread may have been given since.
    fd = -1;
    if (closed != 0) return fail("cannot close", errno);
    if (::rename(tmp.c_str(), target.c_str()) != 0) return fail("cannot replace", errno);
    SyncFolder(folder);
    return true;
}

void (*afterWrite)(const std::filesystem::path&) = nullptr;

}  // namespace

void SetAfterWriteHook(void (*hook)(const std::filesystem::path& file)) {
    afterWrite = hook;
}

bool WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes,
                     std::string* error) {
    try {
        if (!WriteFileAtomicImpl(target, bytes, error)) return false;
        {
            // The inner block releases the lock before the hook runs, so a hook that writes a file
            // or calls FirstWriteFailure does not deadlock. Clearing the entry makes the target's
            // next failure count as a first one again.
            FailingFiles& failing = Failing();
            const std::lock_guard<std::mutex> hold(failing.lock);
            failing.files.erase(target);
        }
        if (afterWrite) afterWrite(target);
        return true;
    } catch (const std::exception& e) {  // only allocation can throw here
        if (error) *error = e.what();
        return false;
    }
}

// The caller asks this after a failed write; WriteFileAtomic does not record failures itself.
// Three failures in a row give true, false, false, and a success in between starts over. Paths
// compare as spelled, so "a" and "./a" are separate entries.
bool FirstWriteFailure(const std::filesystem::path& target) {
    FailingFiles& failing = Failing();
    const std::lock_guard<std::mutex> hold(failing.lock);
    return failing.files.insert(target).second;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    // Closes the descriptor on every way out, including an exception while the content grows.
    struct Fd {
        int fd;
        ~Fd() {
            if (fd >= 0) ::close(fd);
        }
    } in{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0) return std::nullopt;
    struct stat st {};
    // Opening a folder for reading succeeds on POSIX, so the type is checked here. An empty
    // regular file still yields an empty string, not nullopt.
    if (::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    try {
        std::string content;
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return std::nullopt;
            if (n == 0) return content;
            content.append(buffer, static_cast<std::size_t>(n));
        }
    } catch (...) {
        return std::nullopt;
    }
}

std::filesystem::path DamagedPath(const std::filesystem::path& file) {
    std::filesystem::path moved = file;
    moved += ".damaged";
    return moved;
}

// Renames save.json to save.json.damaged, replacing an earlier file of that name, so only the
// latest damaged copy is kept. The hook is given the new name.
bool MoveFileAside(const std::filesystem::path& file, std::string* error) {
    try {
        const std::filesystem::path moved = DamagedPath(file);
        if (::rename(file.c_str(), moved.c_str()) != 0) {
            SetError(error, "cannot move aside", file, errno);
            return false;
        }
        SyncFolder(file.parent_path());
        if (afterWrite) afterWrite(moved);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace engine::storage

namespace engine::storage {

// Deletes temporaries whose writing process has ended and returns how many went. A folder that
// cannot be opened gives 0.
int RemoveStaleTemporaries(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Temporaries are named "<target>.tmp<pid>-<counter>-<...>" (TempPathFor).
        const std::string name = it->path().filename().string();
        const auto at = name.rfind(".tmp");
        if (at == std::string::npos || !it->is_regular_file(ec)) continue;
        // For save.json.tmp412-0-0 the marker is at 9 and the digits start at 13; strtol reads 412
        // and stops at the dash. A file such as notes.tmp has no digits there and is kept.
        const char* digits = name.c_str() + at + 4;
        char* endOfPid = nullptr;
        const long pid = std::strtol(digits, &endOfPid, 10);
        if (endOfPid == digits || *endOfPid != '-' || pid <= 0) continue;
        // Signal 0 sends nothing and only tests whether the process exists; EPERM means it does
        // but belongs to another user. An id since reused by another process also counts as
        // running, so its file stays. Ids of 0 or below were excluded above because kill treats
        // them as process groups.
        const bool running =
            pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
        if (running) continue;
        if (fs::remove(it->path(), ec)) ++removed;
    }
    return removed;
}

}  // namespace engine::storage
