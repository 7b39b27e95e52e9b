#include "file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

File::~File() { Close(); }

bool File::Open(const std::string& path, Mode mode, unsigned flags) {
    Close();
    // O_NONBLOCK: a named pipe or device at the path would otherwise keep
    // the open waiting (for its other end); it is refused below instead.
    int oflags = O_CLOEXEC | O_NONBLOCK;
    if (flags & kNoFollow) oflags |= O_NOFOLLOW;
    oflags |= mode == Mode::Read ? O_RDONLY : (O_WRONLY | O_CREAT | O_TRUNC);
    const mode_t perms = (flags & kNoFollow) ? 0600 : 0666;
    do {
        fd_ = ::open(path.c_str(), oflags, perms);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) return false;
    // Only regular files: a folder or a device never passes for a file.
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return false;
    }
    const int status = ::fcntl(fd_, F_GETFL);
    if (status < 0 || ::fcntl(fd_, F_SETFL, status & ~O_NONBLOCK) != 0) {
        Close();
        return false;
    }
    return true;
}

void File::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::int64_t File::Read(void* buffer, std::size_t size) {
    if (fd_ < 0) return -1;
    auto* p = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd_, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += std::size_t(n);
    }
    return std::int64_t(done);
}

bool File::Write(const void* buffer, std::size_t size) {
    if (fd_ < 0) return false;
    const auto* p = static_cast<const unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

std::int64_t File::Length() const {
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
    return std::int64_t(st.st_size);
}

bool File::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace platform
