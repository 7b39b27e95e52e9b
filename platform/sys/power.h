// Restarting the computer at the end of setup.
#pragma once

#include <string>
#include <vector>

#include "backend.h"

namespace platform::sys {

class Power {
public:
    virtual ~Power() = default;
    // Asks the system to restart; true when the request was accepted.
    virtual bool Reboot() = 0;
};

// The real backend: `systemctl reboot` when systemd runs the system
// (/run/systemd/system exists under the setup root); otherwise the request
// is refused.
class SystemPower final : public Power {
public:
    bool Reboot() override;
};

// Test backend: records the requests and answers `accept`.
class RecordingPower final : public Power {
public:
    bool Reboot() override {
        ++requests;
        return accept;
    }
    int requests = 0;
    bool accept = true;
};

}  // namespace platform::sys

namespace platform {
template <>
sys::Power& RealBackend<sys::Power>();
}  // namespace platform
