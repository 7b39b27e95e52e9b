// The migration space check over a fixed mount table, and the measure of a
// real source and target.
#include <gtest/gtest.h>

#include <filesystem>

#include "migration_space.h"
#include "server_fixture.h"
#include "sql_access.h"

namespace setup {
namespace {
namespace sys = platform::sys;
namespace fs = std::filesystem;

// Volumes report bytes while the check works in megabytes of this size.
constexpr std::uint64_t kMB = 1 << 20;

// The check reads its volumes from a table built here, so that the expected figures are fixed
// whatever machine runs the test. Source and target folders are given as paths below the test
// root, while the expected locations carry the mount point with the root in front.
class MigrationSpace : public testing::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Three local volumes and a network mount below the root.
        AddVolume(1, "", "ext4", 1000, 5000);
        AddVolume(2, "src", "ext4", 3000, 8000);
        AddVolume(3, "deep", "xfs", 700, 900);
        AddVolume(4, "net", "cifs", 1000, 5000);
        // "data" lies on the root volume and "src/old" on the volume mounted at "src". The folders
        // must exist, because a missing one would be measured on its nearest existing parent.
        for (const char* folder : {"data", "src/old", "deep", "net/share"}) fs::create_directories(Root() + folder);
    }
    void AddVolume(unsigned minor, const std::string& folder, const std::string& type, std::uint64_t freeMB,
                   std::uint64_t totalMB) {
        sys::FixedVolumeInfo::Volume v;
        v.mount.id = int(minor);
        v.mount.major = 8;
        v.mount.minor = minor;
        v.mount.mountPoint = Root() + folder;
        // The root ends in a slash and a mount point does not, except for "/" itself. Mount() cuts
        // the slash in the same way, so that both give the same text.
        if (v.mount.mountPoint.size() > 1 && v.mount.mountPoint.back() == '/') v.mount.mountPoint.pop_back();
        v.mount.fsType = type;
        v.mount.source = type == "cifs" ? "//srv/share" : "/dev/sda" + std::to_string(minor);
        // The odd bytes show that sizes are cut to whole megabytes: 1000 MB and 123 bytes must be
        // reported as 1000.
        v.space = {freeMB * kMB + 123, totalMB * kMB + 456};
        volumes.volumes.push_back(v);
    }
    std::string Mount(const std::string& folder) const {
        std::string m = Root() + folder;
        if (m.back() == '/') m.pop_back();
        return m;
    }
    sys::FixedVolumeInfo volumes;
};

// The copied database counts on the server's volume, or on the target folder's in single workspace
// mode. Process data counts on the target folder's volume, and the reserved megabytes on both the
// source's and the target folder's, once where these coincide. With the source elsewhere and the
// server on the target's volume, the source needs 10 and the target 500 + 10 + 400 = 910. The
// tenth added for the comparison, here 91, is not part of the required figure.
TEST_F(MigrationSpace, NeedsByVolumeCase) {
    const std::string onRoot = "On drive " + Mount(""), onSrc = "On drive " + Mount("src");
    const std::string onServer = "On SQL server \"db\\TALDRIN\"";
    struct Case {
        const char* name;
        InstallMode mode;
        const char* source;   // below the root
        // A server's volume is recognised by its free and total space together: 1009 and 4991
        // match 1000 and 5000, while 1010 free with an equal total is already another volume.
        std::int64_t sdb, sres, spd, tsf, tst;
        // One volume that does not fit brings in the others too: with the server 10 MB off, the
        // root's 410 of 1000 MB is listed only because 950 + 95 exceeds the server's 1010.
        std::vector<SpaceShortage> expected;
    } cases[] = {
        // One volume for all: 910 + 91 > 1000 warns, 909 + 90 fits.
        {"all on one, too much", kModeSingleWorkspace, "/data/", 500, 10, 400, 0, 0, {{onRoot, 910, 1000}}},
        {"all on one, fits", kModeSingleWorkspace, "/data/", 500, 9, 400, 0, 0, {}},
        // The server's volume within 9 MB of the target folder's is that volume.
        {"server 9 MB off is the target's volume", kModeNetworkServer, "/data/", 500, 10, 400, 1009, 4991,
         {{onRoot, 910, 1000}}},
        {"server 10 MB off is another", kModeNetworkServer, "/data/", 950, 10, 400, 1010, 5000,
         {{onRoot, 410, 1000}, {onServer, 950, 1010}}},
        {"source elsewhere, server on the target's", kModeNetworkServer, "/src/old/", 500, 10, 400, 1000, 5000,
         {{onSrc, 10, 3000}, {onRoot, 910, 1000}}},
        {"source elsewhere, server on the source's", kModeNetworkServer, "/src/old/", 2800, 10, 800, 3005, 7995,
         {{onSrc, 2810, 3000}, {onRoot, 810, 1000}}},
        {"three volumes", kModeNetworkServer, "/src/old/", 2800, 10, 950, 9000, 9000,
         {{onSrc, 10, 3000}, {onRoot, 960, 1000}, {onServer, 2800, 9000}}},
        {"three volumes, all fit", kModeNetworkServer, "/src/old/", 100, 10, 300, 9000, 9000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MigrationMeasures m;
        m.sourceFolder = c.source;
        m.sourceDatabaseMB = c.sdb;
        m.sourceReservedMB = c.sres;
        m.sourceProcessDataMB = c.spd;
        m.targetInstance = "db\\TALDRIN";
        m.targetServerFreeMB = c.tsf;
        m.targetServerTotalMB = c.tst;
        // "/data/new/" does not exist, so the target is measured on "/data", which is on the root
        // volume.
        const std::vector<SpaceShortage> got = CheckMigrationSpace(m, c.mode, "/data/new/", volumes);
        // The sizes must agree before the loop indexes both lists, so a difference ends the test
        // here.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].location, c.expected[i].location) << i;
            EXPECT_EQ(got[i].required, c.expected[i].required) << i;
            EXPECT_EQ(got[i].available, c.expected[i].available) << i;
        }
    }
}

