/*
 * Gathers network facts from the system's interface list, the kernel's IPv4 route table and the
 * resolver. The route functions take the table as text, so they work on any given table;
 * SystemNetworkInfo feeds them the live one. Adapters joins both sources by interface name.
 */
#include "network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/route.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace platform::sys {
namespace {

struct Route {
    std::string interfaceName;
    bool isDefault = false;
    int metric = 0;
};

// The rows of /proc/net/route (the header line is skipped).
std::vector<Route> ParseRoutes(std::string_view table) {
    std::vector<Route> routes;
    std::istringstream in{std::string(table)};
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string iface, destination, gateway, flags, refCount, use, metric, mask;
        // Eight columns are needed and later ones ignored; a shorter row is skipped.
        if (!(row >> iface >> destination >> gateway >> flags >> refCount >> use >> metric >> mask)) continue;
        const unsigned long flagBits = std::strtoul(flags.c_str(), nullptr, 16);
        // Flags, destination and mask are hexadecimal, the metric decimal. A row with destination
        // 00000000, flags 0003, metric 100 and mask 00000000 becomes a default route of metric
        // 100; with mask 000000FF it would not be a default.
        Route r{iface,
                (flagBits & RTF_UP) && std::strtoul(destination.c_str(), nullptr, 16) == 0 &&
                    std::strtoul(mask.c_str(), nullptr, 16) == 0,
                std::atoi(metric.c_str())};
        routes.push_back(std::move(r));
    }
    return routes;
}

std::string ReadRouteTable() {
    std::ifstream in("/proc/net/route");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::string DefaultRouteInterface(std::string_view routeTable) {
    std::optional<Route> best;
    // The strict comparison lets the earlier row win a tie: of metrics 100, 20 and 20, the second
    // row is chosen.
    for (const Route& r : ParseRoutes(routeTable))
        if (r.isDefault && (!best || r.metric < best->metric)) best = r;
    return best ? best->interfaceName : std::string();
}

int InterfaceMetric(std::string_view routeTable, std::string_view interfaceName) {
    // Optional, because 0 is a valid metric and must not be confused with having found no route
    // yet.
    std::optional<int> metric;
    for (const Route& r : ParseRoutes(routeTable))
        if (r.interfaceName == interfaceName && (!metric || r.metric < *metric)) metric = r.metric;
    return metric.value_or(0);
}

std::vector<NetworkAdapterInfo> SystemNetworkInfo::Adapters() {
    std::vector<NetworkAdapterInfo> adapters;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return adapters;
    // Read once, so that the default flag and the metrics of all adapters come from the same
    // table.
    const std::string routes = ReadRouteTable();
    const std::string defaultInterface = DefaultRouteInterface(routes);
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        // An entry may come without an address, so the pointer is tested before its family is
        // read.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        if ((a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP)) continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
        // getifaddrs lists an interface once per address, so further addresses join the adapter
        // already collected. The pointer is looked up anew for each entry because emplace_back may
        // move the elements.
        NetworkAdapterInfo* adapter = nullptr;
        for (NetworkAdapterInfo& known : adapters)
            if (known.name == a->ifa_name) adapter = &known;
        if (!adapter) {
            adapter = &adapters.emplace_back();
            adapter->name = adapter->description = a->ifa_name;
            adapter->index = if_nametoindex(a->ifa_name);
            adapter->isDefault = adapter->name == defaultInterface;
            adapter->metric = InterfaceMetric(routes, adapter->name);
        }
        adapter->addresses.push_back(text);
    }
    freeifaddrs(list);
    return adapters;
}

unsigned SystemNetworkInfo::DefaultRouteIndex() {
    const std::string name = DefaultRouteInterface(ReadRouteTable());
    // if_nametoindex itself answers 0 on failure, so an interface that has vanished since the
    // table was read looks like no default route.
    return name.empty() ? 0 : if_nametoindex(name.c_str());
}

std::string SystemNetworkInfo::FullyQualifiedName() {
    // The array starts zeroed and gethostname is told one byte less, so the name stays terminated
    // even if it is cut off.
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0 || !host[0]) return "localhost";
    addrinfo hints{};
    hints.ai_flags = AI_CANONNAME;
    hints.ai_family = AF_UNSPEC;
    addrinfo* result = nullptr;
    std::string name = host;
    if (getaddrinfo(host, nullptr, &hints, &result) == 0) {
        // AI_CANONNAME puts the name in the first result only, so the rest of the list need not be
        // searched. If the lookup fails, the plain host name stands.
        if (result && result->ai_canonname && result->ai_canonname[0]) name = result->ai_canonname;
        freeaddrinfo(result);
    }
    return name;
}

// Takes the first adapter marked as default, so a test must set isDefault itself.
unsigned FixedNetworkInfo::DefaultRouteIndex() {
    for (const NetworkAdapterInfo& a : adapters)
        if (a.isDefault) return a.index;
    return 0;
}

}  // namespace platform::sys

namespace platform {
template <>
sys::NetworkInfo& RealBackend<sys::NetworkInfo>() {
    static sys::SystemNetworkInfo network;
    return network;
}
}  // namespace platform
