// The local data server's handshake.  A running local server holds an
// exclusive flock on its lock file and reads stop requests from a FIFO
// beside it; its end (also by being killed) frees the lock.
#pragma once

#include <string>

namespace platform::sys {

// Below the run folder of the setup root.
inline constexpr const char* kLocalServerLock = "Kelvaran.Taldrin2026.tdsrv.local.lock";
inline constexpr const char* kLocalServerStopFifo = "Kelvaran.Taldrin2026.tdsrv.local.stop";

enum class LocalServerStop {
    NotRunning,  // the lock is free (or missing)
    NoStopFifo,  // a server of an older release: it cannot be asked
    Stopped,     // asked, and the lock was freed in time
    TimedOut,
};

// Whether a local server holds the lock now.
bool LocalServerRunning(const std::string& lockPath);

// Asks the local server to stop and waits up to `timeoutMs` for its lock.
LocalServerStop StopLocalServer(const std::string& lockPath, const std::string& fifoPath, int timeoutMs);

// The local server's side: takes the lock (an open descriptor, -1 when
// another holds it) and makes the FIFO.
int HoldLocalServerLock(const std::string& lockPath);
bool MakeStopFifo(const std::string& fifoPath);

}  // namespace platform::sys