TEST_F(MigrationSpace, TheTargetFolderIsMeasuredOnItsNearestExistingFolderAndNamedOnANetworkMount) {
    MigrationMeasures m;
    m.sourceFolder = "/data/";
    // 700 MB would just fit into the 700 MB free on "deep"; the added tenth makes it 770 and
    // brings the warning.
    m.sourceDatabaseMB = 700;
    // Three missing folders below "deep": its volume has 700 MB free.
    std::vector<SpaceShortage> got = CheckMigrationSpace(m, kModeSingleWorkspace, "/deep/a/b/c/", volumes);
    // The source's volume is listed as well, though nothing but the target is short of space.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].location, "On drive " + Mount(""));
    EXPECT_EQ(got[1].location, "On drive " + Mount("deep"));
    EXPECT_EQ(got[1].available, 700);
    // On a network mount the target is named by PROGRAMDATADIR.
    m.sourceDatabaseMB = 950;
    // The mount has 1000 MB free, and 950 + 95 = 1045 exceeds it.
    got = CheckMigrationSpace(m, kModeSingleWorkspace, "/net/share/td/", volumes);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].location, "On \"/net/share/td/\"");
}

TEST_F(MigrationSpace, WarningText) {
    // An entry without a location loses that line only, and a known 0 is printed as 0 MB.
    EXPECT_EQ(SpaceWarningText({{"On drive /", 910, 1000}, {"", 5, 0}}),
              "You might not have enough space for migration.\n\n"
              "On drive /\nSpace required: 910 MB\nSpace available: 1000 MB\n\n"
              "Space required: 5 MB\nSpace available: 0 MB\n\n"
              "\nDo you want to continue?");
    // A server whose free space cannot be read is not said to have none.
    EXPECT_EQ(SpaceWarningText({{"On SQL server \"db\"", 5, 0, true}}),
              "You might not have enough space for migration.\n\n"
              "On SQL server \"db\"\nSpace required: 5 MB\nSpace available: unknown\n\n"
              "\nDo you want to continue?");
}

// Releases count from 4 on, and only when the earlier release is the source: 14 left in the
// options does not matter for a folder source or for no migration, nor does 0 for a product
// database.
TEST(MigrationSpaceRule, OnlyDatabaseSourcesAreMeasured) {
    struct Case {
        int kind, release;
        bool measured;
    } cases[] = {{kMigrateNone, 14, false}, {kMigratePrevious, 3, false}, {kMigratePrevious, 4, true},
                 {kMigrateFromSql, 0, true}, {kMigrateFromFolder, 14, false}};
    for (const Case& c : cases) {
        SetupOptions o;
        o.migrationKind = c.kind;
        o.previousRelease = c.release;
        EXPECT_EQ(MigrationNeedsSpaceCheck(o), c.measured) << c.kind << " " << c.release;
    }
}

}  // namespace
}  // namespace setup

