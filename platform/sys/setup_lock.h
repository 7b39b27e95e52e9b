// One setup at a time on a machine (or a test root): an exclusive flock on
// run/Kelvaran/TD26_SetupBootstrapper.lock below the root, shared by the
// setup program, setupctl and the package engine.  A run takes it before
// it reads the installed products and keeps it to its end; it is opened
// close-on-exec, so an exec hands the run on to the new program, which
// takes it again.  Only a holder settles an installation a killed run left
// unfinished, so no second setup rolls back a running one.
#pragma once

#include <string>

namespace platform::sys {

class SetupLock {
public:
    enum class Result {
        Held,    // taken
        Busy,    // another holder has it: another setup is running
        Failed,  // it cannot be opened or taken; `error` says why
    };
    SetupLock() = default;
    ~SetupLock() { Release(); }
    SetupLock(const SetupLock&) = delete;
    SetupLock& operator=(const SetupLock&) = delete;

    // Takes the lock without waiting (Held at once when this object has it).
    Result Acquire(std::string& error);
    void Release();
    bool IsHeld() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// true while a SetupLock of this process holds the lock.
bool HoldsSetupLock();
// The lock file (a file-system path below the root).
std::string SetupLockPath();

}  // namespace platform::sys
