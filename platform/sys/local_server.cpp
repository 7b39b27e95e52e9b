#include "local_server.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "text_file.h"

namespace platform::sys {
namespace {

// Whether the lock can be taken now (then it is released again at once).
bool LockIsFree(const std::string& lockPath) {
    const int fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);  // releases it
    return free;
}

}  // namespace

bool LocalServerRunning(const std::string& lockPath) { return !LockIsFree(lockPath); }

LocalServerStop StopLocalServer(const std::string& lockPath, const std::string& fifoPath, int timeoutMs) {
    if (LockIsFree(lockPath)) return LocalServerStop::NotRunning;
    struct stat s {};
    if (stat(fifoPath.c_str(), &s) != 0 || !S_ISFIFO(s.st_mode)) return LocalServerStop::NoStopFifo;
    // Never blocks: a server that has not opened its FIFO yet misses the
    // line, and the wait for its lock decides.
    const int fifo = open(fifoPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fifo >= 0) {
        (void)!write(fifo, "stop\n", 5);
        close(fifo);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (LockIsFree(lockPath)) return LocalServerStop::Stopped;
        if (std::chrono::steady_clock::now() >= deadline) return LocalServerStop::TimedOut;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int HoldLocalServerLock(const std::string& lockPath) {
    const std::size_t slash = lockPath.rfind('/');
    if (slash != std::string::npos) CreateFolders(lockPath.substr(0, slash));
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool MakeStopFifo(const std::string& fifoPath) {
    struct stat s {};
    if (stat(fifoPath.c_str(), &s) == 0 && S_ISFIFO(s.st_mode)) return true;
    unlink(fifoPath.c_str());
    return mkfifo(fifoPath.c_str(), 0620) == 0;
}

}  // namespace platform::sys
