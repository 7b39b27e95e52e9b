/*
 * Finds out which Debian packages are installed, compares their versions and runs apt-get.
 * Installed versions are parsed from dpkg's status text, and versions are compared in this code
 * without starting a program. The version of a package file and the installations come from child
 * programs, which go through RunWithPipes: it starts the child, hands its lines to callbacks and
 * waits for its end. Those calls block, and the callbacks run on the calling thread.
 */
#include "debian_packages.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "setup_root.h"

extern char** environ;

namespace setup {
namespace {

// Splits what arrives on a pipe into lines.
struct LineReader {
    // Is -1 once the pipe is closed or when there was none; the poll loop then leaves this reader
    // out.
    int fd = -1;
    std::string pending;
    std::function<void(const std::string&)> line;
    bool Read() {
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
        if (n <= 0) {
            // A last line without a newline is still handed over before the pipe is closed.
            if (!pending.empty() && line) line(pending);
            pending.clear();
            close(fd);
            fd = -1;
            return false;
        }
        pending.append(buffer, std::size_t(n));
        // One read can bring several lines or a part of one. The rest after the last newline stays
        // in pending until more arrives.
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            if (line) line(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
        return true;
    }
};

// Debian's order of two version parts (upstream version or revision):
// alternating runs of non-digits, compared sign by sign, and digits,
// compared by value.
int Order(char c) {
    // A tilde sorts before even the end of the text, so 1.0~rc1 comes before 1.0. Digits and the
    // end give 0, and other signs get 256 added to follow the letters.
    if (c == '~') return -1;
    if (std::isdigit(static_cast<unsigned char>(c))) return 0;
    if (std::isalpha(static_cast<unsigned char>(c))) return c;
    return c ? c + 256 : 0;
}

int ComparePart(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        int first = 0;
        // A digit or the end counts as 0, unlike the signs. When one side's run of signs ends
        // first, the values differ and the result is known, so both indexes move on only over
        // equal signs.
        while ((i < a.size() && !std::isdigit(static_cast<unsigned char>(a[i]))) ||
               (j < b.size() && !std::isdigit(static_cast<unsigned char>(b[j])))) {
            const int ac = Order(i < a.size() ? a[i] : '\0'), bc = Order(j < b.size() ? b[j] : '\0');
            if (ac != bc) return ac < bc ? -1 : 1;
            ++i;
            ++j;
        }
        while (i < a.size() && a[i] == '0') ++i;
        while (j < b.size() && b[j] == '0') ++j;
        // With the leading zeros gone, the longer run of digits is the larger number: 10 is above
        // 9 because a digit is left over. At equal length the first differing digit decides, so 12
        // is below 13.
        while (i < a.size() && std::isdigit(static_cast<unsigned char>(a[i])) && j < b.size() &&
               std::isdigit(static_cast<unsigned char>(b[j]))) {
            if (!first) first = a[i] - b[j];
            ++i;
            ++j;
        }
        if (i < a.size() && std::isdigit(static_cast<unsigned char>(a[i]))) return 1;
        if (j < b.size() && std::isdigit(static_cast<unsigned char>(b[j]))) return -1;
        if (first) return first < 0 ? -1 : 1;
    }
    return 0;
}

struct DebianVersion {
    long epoch = 0;
    // Both are views into the text given to SplitVersion, which must outlive them.
    std::string_view upstream, revision;
};

DebianVersion SplitVersion(std::string_view text) {
    DebianVersion v;
    // Without a colon the epoch stays 0, so 1:1.0 is newer than 2.0.
    if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        v.epoch = std::strtol(std::string(text.substr(0, colon)).c_str(), nullptr, 10);
        text.remove_prefix(colon + 1);
    }
    // The last hyphen divides, so 1.2-3-4 has upstream 1.2-3 and revision 4. Without a hyphen the
    // revision is empty, which compares equal to 0.
    const std::size_t dash = text.rfind('-');
    v.upstream = text.substr(0, dash);
    if (dash != std::string_view::npos) v.revision = text.substr(dash + 1);
    return v;
}

std::string_view Field(std::string_view line, std::string_view name) {
    // The colon must follow the name directly, so Version does not match a line that starts with
    // Versions. Another field and a field without a value both give an empty view.
    if (line.size() <= name.size() || line.compare(0, name.size(), name) != 0 || line[name.size()] != ':') return {};
    line.remove_prefix(name.size() + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

}  // namespace

int CompareDebianVersions(const std::string& a, const std::string& b) {
    const DebianVersion x = SplitVersion(a), y = SplitVersion(b);
    if (x.epoch != y.epoch) return x.epoch < y.epoch ? -1 : 1;
    if (const int c = ComparePart(x.upstream, y.upstream)) return c;
    return ComparePart(x.revision, y.revision);
}

std::optional<std::string> InstalledVersionInStatus(const std::string& statusText, const std::string& package) {
    // Paragraphs of "Field: value" lines; a package may be listed once per
    // architecture, and any installed instance counts.
    std::string_view text = statusText;
    std::string_view name, status, version;
    const auto paragraphEnd = [&]() -> std::optional<std::string> {
        if (name == package && status == "install ok installed" && !version.empty()) return std::string(version);
        // Cleared so that a field of one paragraph is not paired with those of the next.
        name = status = version = {};
        return std::nullopt;
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line == "\r") {
            if (auto found = paragraphEnd()) return found;
            continue;
        }
        if (line.front() == ' ' || line.front() == '\t') continue;  // a continuation line
        if (const std::string_view v = Field(line, "Package"); !v.empty()) name = v;
        else if (const std::string_view v = Field(line, "Status"); !v.empty()) status = v;
        else if (const std::string_view v = Field(line, "Version"); !v.empty()) version = v;
    }
    // The text may end without an empty line, so the last paragraph is judged here.
    return paragraphEnd();
}

ChildRun RunWithPipes(const std::vector<std::string>& argv, bool statusChannel,
                      const std::function<void(const std::string&)>& outputLine,
                      const std::function<void(const std::string&)>& statusLine) {
    ChildRun run;
    int output[2] = {-1, -1}, status[2] = {-1, -1};
    // O_CLOEXEC keeps the original pipe ends out of the child; only the copies made by dup2 below
    // reach it.
    if (pipe2(output, O_CLOEXEC) != 0 || (statusChannel && pipe2(status, O_CLOEXEC) != 0)) {
        run.startError = std::strerror(errno);
        for (int fd : {output[0], output[1], status[0], status[1]})
            if (fd >= 0) close(fd);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Output and errors share one pipe, which keeps their order. The status channel becomes
    // descriptor 3.
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, output[1], 2);
    if (statusChannel) posix_spawn_file_actions_adddup2(&actions, status[1], 3);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // apt and dpkg ask no questions.
    std::vector<std::string> env = {"DEBIAN_FRONTEND=noninteractive"};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DEBIAN_FRONTEND=", 16) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    // Pointers are taken only when env is complete, because a growing vector may move its strings.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // A pipe ends only when no process holds its write end, so the parent's copies must go, or the
    // loop below would not finish.
    close(output[1]);
    if (statusChannel) close(status[1]);
    if (rc != 0) {
        run.startError = std::strerror(rc);
        close(output[0]);
        if (statusChannel) close(status[0]);
        return run;
    }
    run.started = true;
    LineReader readers[2] = {{output[0], {}, outputLine}, {status[0], {}, statusLine}};
    // Both pipes are read in turn as data comes. Reading one to its end first could block a child
    // that is writing to the other, full one.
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
        for (int i = 0; i < count; ++i)
            if (fds[i].revents) which[i]->Read();
    }
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {}
    // A child ended by a signal gives 128 plus the signal's number, as in a shell: SIGKILL, 9,
    // gives 137.
    run.exitCode = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    return run;
}

