// Starting child programs.  A program is started through posix_spawn with
// an argument vector, never through a shell, so an argument with blanks or
// shell characters stays one argument.  The end of a process is reported
// whole: its exit status, or the signal that ended it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend.h"

namespace platform::sys {

struct ProcessRequest {
    std::string program = {};  // a path, or a name looked up in PATH
    std::vector<std::string> arguments = {};
    std::string workingFolder = {};  // empty: setup's own
    std::string outputFile = {};     // empty: setup's output; else standard output and error are appended there
};

struct ProcessExit {
    enum class Kind { NotStarted, Exited, Signalled };
    Kind kind = Kind::NotStarted;
    int code = -1;  // the exit status, or the number of the signal
    bool Succeeded() const { return kind == Kind::Exited && code == 0; }
    bool operator==(const ProcessExit&) const = default;
};

class RunningProcess {
public:
    virtual ~RunningProcess() = default;
    virtual int Id() const = 0;
    // Waits for the end; once ended, answers the same every time.
    virtual ProcessExit Wait() = 0;
    // The end when the process has ended, without waiting.
    virtual std::optional<ProcessExit> Poll() = 0;
    // Asks the process to end (SIGTERM).
    virtual bool Terminate() = 0;
};

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // null with `error` when the program cannot be started.
    virtual std::unique_ptr<RunningProcess> Start(const ProcessRequest& request, std::string& error) = 0;
};

// The real backend.  A process that was not waited for is waited for when
// its handle is destroyed, so no child is left behind as a zombie.
class SpawnLauncher final : public ProcessLauncher {
public:
    std::unique_ptr<RunningProcess> Start(const ProcessRequest& request, std::string& error) override;
};

// Test backend: records the requests and ends each process at once with
// the next scripted exit (then with status 0).
class RecordingLauncher final : public ProcessLauncher {
public:
    std::unique_ptr<RunningProcess> Start(const ProcessRequest& request, std::string& error) override;
    std::vector<ProcessRequest> requests;
    std::vector<ProcessExit> exits;
    bool failToStart = false;
};

}  // namespace platform::sys

namespace platform {
template <>
sys::ProcessLauncher& RealBackend<sys::ProcessLauncher>();
}  // namespace platform

namespace platform::sys {

// Starts a program and waits for its end (NotStarted with `error` when it
// could not be started).
ProcessExit RunProcess(ProcessLauncher& launcher, const ProcessRequest& request, std::string& error);

}  // namespace platform::sys
