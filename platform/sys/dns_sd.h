// DNS service discovery: browsing the announcements of a service type on
// the local network (Avahi through libavahi-client), and the static
// service files through which the Avahi daemon announces a service of
// this computer (/etc/avahi/services/ under the setup root).
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "backend.h"

namespace platform::sys {

struct DnsSdService {
    std::string name;  // the announcement's instance name
    std::string host;  // "srv.local"
    int port = 0;
    std::vector<std::string> txt;  // "key=value" texts
    // The value of a TXT key; empty when there is none.
    std::string TxtValue(const std::string& key) const;
};

class ServiceBrowser {
public:
    virtual ~ServiceBrowser() = default;
    // Reports each resolved announcement of the type ("_postgresql._tcp")
    // until the browse has nothing more to report or `timeoutMs` passed;
    // `onFound` answers false to stop; so does a set `stop`, looked at
    // between two rounds of at most 100 ms.  false when the network search
    // cannot run (no Avahi daemon).
    virtual bool Browse(const std::string& type, const std::function<bool(const DnsSdService&)>& onFound,
                        int timeoutMs, const std::atomic<bool>* stop = nullptr) = 0;
};

// The real backend: the Avahi daemon over D-Bus.
class AvahiBrowser final : public ServiceBrowser {
public:
    bool Browse(const std::string& type, const std::function<bool(const DnsSdService&)>& onFound,
                int timeoutMs, const std::atomic<bool>* stop = nullptr) override;
};

// Test backend: the announcements it is given, in order.
class FixedBrowser final : public ServiceBrowser {
public:
    bool Browse(const std::string& type, const std::function<bool(const DnsSdService&)>& onFound,
                int timeoutMs, const std::atomic<bool>* stop = nullptr) override;
    std::vector<DnsSdService> services;
    bool available = true;
};

}  // namespace platform::sys

namespace platform {
template <>
sys::ServiceBrowser& RealBackend<sys::ServiceBrowser>();
}  // namespace platform

namespace platform::sys {

// The text of a static Avahi service file announcing one service of this
// computer (names and values XML-escaped).
std::string AvahiServiceFile(const std::string& name, const std::string& type, int port,
                             const std::vector<std::string>& txt);

}  // namespace platform::sys
