// The channel to the calling program.
//
// The calling program passes, in place of a window handle, the number of an
// inherited AF_UNIX stream socket.  A message to it is one line
// "<message> <wParam> <lParam>\n"; the call then waits for one reply line or
// for the end of the stream, so that, like a synchronous window message, it
// returns only after the caller has handled the message.
#pragma once

#include <memory>

#include "backend.h"

namespace platform {

class CallerChannel {
public:
    virtual ~CallerChannel() = default;
    // True when there is a calling program to talk to.
    virtual bool Connected() const = 0;
    // Sends the message and waits for the caller's reply.  False when there
    // is no caller or the channel failed.
    virtual bool Send(int message, long wParam, long lParam) = 0;
};

// The channel for the command line's caller number: a channel on that socket
// (marked close-on-exec, so programs we start do not inherit it), or one
// without a caller when the number is not an open AF_UNIX stream socket
// inherited from the caller (one already close-on-exec is our own).
std::unique_ptr<CallerChannel> OpenCallerChannel(long long handle);

// The real backend: one without a caller.
template <>
CallerChannel& RealBackend<CallerChannel>();

}  // namespace platform
