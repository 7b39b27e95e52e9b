// Plays the calling program on one end of a socket pair.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace host::testing {

class FakeCaller {
public:
    // `onMessage` runs for every message line, before the reply is sent.
    explicit FakeCaller(std::function<void(const std::string&)> onMessage = {})
        : onMessage_(std::move(onMessage)) {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0) {
            ours_ = fds[0];
            theirs_ = fds[1];
            thread_ = std::thread([this] { Run(); });
        }
    }
    ~FakeCaller() { Finish(); }

    // The number the program gets on its command line.
    int Handle() const { return theirs_; }

    // Closes the program's end and waits until the caller has read
    // everything; returns the message lines received.
    const std::vector<std::string>& Finish() {
        if (theirs_ >= 0) {
            ::close(theirs_);
            theirs_ = -1;
        }
        if (thread_.joinable()) thread_.join();
        if (ours_ >= 0) {
            ::close(ours_);
            ours_ = -1;
        }
        return messages_;
    }

private:
    void Run() {
        std::string line;
        char c;
        while (::read(ours_, &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            messages_.push_back(line);
            if (onMessage_) onMessage_(line);
            ::send(ours_, "0\n", 2, MSG_NOSIGNAL);
            line.clear();
        }
        if (!line.empty()) messages_.push_back(line + "<no line end>");
    }

    std::function<void(const std::string&)> onMessage_;
    int ours_ = -1;
    int theirs_ = -1;
    std::thread thread_;
    std::vector<std::string> messages_;
};

}  // namespace host::testing
