/*
 * Runs the Debian command-line tools as child processes and turns their output and exit status
 * into answers. Everything goes through RunWithPipes, which starts the child, hands its lines to
 * callbacks while it runs and returns after it has ended. The query methods keep the first output
 * line or just the exit status, while RunAptGet also listens on the status channel and gathers the
 * last error from both streams. The callbacks run on the calling thread, so they may safely write
 * to the caller's locals.
 */
#include "debian_packages.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "setup_root.h"

extern char** environ;

namespace setup {
namespace {

// Splits what arrives on a pipe into lines.
struct LineReader {
    // -1 marks a reader that has ended or was never connected; the poll loop skips it.
    int fd = -1;
    std::string pending;
    std::function<void(const std::string&)> line;
    // Takes one chunk and passes on the lines completed by it: "ab\ncd" delivers "ab" and keeps
    // "cd" for the next chunk. At the end of the stream a last line without a newline is still
    // delivered, the descriptor is closed and the result is false.
    bool Read() {
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
        if (n <= 0) {
            if (!pending.empty() && line) line(pending);
            pending.clear();
            close(fd);
            fd = -1;
            return false;
        }
        pending.append(buffer, std::size_t(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            if (line) line(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
        return true;
    }
};

std::string AdminFolder() { return platform::sys::RootedPath("/var/lib/dpkg"); }

}  // namespace

ChildRun RunWithPipes(const std::vector<std::string>& argv, bool statusChannel,
                      const std::function<void(const std::string&)>& outputLine,
                      const std::function<void(const std::string&)>& statusLine) {
    ChildRun run;
    int output[2] = {-1, -1}, status[2] = {-1, -1};
    // Close-on-exec keeps the original pipe ends out of the child; the copies made by dup2 below
    // do not inherit the flag and stay open there.
    if (pipe2(output, O_CLOEXEC) != 0 || (statusChannel && pipe2(status, O_CLOEXEC) != 0)) {
        run.startError = std::strerror(errno);
        for (int fd : {output[0], output[1], status[0], status[1]})
            if (fd >= 0) close(fd);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, output[1], 2);
    if (statusChannel) posix_spawn_file_actions_adddup2(&actions, status[1], 3);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // apt and dpkg ask no questions.
    std::vector<std::string> env = {"DEBIAN_FRONTEND=noninteractive"};
    // An inherited setting of this variable is left out, so the child sees just the one above.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DEBIAN_FRONTEND=", 16) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends, or the pipes would never report their end and the loop
    // below would wait forever.
    close(output[1]);
    if (statusChannel) close(status[1]);
    if (rc != 0) {
        // posix_spawnp returns its error number, so errno is not consulted here.
        run.startError = std::strerror(rc);
        close(output[0]);
        if (statusChannel) close(status[0]);
        return run;
    }
    run.started = true;
    // Both pipes are served in one loop, since a child blocked on a full pipe could not go on to
    // finish the other. Without a status channel the second reader starts at -1.
    LineReader readers[2] = {{output[0], {}, outputLine}, {status[0], {}, statusLine}};
    for (;;) {
        pollfd fds[2];
        int count = 0;
        LineReader* which[2];
        for (LineReader& r : readers)
            if (r.fd >= 0) {
                fds[count] = {r.fd, POLLIN, 0};
                which[count++] = &r;
            }
        if (count == 0) break;
        if (poll(fds, nfds_t(count), -1) < 0 && errno != EINTR) break;
        // revents was set to 0 above, so nothing is read after an interrupted poll. A hang-up
        // without data also counts, which lets Read see the end.
        for (int i = 0; i < count; ++i)
            if (fds[i].revents) which[i]->Read();
    }
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {}
    // A child ended by signal 9 gives 137.
    run.exitCode = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    return run;
}

std::optional<std::string> SystemDebianPackages::InstalledVersion(const std::string& package) {
    std::string output;
    const ChildRun run = RunWithPipes({"dpkg-query", "--admindir=" + AdminFolder(), "-W", "-f=${Status}\t${Version}\n", package},
                                      false, [&](const std::string& line) { if (output.empty()) output = line; }, {});
    if (!run.started || run.exitCode != 0) return std::nullopt;
    // "install ok installed\t15.4-1" yields "15.4-1". A removed package whose configuration files
    // remain is still known to dpkg-query, but has another status and so counts as not installed.
    const std::size_t tab = output.find('\t');
    if (tab == std::string::npos || output.substr(0, tab) != "install ok installed") return std::nullopt;
    return output.substr(tab + 1);
}

int SystemDebianPackages::CompareVersions(const std::string& a, const std::string& b) {
    const auto holds = [&](const char* relation) {
        const ChildRun run = RunWithPipes({"dpkg", "--compare-versions", a, relation, b}, false, {}, {});
        return run.started && run.exitCode == 0;
    };
    // dpkg answers one relation per run through its exit status, so up to two runs are needed; 0
    // means that neither relation held.
    if (holds("lt")) return -1;
    return holds("gt") ? 1 : 0;
}

std::string SystemDebianPackages::PackageFileVersion(const std::string& path) {
    std::string version;
    const ChildRun run = RunWithPipes({"dpkg-deb", "-f", path, "Version"}, false,
                                      [&](const std::string& line) { if (version.empty()) version = line; }, {});
    return run.started && run.exitCode == 0 ? version : std::string();
}

AptRun SystemDebianPackages::RunAptGet(const std::vector<std::string>& arguments, const std::string& logFile,
                                       const std::function<void(const std::string&)>& status) {
    std::vector<std::string> argv = {"apt-get"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::ofstream log(logFile, std::ios::app);
    AptRun result;
    const ChildRun run = RunWithPipes(
        argv, true,
        [&](const std::string& line) {
            log << line << '\n';
            if (line.rfind("E: ", 0) == 0) result.lastError = line;
        },
        [&](const std::string& line) {
            // "pmerror:<package>:<percent>:<message>" is dpkg's report of a
            // failed package.
            if (line.rfind("pmerror:", 0) == 0) {
                // The search from 8 starts just past "pmerror:". In "pmerror:samba:40:disk full"
                // it finds the colon at 13, then the one at 16, and the message starts at 17.
                const std::size_t third = line.find(':', line.find(':', 8) + 1);
                result.lastError = third == std::string::npos ? line : line.substr(third + 1);
            }
            if (status) status(line);
        });
    result.started = run.started;
    result.exitCode = run.exitCode;
    result.startError = run.startError;
    return result;
}

}  // namespace setup

namespace platform::sys {
template <>
setup::DebianPackages& RealBackend<setup::DebianPackages>() {
    static setup::SystemDebianPackages packages;
    return packages;
}
}  // namespace platform::sys
