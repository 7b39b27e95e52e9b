// Network facts: the active IPv4 adapters, the interface of the default
// route and the computer's fully qualified name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "backend.h"

namespace platform::sys {

struct NetworkAdapterInfo {
    std::string name;
    std::string description;             // Linux has none: the name
    std::vector<std::string> addresses;  // IPv4 unicast addresses as texts
    bool isDefault = false;              // the interface of the default route
    unsigned index = 0;
    int metric = 0;                      // the lowest metric of its routes
};

// From the text of /proc/net/route: the interface of the default route
// (destination and mask 0, route up) with the lowest metric, the first of
// equal metrics; empty when there is none.
std::string DefaultRouteInterface(std::string_view routeTable);
// The lowest metric of an interface's routes; 0 when it has none.
int InterfaceMetric(std::string_view routeTable, std::string_view interfaceName);

class NetworkInfo {
public:
    virtual ~NetworkInfo() = default;
    // Adapters that are up, loopback left out, in the system's order.
    virtual std::vector<NetworkAdapterInfo> Adapters() = 0;
    // The interface index of the default route; 0 when there is none.
    virtual unsigned DefaultRouteIndex() = 0;
    // The canonical name of the host, else the host name, else "localhost".
    virtual std::string FullyQualifiedName() = 0;
};

// The real backend: getifaddrs, /proc/net/route and getaddrinfo.
class SystemNetworkInfo final : public NetworkInfo {
public:
    std::vector<NetworkAdapterInfo> Adapters() override;
    unsigned DefaultRouteIndex() override;
    std::string FullyQualifiedName() override;
};

// Test backend: the facts it is given.
class FixedNetworkInfo final : public NetworkInfo {
public:
    std::vector<NetworkAdapterInfo> Adapters() override { return adapters; }
    unsigned DefaultRouteIndex() override;
    std::string FullyQualifiedName() override { return fullyQualifiedName; }
    std::vector<NetworkAdapterInfo> adapters;
    std::string fullyQualifiedName = "localhost";
};

}  // namespace platform::sys

namespace platform {
template <>
sys::NetworkInfo& RealBackend<sys::NetworkInfo>();
}  // namespace platform
