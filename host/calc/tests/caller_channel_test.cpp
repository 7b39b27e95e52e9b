#include "caller_channel.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "caller_test_util.h"

namespace platform {
namespace {

TEST(CallerChannel, SendsOneLineAndReturnsOnlyAfterTheReply) {
    std::atomic<bool> handled{false};
    host::testing::FakeCaller caller([&](const std::string&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        handled = true;
    });
    auto channel = OpenCallerChannel(caller.Handle());
    ASSERT_TRUE(channel->Connected());
    EXPECT_TRUE(fcntl(caller.Handle(), F_GETFD) & FD_CLOEXEC);
    EXPECT_TRUE(channel->Send(2135, 0, 0));
    EXPECT_TRUE(handled);
    EXPECT_TRUE(channel->Send(7, -1, 3));
    EXPECT_EQ(caller.Finish(), (std::vector<std::string>{"2135 0 0", "7 -1 3"}));
}

// A caller that made its socket pair non-blocking hands over a non-blocking
// end: the message must still wait for the reply.
TEST(CallerChannel, ANonBlockingSocketStillWaitsForTheReply) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds), 0);
    std::atomic<bool> handled{false};
    std::thread caller([&] {
        const int flags = fcntl(fds[0], F_GETFL);
        fcntl(fds[0], F_SETFL, flags & ~O_NONBLOCK);
        char buf[64];
        (void)!read(fds[0], buf, sizeof buf);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        handled = true;
        (void)!write(fds[0], "ok\n", 3);
    });
    auto channel = OpenCallerChannel(fds[1]);
    ASSERT_TRUE(channel->Connected());
    EXPECT_TRUE(channel->Send(2135, 0, 0));
    EXPECT_TRUE(handled);
    caller.join();
    close(fds[0]);
    close(fds[1]);
}

TEST(CallerChannel, EndOfStreamCountsAsHandled) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    std::thread caller([&] {
        char buf[64];
        (void)!read(fds[0], buf, sizeof buf);
        close(fds[0]);
    });
    auto channel = OpenCallerChannel(fds[1]);
    EXPECT_TRUE(channel->Send(2135, 0, 0));
    caller.join();
    // The caller is gone now: the next message fails instead of ending the
    // program with SIGPIPE.
    EXPECT_FALSE(channel->Send(2135, 0, 0));
    close(fds[1]);
}

TEST(CallerChannel, NumbersThatAreNoStreamSocketMeanNoCaller) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    int dgram[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_DGRAM, 0, dgram), 0);
    const int closed = dup(pipeFds[0]);
    close(closed);
    const int file = open("/dev/null", O_RDONLY);
    for (long long handle : {0LL, -5LL, 1LL, 2LL, (long long)pipeFds[1], (long long)dgram[0],
                             (long long)closed, (long long)file, 1LL << 40}) {
        auto channel = OpenCallerChannel(handle);
        EXPECT_FALSE(channel->Connected()) << handle;
        EXPECT_FALSE(channel->Send(2135, 0, 0)) << handle;
    }
    for (int fd : {pipeFds[0], pipeFds[1], dgram[0], dgram[1], file}) close(fd);
}

// A descriptor already marked close-on-exec was not inherited: it is one
// this program opened itself (its display connection, for instance), and a
// wrong number on the command line must not make it the caller.
TEST(CallerChannel, OwnCloseOnExecSocketsAreNoCaller) {
    int own[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, own), 0);
    auto channel = OpenCallerChannel(own[1]);
    EXPECT_FALSE(channel->Connected());
    EXPECT_FALSE(channel->Send(2135, 0, 0));
    char buf[16];
    EXPECT_EQ(recv(own[0], buf, sizeof buf, MSG_DONTWAIT), -1);  // nothing was written to it
    close(own[0]);
    close(own[1]);
}

TEST(CallerChannel, TheDefaultHasNoCaller) {
    EXPECT_FALSE(Current<CallerChannel>().Connected());
    auto none = OpenCallerChannel(0);
    Install<CallerChannel>(none.get());
    EXPECT_EQ(&Current<CallerChannel>(), none.get());
    Install<CallerChannel>(nullptr);
    EXPECT_FALSE(Current<CallerChannel>().Send(2135, 0, 0));
}

}  // namespace
}  // namespace platform