namespace setup {
namespace {

// The measure of an earlier single-workspace release: its SQLite database
// and its process data folder, with the embedded target.
class MigrationMeasure : public server::testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        WriteFile("etc/opt/Kelvaran/registry.reg",
                  "[32-bit\\Software\\Kelvaran\\Taldrin 2025]\n\"InstallMode\"=dword:1\n"
                  "\"ProgramDataDir\"=\"/old/\"\n");
        fs::create_directories(Root() + "old/DB");
        Run({"sqlite3", "-batch", Root() + "old/DB/taldrin.db", "CREATE TABLE \"Parts\" (\"Id\" INTEGER);"});
        // The 10 bytes over 3 MB must not round the process data up to 4.
        WriteFile("old/PP/Straight/big.bin", std::string(3 * kMB + 10, 'x'));
        SetupOptions& o = app->Options();
        o.SetInstallMode(kModeSingleWorkspace);
        o.migrationKind = kMigratePrevious;
        o.previousRelease = 14;
    }
    // Clears the errors first, so that a test calling this several times sees those of the last
    // measure only.
    bool Measure(MigrationMeasures& m) {
        errors.clear();
        return MeasureMigration(*app, DatabaseMigrationProbe(*app), m, [this](const std::string& e) { errors.push_back(e); });
    }
    std::vector<std::string> errors;
};

TEST_F(MigrationMeasure, AnEarlierReleaseAndTheEmbeddedTarget) {
    MigrationMeasures m;
    ASSERT_TRUE(Measure(m));
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(m.sourceFolder, "/old/");
    EXPECT_EQ(m.sourceProcessDataMB, 3);
    EXPECT_EQ(m.targetInstance, "(localdb)");
    EXPECT_FALSE(m.targetExists);
    // An empty file is enough for the target to count as existing; it is looked for below the
    // program data folder set next.
    WriteFile("var/opt/Kelvaran/Taldrin ProcessData 2026/DB/taldrin.db", "");
    app->Options().SetProgramDataDir("/var/opt/Kelvaran/Taldrin ProcessData 2026/");
    ASSERT_TRUE(Measure(m));
    EXPECT_TRUE(m.targetExists);

    // A product database source: without "@" it cannot be named; one that
    // cannot be opened is reported and measures nothing.
    app->Options().migrationKind = kMigrateFromSql;
    app->Options().migrationSource = "(localdb)";
    EXPECT_FALSE(Measure(m));
    app->Options().migrationSource = "(localdb)@/missing/taldrin.db";
    // The source can be named, so the measure succeeds even though its database cannot be opened;
    // the failure arrives through the callback alone.
    ASSERT_TRUE(Measure(m));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(m.sourceDatabaseMB, 0);
    // The earlier release's settings unreadable: nothing to measure.
    app->Options().migrationKind = kMigratePrevious;
    // Without the release's key there is no source folder to read, which is a false result rather
    // than a reported error.
    WriteFile("etc/opt/Kelvaran/registry.reg", "");
    EXPECT_FALSE(Measure(m));
}

TEST_F(MigrationMeasure, AServerWhoseSpaceCannotBeReadIsWarnedOfAsUnknown) {
    SetupOptions& o = app->Options();
    o.SetInstallMode(kModeNetworkServer);
    o.SetProgramDataDir("/var/opt/Kelvaran/Taldrin ProcessData 2026/");
    o.SetServerName("127.0.0.1,1");  // nothing listens there
    MigrationMeasures m;
    // An unreachable target does not fail the measure; it only leaves the server's space marked as
    // unknown.
    ASSERT_TRUE(Measure(m));
    EXPECT_TRUE(m.targetServerSpaceUnknown);
    // Gives the server a need of 1 MB, which the 0 MB left by the failed reading cannot meet, so
    // the list is certain to hold entries.
    m.sourceDatabaseMB = 1;
    const std::vector<SpaceShortage> shortages =
        CheckMigrationSpace(m, o.installMode(), o.programDataDir, platform::sys::Current<platform::sys::VolumeInfo>());
    ASSERT_FALSE(shortages.empty());
    EXPECT_TRUE(shortages.back().availableUnknown);
    EXPECT_EQ(shortages.back().location, "On SQL server \"127.0.0.1,1\"");
    // The server's entry comes last. The figures before it depend on the volumes in use, so the
    // text is searched for this entry instead of being compared whole.
    const std::string text = SpaceWarningText(shortages);
    EXPECT_NE(text.find("On SQL server \"127.0.0.1,1\"\nSpace required: 1 MB\nSpace available: unknown\n"),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace setup
