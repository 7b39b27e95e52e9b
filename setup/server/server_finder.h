// The application's list of database server instances: the clusters of
// this computer (pg_lsclusters) and the instances announced on the network
// by DNS-SD, each one entry under its display name "server\instance".
//
// Threads: DiscoverLocalInstances, Clear, StartSearch, StopSearch and the
// walks of the entries run on the GUI thread; a running search adds
// entries and calls onServerFound on its own thread.  One lock guards the
// entries; the callbacks run outside it.  StopSearch clears the callbacks
// under a second lock that a running callback holds, so once it returns no
// callback runs or will run; the search thread is always joined.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace setup {
class CSetupApp;
}

namespace setup::server {

class CSQLServerEntry {
public:
    const std::string& GetName() const { return name_; }
    // Stores the value; "ServerName" and "InstanceName" recompose the name
    // as ServerName + "\" + InstanceName.
    void SetAttribute(const std::string& attribute, const std::string& value);
    std::string GetAttribute(const std::string& attribute) const;

private:
    std::string name_;
    std::map<std::string, std::string> attributes_;
};

using ServerEntryPtr = std::shared_ptr<CSQLServerEntry>;

// The DNS-SD type of the announced instances and the TXT key of the
// instance name.
inline constexpr const char* kInstanceServiceType = "_postgresql._tcp";
inline constexpr const char* kInstanceTxtKey = "instance";

class CSQLServerFinder {
public:
    using FoundCallback = std::function<void(const ServerEntryPtr&, void* context)>;
    using FinishedCallback = std::function<void(void* context)>;

    explicit CSQLServerFinder(const CSetupApp& app) : app_(app) {}
    ~CSQLServerFinder();
    CSQLServerFinder(const CSQLServerFinder&) = delete;
    CSQLServerFinder& operator=(const CSQLServerFinder&) = delete;

    // Stores the entry under its name (replacing one of the same name);
    // a new name is reported to onServerFound on the calling thread.
    void AddServer(const ServerEntryPtr& entry);
    // The clusters of this computer; false when pg_lsclusters cannot run.
    bool ReadRegisteredInstances();
    void DiscoverLocalInstances();
    // One browse of the network's announcements; true also when nothing
    // answered.
    bool BrowseNetworkServers();
    // Both callbacks null: browses on the calling thread and answers its
    // result.  Otherwise starts the search thread.
    bool StartSearch(FoundCallback onServerFound, FinishedCallback onSearchFinished, void* context);
    void StopSearch();
    void Clear();
    // Walks the entries in name order under the lock.
    void ForEachEntry(const std::function<void(const ServerEntryPtr&)>& visit) const;

    // How long one network browse may take.
    int browseTimeoutMs = 3000;

private:
    // Adds the instance named by one piece of a server list ("srv\inst";
    // a piece without a backslash is a default instance and left out).
    void AddPiece(const std::string& piece);

    const CSetupApp& app_;
    mutable std::mutex entriesMutex_;
    std::map<std::string, ServerEntryPtr> entries_;
    std::mutex callbackMutex_;
    FoundCallback onServerFound_;
    FinishedCallback onSearchFinished_;
    void* context_ = nullptr;
    std::thread searchThread_;
    std::atomic<bool> stopRequested_{false};
};

}  // namespace setup::server
