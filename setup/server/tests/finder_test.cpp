// The instance finder: entries and their names, the clusters of this
// computer through pg_lsclusters on test clusters, the network browse with
// the server list's rules, the search thread and its stop, and the
// announcement of the cluster.
#include <gtest/gtest.h>

#include <thread>

#include "cluster_announcement.h"
#include "dns_sd.h"
#include "server_finder.h"
#include "server_fixture.h"
#include "sql_access.h"

namespace setup::server {
namespace {
namespace sys = platform::sys;

class FinderTest : public testing::ServerTest {
protected:
    std::vector<std::string> Names(const CSQLServerFinder& finder) {
        std::vector<std::string> names;
        finder.ForEachEntry([&](const ServerEntryPtr& e) { names.push_back(e->GetName()); });
        return names;
    }
    sys::DnsSdService Announcement(const std::string& host, const std::string& instance) {
        sys::DnsSdService s{"Taldrin database on " + host, host, 5433, {}};
        if (!instance.empty()) s.txt = {"txtvers=1", "instance=" + instance};
        return s;
    }
    sys::FixedBrowser browser;
    sys::ScopedBackend<sys::ServiceBrowser> browserBackend{browser};
};

TEST_F(FinderTest, EntriesAreNamedServerBackslashInstanceAndListedOnce) {
    CSQLServerEntry e;
    EXPECT_EQ(e.GetName(), "");
    e.SetAttribute("InstanceName", "TALDRIN");
    EXPECT_EQ(e.GetName(), "\\TALDRIN");
    e.SetAttribute("ServerName", "SRV");
    e.SetAttribute("servername", "ignored");  // names are case-sensitive
    EXPECT_EQ(e.GetName(), "SRV\\TALDRIN");

    CSQLServerFinder finder(*app);
    std::vector<std::string> found;
    browser.services = {Announcement("srv.local", "TALDRIN"), Announcement("plain.local", ""),
                        Announcement("srv.local", "TALDRIN"), Announcement("srv.local", "taldrin"),
                        Announcement("other.local", "A")};
    // Synchronous without callbacks.
    EXPECT_TRUE(finder.StartSearch(nullptr, nullptr, nullptr));
    EXPECT_EQ(Names(finder), (std::vector<std::string>{"other.local\\A", "srv.local\\TALDRIN", "srv.local\\taldrin"}));

    // A replacement is no new server: one callback per name.
    finder.Clear();
    bool finished = false;
    ASSERT_TRUE(finder.StartSearch([&](const ServerEntryPtr& entry, void*) { found.push_back(entry->GetName()); },
                                   [&](void*) { finished = true; }, nullptr));
    finder.StopSearch();  // joins; the browse had finished or stops between two servers
    finder.StartSearch([&](const ServerEntryPtr& entry, void*) { found.push_back(entry->GetName()); },
                       [&](void*) { finished = true; }, this);
    finder.StopSearch();
    EXPECT_LE(found.size(), 3u);
    finder.StopSearch();  // without a search: nothing
    browser.available = false;
    EXPECT_TRUE(finder.BrowseNetworkServers());  // no daemon: nothing found, no failure
}

TEST_F(FinderTest, TheClustersOfThisComputer) {
    CSQLServerFinder finder(*app);
    // No cluster configuration: nothing listed.
    finder.DiscoverLocalInstances();
    EXPECT_TRUE(Names(finder).empty());

    std::filesystem::permissions(Root(), std::filesystem::perms(0755));
    for (const auto& [name, port] : {std::pair<std::string, std::string>{"taldrin", "54331"}, {"second", "54332"}}) {
        const std::string data = Root() + "var/lib/postgresql/15/" + name;
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(Root() + "run/postgresql");
        Run({"chown", "-R", "postgres", Root() + "var/lib/postgresql", Root() + "run/postgresql"});
        Run({"env", "PG_CLUSTER_CONF_ROOT=" + Root() + "etc/postgresql", "pg_createcluster", "15", name, "-d", data, "-s",
             Root() + "run/postgresql", "-p", port, "-l", Root() + name + ".log"});
    }
    ASSERT_TRUE(finder.ReadRegisteredInstances());
    EXPECT_EQ(Names(finder), (std::vector<std::string>{"TESTHOST\\SECOND", "TESTHOST\\TALDRIN"}));
    finder.ForEachEntry([](const ServerEntryPtr& e) { EXPECT_EQ(e->GetAttribute("Version"), "15"); });
    // Their ports resolve "host\instance".
    EXPECT_EQ(ResolveServerName("testhost\\taldrin", *app).port, 54331);
}

TEST_F(FinderTest, TheClusterIsAnnouncedByAStaticServiceFile) {
    std::string error;
    ASSERT_TRUE(AnnounceCluster(54331, error)) << error;
    EXPECT_EQ(ReadFile(ClusterAnnouncementPath()),
              "<?xml version=\"1.0\" standalone='no'?>\n<!DOCTYPE service-group SYSTEM \"avahi-service.dtd\">\n"
              "<service-group>\n  <name replace-wildcards=\"yes\">Taldrin database on %h</name>\n  <service>\n"
              "    <type>_postgresql._tcp</type>\n    <port>54331</port>\n    <txt-record>instance=TALDRIN</txt-record>\n"
              "  </service>\n</service-group>\n");
    EXPECT_TRUE(WithdrawClusterAnnouncement());
    EXPECT_FALSE(std::filesystem::exists(ClusterAnnouncementPath()));
    EXPECT_TRUE(WithdrawClusterAnnouncement());
}

}  // namespace
}  // namespace setup::server

namespace setup::server {
namespace {

// Run by dns_sd_test.sh inside namespaces of their own, with a private
// Avahi daemon reading TALDRIN_TEST_AVAHI_SERVICES.
class DnsSdTest : public testing::ServerTest {};

TEST_F(DnsSdTest, TheAnnouncedInstanceIsListed) {
    const char* services = std::getenv("TALDRIN_TEST_AVAHI_SERVICES");
    if (!services) GTEST_SKIP() << "needs the private Avahi daemon of dns_sd_test.sh";
    std::string error;
    ASSERT_TRUE(AnnounceCluster(54331, error)) << error;
    std::filesystem::copy_file(ClusterAnnouncementPath(), std::string(services) + "/taldrin-postgresql.service",
                               std::filesystem::copy_options::overwrite_existing);
    CSQLServerFinder finder(*app);
    finder.browseTimeoutMs = 2000;
    std::vector<std::string> names;
    for (int attempt = 0; attempt < 10 && names.empty(); ++attempt) {  // the daemon reloads its files on its own
        EXPECT_TRUE(finder.BrowseNetworkServers());
        finder.ForEachEntry([&](const ServerEntryPtr& e) {
            if (e->GetAttribute("InstanceName") == "TALDRIN") names.push_back(e->GetAttribute("ServerName"));
        });
    }
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(names[0].find(".local"), std::string::npos) << names[0];
}

}  // namespace
}  // namespace setup::server
