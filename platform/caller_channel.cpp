#include "caller_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

namespace platform {
namespace {

// Waits until fd is ready for `events`; a socket the caller made
// non-blocking would otherwise end the wait for the reply at once.
bool WaitFor(int fd, short events) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, -1);
        if (n < 0 && errno == EINTR) continue;
        return n > 0;
    }
}

bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

class NoCaller final : public CallerChannel {
public:
    bool Connected() const override { return false; }
    bool Send(int, long, long) override { return false; }
};

class SocketCaller final : public CallerChannel {
public:
    explicit SocketCaller(int fd) : fd_(fd) {}
    bool Connected() const override { return fd_ >= 0; }

    bool Send(int message, long wParam, long lParam) override {
        if (fd_ < 0) return false;
        const std::string line = std::to_string(message) + ' ' + std::to_string(wParam) + ' ' +
                                 std::to_string(lParam) + '\n';
        size_t done = 0;
        while (done < line.size()) {
            // MSG_NOSIGNAL: a caller that went away must not end this program.
            const ssize_t n = ::send(fd_, line.data() + done, line.size() - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && WouldBlock() && WaitFor(fd_, POLLOUT)) continue;
            if (n <= 0) return false;
            done += size_t(n);
        }
        // Wait for the reply line (read byte by byte, so that nothing of a
        // later reply is taken) or the end of the stream.
        for (;;) {
            char c;
            const ssize_t n = ::read(fd_, &c, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && WouldBlock() && WaitFor(fd_, POLLIN)) continue;
            if (n < 0) return false;
            if (n == 0 || c == '\n') return true;
        }
    }

private:
    int fd_;
};

bool IsUnixStreamSocket(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
    int type = 0;
    socklen_t len = sizeof type;
    if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) != 0 || type != SOCK_STREAM) return false;
    sockaddr_storage addr{};
    len = sizeof addr;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return false;
    return addr.ss_family == AF_UNIX;
}

}  // namespace

std::unique_ptr<CallerChannel> OpenCallerChannel(long long handle) {
    // 0 (or a missing field) means no caller; our own standard streams are
    // never taken for the caller.
    if (handle <= STDERR_FILENO || handle > INT_MAX) return std::make_unique<NoCaller>();
    const int fd = int(handle);
    if (!IsUnixStreamSocket(fd)) return std::make_unique<NoCaller>();
    // An inherited descriptor survived the exec, so it is not close-on-exec;
    // one that is was opened by this program itself (the display
    // connection, a bus socket) and is never taken for the caller.
    const int flags = fcntl(fd, F_GETFD);
    if (flags < 0 || (flags & FD_CLOEXEC)) return std::make_unique<NoCaller>();
    if (fcntl(fd, F_SETFD, flags | FD_CLOEXEC) != 0) return std::make_unique<NoCaller>();
    return std::make_unique<SocketCaller>(fd);
}

template <>
CallerChannel& RealBackend<CallerChannel>() {
    static NoCaller noCaller;
    return noCaller;
}

}  // namespace platform
