#pragma once
// Runs the real droplets binary headless and collects what it says and writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace reliability_test {

struct GameRun {
    int exitCode = -1;   ///< the process's exit code; -1 when it died of a signal
    std::string errors;  ///< everything written to stderr
    std::string log;     ///< the log file (every level)

    /// The non-empty lines of stderr.
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines;
        std::istringstream in(errors);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(line);
        return lines;
    }
    bool Logged(const std::string& line) const { return log.find(line) != std::string::npos; }
};

/// Runs `droplets --headless --fixed-dt 1/60 --frames <frames> --seed 1 <args...>`.
/// stderr and the log come back through pipes, so limits on file sizes in the child do not
/// cut them short. `inChild` runs in the child just before exec (limits, signals).
inline GameRun RunGame(int frames, std::vector<std::string> args,
                       const std::function<void()>& inChild = {}) {
    int err[2], log[2];
    if (::pipe2(err, O_CLOEXEC) != 0 || ::pipe2(log, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    std::vector<std::string> all = {
        DROPLETS_BINARY,        "--headless", "--fixed-dt", "0.0166666667", "--frames",
        std::to_string(frames), "--seed",     "1",          "--log-file",   "/dev/fd/3"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0 || ::dup2(null, 1) < 0 || ::dup2(err[1], 2) < 0 || ::dup2(log[1], 3) < 0)
            ::_exit(126);
        ::fcntl(3, F_SETFD, 0);  // keep the log pipe open across exec, also if it was fd 3
        if (inChild) inChild();
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(err[1]);
    ::close(log[1]);
    GameRun run;
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return run;
    }
    // Drain both pipes until the game closes them; a hung game is a failure too.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    pollfd fds[2] = {{err[0], POLLIN, 0}, {log[0], POLLIN, 0}};
    std::string* into[2] = {&run.errors, &run.log};
    for (int open = 2; open > 0;) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ADD_FAILURE() << "the game did not finish within 120 s";
            break;
        }
        if (::poll(fds, 2, 100) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[8192];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& f : fds)
        if (f.fd >= 0) ::close(f.fd);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

}  // namespace reliability_test
