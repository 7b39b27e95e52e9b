// The firewall rule store: rules by name, authorized applications, damage.
#include <gtest/gtest.h>

#include "firewall_rules.h"
#include "test_root.h"

namespace platform::sys {
namespace {

// The store works on the file below the test root, so the rules of the real machine are not
// touched.
class FirewallRulesTest : public testing::TestRoot {
protected:
    FileFirewallStore store;
};

TEST_F(FirewallRulesTest, RulesAreReplacedAndRemovedByName) {
    std::string error;
    const FirewallRule server{"Taldrin Server 2026", "/opt/Kelvaran/Taldrin 2026/bin/tdsrv", "Taldrin 2026"};
    // Keeps the name of the first rule but changes the application and protocol. The quotes in the
    // path check that such text survives being written and read back.
    FirewallRule replaced = server;
    replaced.application = "/opt/other \"quoted\"";
    replaced.protocol = kProtocolUdp;
    const FirewallRule sql{"Taldrin SQL", "/usr/lib/postgresql/15/bin/postgres", "Taldrin 2026"};
    EXPECT_EQ(AddFirewallRule(store, server, error), 0);
    EXPECT_EQ(AddFirewallRule(store, sql, error), 0);
    EXPECT_EQ(AddFirewallRule(store, replaced, error), 0);
    // Removing an unknown name counts as success.
    EXPECT_EQ(RemoveFirewallRule(store, "No such rule", error), 0);

    FirewallRules rules;
    FileError fileError;
    ASSERT_EQ(store.Read(rules, fileError), ReadStatus::Ok) << fileError.Message();
    // The replaced rule now stands after the SQL rule: adding a known name drops the old entry and
    // appends the new one.
    EXPECT_EQ(rules.rules, (std::vector<FirewallRule>{sql, replaced}));

    EXPECT_EQ(RemoveFirewallRule(store, sql.name, error), 0);
    ASSERT_EQ(store.Read(rules, fileError), ReadStatus::Ok);
    EXPECT_EQ(rules.rules, std::vector<FirewallRule>{replaced});
}

TEST_F(FirewallRulesTest, AuthorizedApplicationsPerProfile) {
    std::string error;
    // Starts as true so that the first query must actively set it to false.
    bool authorized = true;
    const std::string setup = "/media/cdrom/bin/setup";
    EXPECT_EQ(IsAuthorizedApplication(store, kCurrentFirewallProfile, setup, authorized, error), 0);
    EXPECT_FALSE(authorized);
    EXPECT_EQ(AddAuthorizedApplication(store, kCurrentFirewallProfile, setup, "Taldrin Setup", error), 0);
    EXPECT_EQ(IsAuthorizedApplication(store, kCurrentFirewallProfile, setup, authorized, error), 0);
    EXPECT_TRUE(authorized);
    // An entry holds for its own profile only, so the same path is unknown in profile 2.
    EXPECT_EQ(IsAuthorizedApplication(store, 2, setup, authorized, error), 0);
    EXPECT_FALSE(authorized);
    EXPECT_EQ(IsAuthorizedApplication(store, kCurrentFirewallProfile, "/MEDIA/CDROM/bin/setup", authorized, error), 0);
    EXPECT_FALSE(authorized);  // paths compare exactly
    EXPECT_EQ(RemoveAuthorizedApplication(store, kCurrentFirewallProfile, setup, error), 0);
    // The second removal finds nothing and still returns 0, so cleaning up can be repeated.
    EXPECT_EQ(RemoveAuthorizedApplication(store, kCurrentFirewallProfile, setup, error), 0);
    EXPECT_EQ(IsAuthorizedApplication(store, kCurrentFirewallProfile, setup, authorized, error), 0);
    EXPECT_FALSE(authorized);
}

TEST_F(FirewallRulesTest, ADamagedStoreIsReportedAndLeftAlone) {
    // The first rule is complete with seven fields, the second has only four. One bad line makes
    // the whole file count as damaged.
    const std::string text = "rule \"A\" \"/a\" \"G\" 6 1 2147483647 1\nrule \"B\" \"/b\" 6 1\n";
    const std::string path = WriteFile("etc/opt/Kelvaran/firewall.rules", text);
    std::string error;
    EXPECT_EQ(AddFirewallRule(store, {"C", "/c", "G"}, error), kFirewallFileDamaged);
    EXPECT_NE(error.find(path + ", line 2"), std::string::npos) << error;
    // Refused even though rule "A" itself is well formed, because rewriting the file would lose
    // the line that could not be read.
    EXPECT_EQ(RemoveFirewallRule(store, "A", error), kFirewallFileDamaged);
    EXPECT_EQ(ReadFile(path), text);

    MemoryFirewallStore memory;
    // Makes the write fail after a good read, which must give a different code from damage.
    memory.failWrites = true;
    EXPECT_EQ(AddFirewallRule(memory, {"C", "/c", "G"}, error), kFirewallWriteFailed);
}

}  // namespace
}  // namespace platform::sys
