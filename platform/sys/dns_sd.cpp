/*
 * Finds services on the local network through the Avahi daemon and writes the XML by which that
 * daemon announces one. A browse runs on the calling thread: Browse turns a poll loop, from which
 * Avahi calls OnBrowsed for names and OnResolved for their details, and both share one state
 * object on Browse's stack. The loop ends when that state is finished, the time is up or the
 * caller's flag is set.
 */
#include "dns_sd.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/simple-watch.h>
#include <avahi-common/strlst.h>

#include <chrono>

namespace platform::sys {
namespace {

std::string XmlEscaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// One browse: the browser reports names, each is resolved, and the browse
// ends when the browser has reported all it has in cache and every
// resolver has answered.
struct Browse {
    AvahiSimplePoll* poll = nullptr;
    const std::function<bool(const DnsSdService&)>* onFound = nullptr;
    int pendingResolvers = 0;
    bool allForNow = false;
    bool stopped = false;

    void Finish() {
        // Both conditions are needed: the browser may be done while names are still being
        // resolved, and no resolver is pending before the first name arrives.
        if (stopped || (allForNow && pendingResolvers == 0)) avahi_simple_poll_quit(poll);
    }
};

void OnResolved(AvahiServiceResolver* r, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event, const char* name,
                const char*, const char*, const char* host, const AvahiAddress*, uint16_t port, AvahiStringList* txt,
                AvahiLookupResultFlags, void* data) {
    auto* b = static_cast<Browse*>(data);
    // A failed resolve skips this block but is still counted off below.
    if (event == AVAHI_RESOLVER_FOUND && !b->stopped) {
        DnsSdService service{name ? name : "", host ? host : "", int(port), {}};
        // TXT items carry a length and may hold zero bytes, so the size is passed along.
        for (AvahiStringList* item = txt; item; item = avahi_string_list_get_next(item))
            service.txt.emplace_back(reinterpret_cast<const char*>(avahi_string_list_get_text(item)),
                                     avahi_string_list_get_size(item));
        if (!(*b->onFound)(service)) b->stopped = true;
    }
    // Freed after its first answer, as a resolver left alive goes on reporting changes and would
    // be counted off again.
    avahi_service_resolver_free(r);
    --b->pendingResolvers;
    b->Finish();
}

void OnBrowsed(AvahiServiceBrowser* browser, AvahiIfIndex interface, AvahiProtocol protocol, AvahiBrowserEvent event,
               const char* name, const char* type, const char* domain, AvahiLookupResultFlags, void* data) {
    auto* b = static_cast<Browse*>(data);
    switch (event) {
    case AVAHI_BROWSER_NEW:
        // A resolver that could not be made calls nothing back, so counting it would keep the
        // browse open until the time limit.
        if (avahi_service_resolver_new(avahi_service_browser_get_client(browser), interface, protocol, name, type,
                                       domain, AVAHI_PROTO_UNSPEC, AvahiLookupFlags(0), OnResolved, b))
            ++b->pendingResolvers;
        break;
    case AVAHI_BROWSER_ALL_FOR_NOW: b->allForNow = true; break;
    case AVAHI_BROWSER_FAILURE: b->stopped = true; break;
    default: break;
    }
    b->Finish();
}

}  // namespace

std::string DnsSdService::TxtValue(const std::string& key) const {
    // The "=" is part of the match, so "id" does not find "idx=1"; the first match wins, and
    // "a=b=c" gives "b=c" for "a".
    for (const std::string& t : txt)
        if (t.rfind(key + "=", 0) == 0) return t.substr(key.size() + 1);
    return {};
}

bool AvahiBrowser::Browse(const std::string& type, const std::function<bool(const DnsSdService&)>& onFound,
                          int timeoutMs, const std::atomic<bool>* stop) {
    // The word struct is needed: inside this method plain Browse names the method.
    struct Browse state;
    state.onFound = &onFound;
    state.poll = avahi_simple_poll_new();
    if (!state.poll) return false;
    int error = 0;
    AvahiClient* client = avahi_client_new(avahi_simple_poll_get(state.poll), AvahiClientFlags(0), nullptr, nullptr, &error);
    bool ok = client != nullptr;
    AvahiServiceBrowser* browser = nullptr;
    if (ok) {
        // No interface or protocol is fixed, so a service reachable in several ways can be
        // reported more than once.
        browser = avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, type.c_str(), nullptr,
                                            AvahiLookupFlags(0), OnBrowsed, &state);
        ok = browser != nullptr;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (ok && std::chrono::steady_clock::now() < deadline && !(stop && stop->load())) {
        // Short rounds, so the time limit holds also while nothing happens.
        if (avahi_simple_poll_iterate(state.poll, 100) != 0) break;
    }
    // The client goes after its browser, taking pending resolvers with it, and the poll goes last,
    // since the client uses it.
    if (browser) avahi_service_browser_free(browser);
    if (client) avahi_client_free(client);
    avahi_simple_poll_free(state.poll);
    // Also true after a timeout or a stop: it tells that the search could start.
    return ok;
}

bool FixedBrowser::Browse(const std::string&, const std::function<bool(const DnsSdService&)>& onFound, int,
                          const std::atomic<bool>*) {
    if (!available) return false;
    for (const DnsSdService& s : services)
        if (!onFound(s)) break;
    return true;
}

}  // namespace platform::sys

namespace platform {
template <>
sys::ServiceBrowser& RealBackend<sys::ServiceBrowser>() {
    static sys::AvahiBrowser browser;
    return browser;
}
}  // namespace platform

namespace platform::sys {

std::string AvahiServiceFile(const std::string& name, const std::string& type, int port,
                             const std::vector<std::string>& txt) {
    // With replace-wildcards the daemon puts the host name in place of %h in the name.
    std::string text =
        "<?xml version=\"1.0\" standalone='no'?>\n<!DOCTYPE service-group SYSTEM \"avahi-service.dtd\">\n"
        "<service-group>\n  <name replace-wildcards=\"yes\">" + XmlEscaped(name) + "</name>\n  <service>\n"
        "    <type>" + XmlEscaped(type) + "</type>\n    <port>" + std::to_string(port) + "</port>\n";
    for (const std::string& t : txt) text += "    <txt-record>" + XmlEscaped(t) + "</txt-record>\n";
    return text + "  </service>\n</service-group>\n";
}

}  // namespace platform::sys