std::optional<std::string> SystemDebianPackages::InstalledVersion(const std::string& package) {
    // A status file that cannot be opened reads as empty text, so the package counts as not
    // installed.
    std::ifstream in(StatusFile(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return InstalledVersionInStatus(text, package);
}

int SystemDebianPackages::CompareVersions(const std::string& a, const std::string& b) {
    return CompareDebianVersions(a, b);
}

bool SystemDebianPackages::MayInstall() { return platform::sys::SetupRoot() == "/"; }

std::string SystemDebianPackages::PackageFileVersion(const std::string& path) {
    std::string version;
    const ChildRun run = RunWithPipes({"dpkg-deb", "-f", path, "Version"}, false,
                                      [&](const std::string& line) { if (version.empty()) version = line; }, {});
    // On failure the first line may be an error message, so it is used only when the exit code is
    // 0.
    return run.started && run.exitCode == 0 ? version : std::string();
}

AptRun SystemDebianPackages::RunAptGet(const std::vector<std::string>& arguments, const std::string& logFile,
                                       const std::function<void(const std::string&)>& status) {
    // Nothing is added to the caller's arguments, so they must direct the status reports to
    // descriptor 3.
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
                // The prefix pmerror: is 8 signs long. In pmerror:foo:40:broken the inner search
                // finds the colon after foo and the outer one that after 40, which leaves broken.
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

namespace platform {
template <>
setup::DebianPackages& RealBackend<setup::DebianPackages>() {
    // The object is built at the first call and lives until the program ends, so the reference
    // stays valid.
    static setup::SystemDebianPackages packages;
    return packages;
}
}  // namespace platform
