/*
 * Child programs are started with posix_spawn and their ends collected with waitpid, behind an
 * interface that a scripted launcher can also fill. SpawnLauncher::Start turns a request into an
 * argument vector and a list of file actions, then hands the new pid to a SpawnedProcess, which
 * from then on is responsible for reaping it. RunProcess joins start and wait for callers that
 * need only the end.
 */
#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace platform::sys {
namespace {

// exit(3) gives {Exited, 3} and a death by SIGTERM gives {Signalled, 15}; -1 stands for a status
// that is neither.
ProcessExit FromStatus(int status) {
    if (WIFEXITED(status)) return {ProcessExit::Kind::Exited, WEXITSTATUS(status)};
    return {ProcessExit::Kind::Signalled, WIFSIGNALED(status) ? WTERMSIG(status) : -1};
}

// end_ is filled once and then answers each later call, because a reaped pid can be given to
// another process and must not be waited for or signalled again.
class SpawnedProcess final : public RunningProcess {
public:
    explicit SpawnedProcess(pid_t pid) : pid_(pid) {}
    ~SpawnedProcess() override { Wait(); }
    int Id() const override { return pid_; }

    ProcessExit Wait() override {
        // An interrupted waitpid is tried again; another failure ends the loop with the NotStarted
        // default.
        while (!end_) {
            int status = 0;
            const pid_t r = waitpid(pid_, &status, 0);
            if (r == pid_) end_ = FromStatus(status);
            else if (r < 0 && errno != EINTR) end_ = ProcessExit{};
        }
        return *end_;
    }

    std::optional<ProcessExit> Poll() override {
        if (!end_) {
            int status = 0;
            const pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r == pid_) end_ = FromStatus(status);
            else if (r < 0 && errno != EINTR) end_ = ProcessExit{};
        }
        return end_;
    }

    bool Terminate() override { return !end_ && kill(pid_, SIGTERM) == 0; }

private:
    pid_t pid_;
    std::optional<ProcessExit> end_;
};

class EndedProcess final : public RunningProcess {
public:
    EndedProcess(int id, ProcessExit end) : id_(id), end_(end) {}
    int Id() const override { return id_; }
    ProcessExit Wait() override { return end_; }
    std::optional<ProcessExit> Poll() override { return end_; }
    bool Terminate() override { return false; }

private:
    int id_;
    ProcessExit end_;
};

}  // namespace

std::unique_ptr<RunningProcess> SpawnLauncher::Start(const ProcessRequest& request, std::string& error) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(request.program.c_str()));
    for (const std::string& a : request.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The posix_spawn family returns its error number instead of setting errno, so rc carries the
    // first failure past the remaining steps to strerror.
    int rc = 0;
    if (!request.workingFolder.empty())
        rc = posix_spawn_file_actions_addchdir_np(&actions, request.workingFolder.c_str());
    if (rc == 0 && !request.outputFile.empty()) {
        // The actions run in the child in the order added: a relative output path is resolved in
        // the working folder, and standard error is copied only after standard output points to
        // the file.
        rc = posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, request.outputFile.c_str(),
                                              O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (rc == 0) rc = posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    pid_t pid = 0;
    if (rc == 0) {
        const bool search = request.program.find('/') == std::string::npos;
        rc = search ? posix_spawnp(&pid, request.program.c_str(), &actions, nullptr, argv.data(), environ)
                    : posix_spawn(&pid, request.program.c_str(), &actions, nullptr, argv.data(), environ);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = request.program + ": " + std::strerror(rc);
        return nullptr;
    }
    return std::make_unique<SpawnedProcess>(pid);
}

std::unique_ptr<RunningProcess> RecordingLauncher::Start(const ProcessRequest& request, std::string& error) {
    requests.push_back(request);
    if (failToStart) {
        error = request.program + ": not started";
        return nullptr;
    }
    const std::size_t n = requests.size() - 1;
    // With one scripted exit, the first request gets it (n = 0) and the second gets status 0 (n =
    // 1); a refused start also takes up its place in the script.
    const ProcessExit end = n < exits.size() ? exits[n] : ProcessExit{ProcessExit::Kind::Exited, 0};
    return std::make_unique<EndedProcess>(int(n) + 1, end);
}

}  // namespace platform::sys

namespace platform {
template <>
sys::ProcessLauncher& RealBackend<sys::ProcessLauncher>() {
    static sys::SpawnLauncher launcher;
    return launcher;
}
}  // namespace platform

namespace platform::sys {

ProcessExit RunProcess(ProcessLauncher& launcher, const ProcessRequest& request, std::string& error) {
    const std::unique_ptr<RunningProcess> process = launcher.Start(request, error);
    return process ? process->Wait() : ProcessExit{};
}

}  // namespace platform::sys
