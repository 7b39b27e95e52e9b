// Utilities: versions, operating-system tests, settings reads by view,
// path tests, the firewall operations and the process exit status.
#include <gtest/gtest.h>

#include "dotted_version.h"
#include "core_fixture.h"
#include "firewall_rules.h"
#include "utilities.h"
#include "volumes.h"

namespace setup {
namespace {
namespace sys = platform::sys;

// Parsing reads up to four decimal fields and fills absent ones with 0. A fifth field is ignored,
// and a text that does not begin with a number gives the zero version. Fields hold 16 bits, so
// 65537 becomes 1.
TEST(DottedVersionTest, ParseCompareAndFormat) {
    struct Case {
        const char* text;
        DottedVersion version;
    } cases[] = {
        {"19.0.0020", {19, 0, 20, 0}}, {"26.1.0389", {26, 1, 389, 0}}, {"3", {3, 0, 0, 0}},
        {"3.1", {3, 1, 0, 0}},         {"1.2.3.4.5", {1, 2, 3, 4}},    {"65537.1", {1, 1, 0, 0}},
        {"x.1", {}},                   {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(DottedVersion::Parse(c.text), c.version) << c.text;
    // The product comparison looks at the first three fields only: 389.0 and 389.7 are equal, and
    // 388.9 is less than 389.0 despite its larger fourth field.
    EXPECT_EQ(DottedVersion(26, 1, 389, 0).CompareProductVersion({26, 1, 389, 7}), 0);
    EXPECT_EQ(DottedVersion(26, 1, 388, 9).CompareProductVersion({26, 1, 389, 0}), -1);
    EXPECT_EQ(DottedVersion(27, 0, 0, 0).CompareProductVersion({26, 9, 999, 0}), 1);
    EXPECT_LT(DottedVersion(3, 0, 0, 0), DottedVersion(3, 1, 0, 0));
    // The padding is put back only by the format. Parse read "0020" as decimal 20, not as octal
    // 16.
    EXPECT_EQ(DottedVersion(19, 0, 20, 0).Format("%i.%i.%04i"), "19.0.0020");
    // Four fields of 16 bits each, the major number on top, so comparing the packed values orders
    // the versions.
    EXPECT_EQ(DottedVersion(1, 2, 3, 4).Value(), 0x0001000200030004ull);
    DottedVersion v(1, 0, 0, 0);
    v.Clear();
    EXPECT_TRUE(v.IsZero());
}

// A process status keeps only the low 8 bits on POSIX systems. 1536 is 6 * 256, so passing it on
// unchanged would end as 0 and look like a success; it has to become 1.
TEST(ExitStatusTest, EverySetupCodeHasItsStatusAndNoFailureEndsWithZero) {
    struct Case {
        int code, status;
    } cases[] = {
        {0, 0},     {1602, 2},  {1603, 3},  {1605, 5},  {1610, 10}, {1612, 12}, {1613, 13}, {1618, 18},
        {1619, 19}, {1621, 21}, {1632, 32}, {1633, 33}, {1641, 41}, {3010, 30}, {1536, 1},  {-1, 1},
        {1625, 1},  {5, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ProcessExitStatus(c.code), c.status) << c.code;
    EXPECT_FALSE(SystemErrorText(1603).empty());
    // An unknown code gives an empty text, which lets a caller tell it from a known one.
    EXPECT_TRUE(SystemErrorText(12345).empty());
}

class UtilitiesTest : public testing::CoreTest {};

TEST_F(UtilitiesTest, SettingsReadsByView) {
    // One key exists only in the 32-bit view and the other only in the 64-bit view, so a read
    // through the wrong view cannot succeed by accident. Numbers are stored in hexadecimal:
    // 0000000a is read as 10.
    WriteFile("etc/opt/Kelvaran/registry.reg",
              "[32-bit\\Software\\Kelvaran\\Taldrin 2026]\n"
              "\"InstallDir\"=\"/opt/Kelvaran/Taldrin 2026/\\0garbage after the end\"\n"
              "\"InstallMode\"=dword:00000002\n"
              "\"Text\"=\"a\"\n"
              "[64-bit\\Software\\Kelvaran\\Ferrowl]\n"
              "\"Version\"=dword:0000000a\n");
    const auto machine = sys::Hive::Machine;
    std::string text = "unchanged";
    std::uint32_t number = 77;
    // Without a view argument the read goes to the 32-bit view, where this key is stored.
    EXPECT_TRUE(ReadRegString(machine, "Software\\Kelvaran\\Taldrin 2026", "InstallDir", text));
    EXPECT_EQ(text, "/opt/Kelvaran/Taldrin 2026/");  // cut at the first NUL
    EXPECT_TRUE(ReadRegDword(machine, "Software\\Kelvaran\\Taldrin 2026", "InstallMode", number, 1));
    EXPECT_EQ(number, 2u);
    EXPECT_TRUE(ReadRegDword(machine, "Software\\Kelvaran\\Ferrowl", "Version", number, 2));
    EXPECT_EQ(number, 10u);

    // Marker values for the misses below: a read that fails must leave its output as it was, so
    // callers can preset a default.
    text = "unchanged";
    number = 77;
    struct Case {
        const char* key;
        const char* name;
        int view;
    } misses[] = {
        {"Software\\Kelvaran\\Taldrin 2026", "InstallMode", 2},  // the wrong view
        {"Software\\Kelvaran\\Ferrowl", "Version", 0},
        {"Software\\Kelvaran\\Taldrin 2026", "Text", 0},         // a text is no number
        {"Software\\Kelvaran\\Taldrin 2026", "Missing", 0},
        {"Software\\Nothing", "InstallMode", 0},
    };
    for (const Case& c : misses) {
        EXPECT_FALSE(ReadRegDword(machine, c.key, c.name, number, c.view)) << c.name << c.view;
        // The number is not set again between the cases, so one case that writes to it would fail
        // here and in those after it.
        EXPECT_EQ(number, 77u);
    }
    EXPECT_FALSE(ReadRegString(machine, "Software\\Kelvaran\\Taldrin 2026", "InstallMode", text));  // a number is no text
    EXPECT_FALSE(ReadRegString(machine, "Software\\Kelvaran\\Taldrin 2026", "InstallDir", text, 2));
    EXPECT_EQ(text, "unchanged");
    // Key names match without regard to case, SOFTWARE for Software, but the view and the hive
    // must still be the right ones.
    EXPECT_TRUE(RegKeyExists(machine, "SOFTWARE\\Kelvaran\\Ferrowl", 2));
    EXPECT_FALSE(RegKeyExists(machine, "Software\\Kelvaran\\Ferrowl", 1));
    EXPECT_FALSE(RegKeyExists(sys::Hive::User, "Software\\Kelvaran\\Ferrowl", 2));

    // A damaged hive reads as missing and leaves the outputs alone.
    WriteFile("etc/opt/Kelvaran/registry.reg", "[32-bit\\Software\\Kelvaran\\Taldrin 2026]\n\"InstallMode\"=2\n");
    // The file above gives the number without its "dword:" prefix. That one line makes the value
    // unreadable, and the read reports it like an absent one.
    EXPECT_FALSE(ReadRegDword(machine, "Software\\Kelvaran\\Taldrin 2026", "InstallMode", number));
    EXPECT_EQ(number, 77u);
}

// The system is fixed at debian 12.5.0. The fields are compared in order of weight, so 11.9.9 is
// met although its 9 is greater than 5, and 12.5.1 is missed by the patch alone. Another id fails
// whatever its numbers are.
TEST_F(UtilitiesTest, OperatingSystemTests) {
    sys::FixedEnvironment environment;
    environment.facts.os.id = "debian";
    environment.facts.os.major = 12;
    environment.facts.os.minor = 5;
    environment.facts.architecture = sys::kArchitectureAmd64;
    app->ReadEnvironment(environment);
    struct Case {
        const char* id;
        int major, minor, patch;
        bool atLeast, exactly;
    } cases[] = {
        {"debian", 12, 0, 0, true, false}, {"debian", 12, 5, 0, true, true}, {"debian", 12, 5, 1, false, false},
        {"debian", 11, 9, 9, true, false}, {"debian", 13, 0, 0, false, false}, {"ubuntu", 12, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app->IsOsAtLeast(c.id, c.major, c.minor, c.patch), c.atLeast) << c.major << "." << c.minor;
        EXPECT_EQ(app->IsOsExactly(c.id, c.major, c.minor, c.patch), c.exactly) << c.major << "." << c.minor;
    }
    EXPECT_TRUE(app->Is64BitWindows());
    environment.facts.architecture = sys::kArchitectureArm64;
    // The app has to read the environment again after the change. arm64 then gives false, so the
    // test asks for amd64 and not for the word size.
    app->ReadEnvironment(environment);
    EXPECT_FALSE(app->Is64BitWindows());

    environment.facts.currencySymbol = "R$";
    // GetUserLocaleString takes no app and reads the current environment backend, so the fixed one
    // must be installed for this scope, not just passed to ReadEnvironment.
    sys::ScopedBackend<sys::Environment> installed(environment);
    std::string symbol;
    EXPECT_TRUE(GetUserLocaleString(LocaleInfo::CurrencySymbol, symbol));
    EXPECT_EQ(symbol, "R$");
}

// Builds the smallest tree that passes, then breaks it. Names ending in a slash become folders and
// the others empty files, which is enough because only existence is tested, not content.
TEST_F(UtilitiesTest, ProcessDataFolderOfAnEarlierRelease) {
    const char* entries[] = {"DB/Bevel/", "DB/Drill/", "DB/Straight/nest.mdb", "DB/Straight/nesti.mdb",
                             "DB/PartLib.mdb", "PP/Bevel/", "PP/Straight/"};
    for (const char* e : entries) {
        const std::string path = std::string(e);
        if (path.back() == '/') std::filesystem::create_directories(Root() + "old/PD/" + path);
        else WriteFile("old/PD/" + path, "");
    }
    EXPECT_TRUE(IsProcessDataFolder("/old/PD"));
    EXPECT_TRUE(IsProcessDataFolder("/old/PD/"));
    // An empty name is refused outright and not taken for the root or the current folder.
    EXPECT_FALSE(IsProcessDataFolder(""));
    std::filesystem::create_directories(Root() + "empty");
    EXPECT_FALSE(IsProcessDataFolder("/empty/"));
    // A tree copied from Windows may spell its names in any case.
    std::filesystem::rename(Root() + "old/PD/DB/Straight", Root() + "old/PD/DB/STRAIGHT");
    // Now both a folder and a file inside it differ in case, so the second lookup succeeds only if
    // it continues from the folder's real name on disk.
    std::filesystem::rename(Root() + "old/PD/DB/STRAIGHT/nest.mdb", Root() + "old/PD/DB/STRAIGHT/Nest.MDB");
    EXPECT_TRUE(IsProcessDataFolder("/old/PD/"));
    // remove deletes a folder only when it is empty, which this one is, so the tree loses exactly
    // one entry.
    std::filesystem::remove(Root() + "old/PD/PP/Straight");
    EXPECT_FALSE(IsProcessDataFolder("/old/PD/"));  // lacks only PP/Straight
}

// A path counts as a network path either by its leading double slash or by the type of the volume
// it lies on. The fixed mount table has a local root and one cifs share below the test root.
TEST_F(UtilitiesTest, NetworkPathsAndFolderForms) {
    sys::FixedVolumeInfo volumes;
    for (const sys::MountEntry& m : sys::ParseMountInfo("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                                         "2 1 0:40 / " + Root() + "mnt/share rw - cifs //srv/pd rw\n"))
        volumes.volumes.push_back({m, {}, false});
    sys::ScopedBackend<sys::VolumeInfo> installed(volumes);
    EXPECT_TRUE(app->IsNetworkPath("//srv/pd/"));
    EXPECT_TRUE(app->IsNetworkPath("/mnt/share/PD/"));  // a machine path, under the root
    EXPECT_FALSE(app->IsNetworkPath("/var/opt/PD/"));
    EXPECT_EQ(WithOneTrailingSlash("/a//"), "/a/");
    EXPECT_EQ(WithOneTrailingSlash("/a"), "/a/");
    // Leading blanks and one sign are accepted, and reading stops at the first character that is
    // no digit. A text without digits gives 0, and a number too large is held at 2147483647.
    EXPECT_EQ(DecimalValue("  -12abc"), -12);
    EXPECT_EQ(DecimalValue("abc"), 0);
    EXPECT_EQ(DecimalValue("99999999999"), 0x7FFFFFFF);
}

TEST_F(UtilitiesTest, FirewallOperationsLogTheirFailures) {
    sys::MemoryFirewallStore store;
    sys::ScopedBackend<sys::FirewallStore> installed(store);
    EXPECT_EQ(app->AddFirewallRule("/opt/x/tdsrv", "Taldrin Server 2026", "Taldrin 2026", sys::kProtocolTcp,
                                   sys::kDirectionIn),
              0);
    // Adding a rule under an existing name replaces it. One rule remains, with the path of the
    // second call.
    EXPECT_EQ(app->AddFirewallRule("/opt/y/tdsrv", "Taldrin Server 2026", "Taldrin 2026", sys::kProtocolTcp,
                                   sys::kDirectionIn),
              0);
    ASSERT_EQ(store.contents.rules.size(), 1u);
    EXPECT_EQ(store.contents.rules[0].application, "/opt/y/tdsrv");
    EXPECT_EQ(store.contents.rules[0].profiles, sys::kAllFirewallProfiles);
    int profile = 0;
    EXPECT_EQ(app->GetFirewallProfile(profile), 0);
    // Preset to the opposite of the expected answer, so the check fails if the call leaves the
    // output unwritten.
    bool authorized = true;
    EXPECT_EQ(app->IsAuthorizedApplication(profile, "/medium/setup", authorized), 0);
    EXPECT_FALSE(authorized);
    EXPECT_EQ(app->AddAuthorizedApplication(profile, "/medium/setup", "Taldrin Setup"), 0);
    EXPECT_EQ(app->IsAuthorizedApplication(profile, "/medium/setup", authorized), 0);
    EXPECT_TRUE(authorized);
    EXPECT_EQ(app->RemoveAuthorizedApplication(profile, "/medium/setup"), 0);
    EXPECT_EQ(app->RemoveFirewallRule("Taldrin Server 2026"), 0);
    EXPECT_EQ(app->RemoveFirewallRule("Taldrin Server 2026"), 0);  // a missing name succeeds

    // From here on the operations fail, first on writing and then on reading. The successful calls
    // before this line have logged nothing.
    store.failWrites = true;
    EXPECT_EQ(app->AddFirewallRule("/a", "R", "G", sys::kProtocolTcp, sys::kDirectionIn), sys::kFirewallWriteFailed);
    sys::FileFirewallStore file;
    // Takes the place of the memory store for the rest of the test. It is declared after the store
    // it installs and is therefore destroyed before it.
    sys::ScopedBackend<sys::FirewallStore> fileStore(file);
    WriteFile("etc/opt/Kelvaran/firewall.rules", "nonsense\n");
    EXPECT_EQ(app->RemoveFirewallRule("R"), sys::kFirewallFileDamaged);
    const std::vector<std::string> lines = LogLines();
    // Two lines for each of the two failures, a headline with the rule's name and then the detail.
    // The last detail names the damaged file and the line in it.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Error adding rule \"R\".");
    EXPECT_EQ(lines[2], "Error removing rule \"R\".");
    EXPECT_NE(lines[3].find("firewall.rules, line 1"), std::string::npos);
}

}  // namespace
}  // namespace setup
