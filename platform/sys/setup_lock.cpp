#include "setup_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "setup_root.h"
#include "text_file.h"

namespace platform::sys {
namespace {

std::atomic<int> locksHeld{0};

}  // namespace

std::string SetupLockPath() { return RootedPath(std::string(kRunFolder) + "TD26_SetupBootstrapper.lock"); }

SetupLock::Result SetupLock::Acquire(std::string& error) {
    if (fd_ >= 0) return Result::Held;
    const std::string path = SetupLockPath();
    CreateFolders(RootedPath(kRunFolder));
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "Cannot open the setup lock " + path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    // Each open file has a lock of its own, so a second holder in the same
    // process is refused as one in another process is.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int saved = errno;
        ::close(fd);
        if (saved == EWOULDBLOCK) return Result::Busy;
        error = "Cannot take the setup lock " + path + ": " + std::strerror(saved);
        return Result::Failed;
    }
    fd_ = fd;
    ++locksHeld;
    return Result::Held;
}

void SetupLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    --locksHeld;
}

bool HoldsSetupLock() { return locksHeld.load() > 0; }

}  // namespace platform::sys
