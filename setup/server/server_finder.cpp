/*
 * Gathers database server instances into one map keyed by display name, from this computer's
 * cluster list and from a DNS-SD browse. Both sources build an entry, set its attributes and pass
 * it to AddServer, which stores it and reports a name not yet in the map. A search thread runs the
 * browse, reports its end and then drops the callbacks. The stop flag ends a browse early, while
 * the callback lock decides whether a last report still goes out.
 */
#include "server_finder.h"

#include "dns_sd.h"
#include "setup_app.h"
#include "sql_access.h"
#include "text_file.h"

namespace setup::server {
namespace sys = platform::sys;

void CSQLServerEntry::SetAttribute(const std::string& attribute, const std::string& value) {
    attributes_[attribute] = value;
    // After ServerName "PC" the name is "PC\", and InstanceName "MAIN" makes it "PC\MAIN". Both
    // must be set before AddServer, which takes the map key from the name at that moment.
    if (attribute == "ServerName" || attribute == "InstanceName")
        name_ = GetAttribute("ServerName") + "\\" + GetAttribute("InstanceName");
}

std::string CSQLServerEntry::GetAttribute(const std::string& attribute) const {
    const auto found = attributes_.find(attribute);
    return found == attributes_.end() ? std::string() : found->second;
}

CSQLServerFinder::~CSQLServerFinder() { StopSearch(); }

void CSQLServerFinder::AddServer(const ServerEntryPtr& entry) {
    bool added = false;
    {
        const std::lock_guard<std::mutex> lock(entriesMutex_);
        // The index operator creates a null slot for an unknown name, so null here means new.
        ServerEntryPtr& slot = entries_[entry->GetName()];
        added = slot == nullptr;
        slot = entry;
    }
    if (!added) return;
    // Outside the entries' lock: a window's callback may wait for the GUI
    // thread, which may itself wait for that lock.
    const std::lock_guard<std::mutex> lock(callbackMutex_);
    if (onServerFound_) onServerFound_(entry, context_);
}

bool CSQLServerFinder::ReadRegisteredInstances() {
    std::vector<ClusterInfo> clusters;
    if (!ListLocalClusters(clusters)) return false;
    for (const ClusterInfo& c : clusters) {
        auto entry = std::make_shared<CSQLServerEntry>();
        entry->SetAttribute("ServerName", app_.GetComputerName());
        entry->SetAttribute("InstanceName", sys::ToUpperAscii(c.name));
        entry->SetAttribute("Version", c.version);
        AddServer(entry);
    }
    return true;
}

void CSQLServerFinder::DiscoverLocalInstances() { ReadRegisteredInstances(); }

void CSQLServerFinder::AddPiece(const std::string& piece) {
    const std::size_t backslash = piece.find('\\');
    if (backslash == std::string::npos) return;
    auto entry = std::make_shared<CSQLServerEntry>();
    entry->SetAttribute("ServerName", piece.substr(0, backslash));
    entry->SetAttribute("InstanceName", piece.substr(backslash + 1));
    AddServer(entry);
}

bool CSQLServerFinder::BrowseNetworkServers() {
    // Each announcement is one piece of the server list: its host and the
    // instance of its TXT record.
    sys::Current<sys::ServiceBrowser>().Browse(
        kInstanceServiceType,
        [this](const sys::DnsSdService& service) {
            if (stopRequested_.load()) return false;
            const std::string instance = service.TxtValue(kInstanceTxtKey);
            // A host without an instance gives a piece without a backslash, which AddPiece drops.
            AddPiece(instance.empty() ? service.host : service.host + "\\" + instance);
            return !stopRequested_.load();
        },
        browseTimeoutMs, &stopRequested_);
    return true;
}

bool CSQLServerFinder::StartSearch(FoundCallback onServerFound, FinishedCallback onSearchFinished, void* context) {
    // A finished thread stays joinable until joined, and assigning over a joinable std::thread
    // terminates the program. Joining first also keeps the reset below from reviving an old search
    // that was told to stop.
    if (searchThread_.joinable()) StopSearch();
    stopRequested_.store(false);
    const bool synchronous = !onServerFound && !onSearchFinished;
    {
        const std::lock_guard<std::mutex> lock(callbackMutex_);
        onServerFound_ = std::move(onServerFound);
        onSearchFinished_ = std::move(onSearchFinished);
        context_ = synchronous ? nullptr : context;
    }
    if (synchronous) return BrowseNetworkServers();
    try {
        searchThread_ = std::thread([this] {
            BrowseNetworkServers();
            // If StopSearch took this lock first, the finished callback is already null, so a
            // stopped search reports no end.
            const std::lock_guard<std::mutex> lock(callbackMutex_);
            if (onSearchFinished_) onSearchFinished_(context_);
            onServerFound_ = nullptr;
            onSearchFinished_ = nullptr;
            context_ = nullptr;
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CSQLServerFinder::StopSearch() {
    if (!searchThread_.joinable()) return;
    stopRequested_.store(true);
    {
        // Waits for a callback that runs now; none starts afterwards.
        const std::lock_guard<std::mutex> lock(callbackMutex_);
        onServerFound_ = nullptr;
        onSearchFinished_ = nullptr;
        context_ = nullptr;
    }
    // Joined after the callback lock is released, because the search thread needs that lock to
    // finish.
    searchThread_.join();
}

void CSQLServerFinder::Clear() {
    const std::lock_guard<std::mutex> lock(entriesMutex_);
    entries_.clear();
}

void CSQLServerFinder::ForEachEntry(const std::function<void(const ServerEntryPtr&)>& visit) const {
    // The visitor runs under this non-recursive lock, so it must not call AddServer, Clear or
    // ForEachEntry on the same finder.
    const std::lock_guard<std::mutex> lock(entriesMutex_);
    for (const auto& [name, entry] : entries_) visit(entry);
}

}  // namespace setup::server
