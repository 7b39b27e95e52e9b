// The migration step: weights from validation for every kind, the earlier
// releases read from the settings store, and the database phase through
// the updater with its progress texts, backup, configuration and currency.
#include <gtest/gtest.h>

#include <algorithm>

#include "migration_fixture.h"
#include "settings_store.h"
#include "updater_adapter.h"

namespace setup::migration {
namespace {

namespace sys = platform::sys;
using testing::MigrationTest;

// A source database with a fixed size and location. An empty location answers false, as for a
// database that records none.
class SourceDouble : public SourceDatabase {
public:
    SourceDouble(std::int64_t kb, std::string location) : kb_(kb), location_(std::move(location)) {}
    std::int64_t FilesSizeKB() override { return kb_; }
    bool ProcessDataLocation(std::string& location) override {
        location = location_;
        return !location_.empty();
    }

private:
    std::int64_t kb_;
    std::string location_;
};

class MigrateStep : public MigrationTest {
protected:
    void SetUp() override {
        MigrationTest::SetUp();
        // The calls expected for a Linux release, "SetUnits 0" and "Europe", rest on this region;
        // a test that needs another sets it afterwards.
        app->Options().region = 0;
    }
    void Settings(const std::string& text) { WriteFile("etc/opt/Kelvaran/registry.reg", text); }
    // Services for a source on a server. A negative `kb` makes the source impossible to open; an
    // empty `location` makes it one without process data.
    MigrationServices ServerServices(std::int64_t kb, std::string location) {
        MigrationServices s = Services();
        // Notes the two parts exactly as the step passes them. The text returned keeps them
        // visible, so they can be recognised again in the updater's MigrateDatabase call.
        s.sourceConnection = [this](const std::string& server, const std::string& database) {
            opened.push_back(server + "|" + database);
            return "source(" + server + "|" + database + ")";
        };
        // Captures copies of `kb` and `location`, since the step calls this long after
        // ServerServices has returned.
        s.openSource = [=](const std::string&, const std::string&, std::string& error) -> std::unique_ptr<SourceDatabase> {
            if (kb < 0) {
                error = "could not connect to server";
                return nullptr;
            }
            return std::make_unique<SourceDouble>(kb, location);
        };
        return s;
    }
    std::vector<std::string> opened;
};

// Covers both ways of weighing. An old folder gets 1 for every 150 bytes of its PartLib database
// and 1 for every KB of the whole folder. A Linux release or database source gets 3 for every KB
// of the database and 1 for every KB that would really be migrated.
TEST_F(MigrateStep, ValidationWeighsEveryKind) {
    WriteFile("old/DB/PartLib.mdb", std::string(1500, 'p'));  // 10 for the database phase
    WriteFile("old/a.dat", std::string(5 * 1024, 'a'));
    WriteFile("old/Logs/b.txt", std::string(2 * 1024, 'b'));
    // 300 bytes give a database weight of 2, found although the name is spelled differently. With
    // x.dat the folder has 3372 bytes, which count as 3 KB.
    WriteFile("old2013/DB/partlib.MDB", std::string(300, 'p'));
    WriteFile("old2013/x.dat", std::string(3 * 1024, 'x'));
    WriteFile("opt/T/BEVEL/MACROS/m.xsl", std::string(1024, 'm'));
    WriteFile("linux/DB/Straight/nest.db", std::string(4 * 1024, 'n'));
    // Not counted for the Linux sources: their files weight is 4, from nest.db alone.
    WriteFile("linux/Logs/l.txt", std::string(8 * 1024, 'l'));
    // The folders are written with and without a final "/", and both forms must measure the same.
    // The oldest release also has an InstallDir, below which its macros lie; they add 1 KB to the
    // 3 KB of its data folder.
    Settings("[32-bit\\Software\\Kelvaran\\Taldrin]\n\"InstallDir\"=\"/opt/T\"\n\"ProgramDataDir\"=\"/old2013\"\n"
             "[32-bit\\Software\\Kelvaran\\Taldrin 2013]\n\"ProgramDataDir\"=\"/old2013/\"\n"
             "[32-bit\\Software\\Kelvaran\\Taldrin 2025]\n\"InstallMode\"=dword:1\n\"ProgramDataDir\"=\"/linux\"\n"
             "[32-bit\\Software\\Kelvaran\\Taldrin 2024]\n\"InstallMode\"=dword:3\n\"ProgramDataDir\"=\"/linux/\"\n");
    // The small single workspace shows the lower limit: 100 KB give 300, and with 4 for the files
    // the sum of 304 is raised to 10000. The database source, at 5000 * 3 + 4 = 15004, lies above
    // the limit and keeps its sum. An errorCode of -1 means that the step has set none.
    struct Case {
        const char* run;
        int kind, release;
        const char* source;
        std::int64_t sourceKB;
        ActionResult result;
        int weight, databaseWeight, filesWeight, errorCode;
    } cases[] = {
        {"no migration", 0, 0, "", 0, kActionSkip, 0, 10000, 10000, -1},
        // The whole folder's bytes, skipped files too: 8668 / 1024.
        {"old folder", 3, 0, "/old/", 0, kActionRun, 10 + 8, 10, 8, -1},
        {"oldest release with its macros", 1, 1, "", 0, kActionRun, 2 + 3 + 1, 2, 4, -1},
        {"release 2013", 1, 3, "", 0, kActionRun, 2 + 3, 2, 3, -1},
        {"release 2012 not installed", 1, 2, "", 0, kActionError, 0, 10000, 10000, -1},
        {"nothing found", 1, 0, "", 0, kActionError, 0, 10000, 10000, 1603},
        {"single workspace 2025, small", 1, 14, "", 100, kActionRun, 10000, 300, 4, -1},
        {"network server 2024 without DefaultDatabase", 1, 13, "", 100, kActionError, 0, 10000, 10000, 1603},
        {"database source", 2, 0, "srv\\taldrin@Taldrin2024", 5000, kActionRun, 15000 + 4, 15000, 4, -1},
        {"database source without @", 2, 0, "srv", 5000, kActionError, 0, 10000, 10000, -1},
        {"unreachable source", 2, 0, "nohost@Taldrin2024", -1, kActionError, 0, 10000, 10000, 1603},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        app->Options().migrationKind = c.kind;
        app->Options().previousRelease = c.release;
        app->Options().migrationSource = c.source;
        // A new step for each case, so the weights start from their defaults and nothing measured
        // before carries over.
        CMigrateAction step(*app, ServerServices(c.sourceKB, "/linux"));
        EXPECT_EQ(step.Validate(), c.result);
        EXPECT_EQ(step.GetErrorCode(), c.errorCode);
        // The weights in the rows that skip or fail are not compared.
        if (c.result != kActionRun) continue;
        EXPECT_EQ(step.GetWeight(), c.weight);
        EXPECT_EQ(step.databaseWeight, c.databaseWeight);
        EXPECT_EQ(step.filesWeight, c.filesWeight);
        // One KB is one unit of the files weight, so the total and the weight are the same number.
        EXPECT_EQ(step.filesTotalKB, c.filesWeight);
        // A second validation measures the same.
        EXPECT_EQ(step.Validate(), kActionRun);
        EXPECT_EQ(step.GetWeight(), c.weight);
        // Validation must leave the start of the bar alone, as the database phase comes first and
        // begins at 0.
        EXPECT_EQ(step.phaseBase, 0);
    }
    // The embedded database of a single workspace release is its file.
    EXPECT_NE(std::find(opened.begin(), opened.end(), "(localdb)|/linux/DB/taldrin.db"), opened.end());
}

// Follows a whole run from a folder: the updater's calls, the text for each kind of item, and a
// bar whose file phase starts where the database phase ended.
TEST_F(MigrateStep, AnOldFolderMigratesItsDatabaseWithItemTextsThenItsFiles) {
    WriteFile("old/DB/PartLib.mdb", std::string(150 * 40, 'p'));  // database weight 40
    WriteFile("old/a.dat", std::string(10 * 1024, 'a'));           // files weight 10
    app->Options().migrationKind = kMigrateFromFolder;
    // Given without a final "/"; the updater's calls below show it as "/old/".
    app->Options().SetMigrationSource("/old");
    app->Options().region = 1;
    // Each report is kind, current, count and overall done. Kinds 1 to 5 have a text of their own;
    // 0 and 9 have none and must do no harm, the first of them with a count of 0 as well.
    updater.itemReports = {{1, 1, 4, 2}, {2, 2, 3, 4}, {3, 1, 1, 6}, {4, 1, 2, 8}, {5, 2, 2, 10}, {0, 0, 0, 10}, {9, 1, 1, 10}};
    EXPECT_EQ(RunStep(std::make_shared<CMigrateAction>(*app, Services())), 0);
    // The items are counted before the migration starts, because the overall done of each report
    // is only a share when the total is known.
    EXPECT_EQ(updater.calls, (std::vector<std::string>{
                                 "Count /old/", "Connect product",
                                 "MigrateProduction /old/ /var/opt/Kelvaran/Taldrin ProcessData 2026/ 1 1"}));
    const std::vector<std::string> statuses = handler.Calls("status ");
    // Looks only for the presence of each text, not for their order.
    for (const char* text : {"status Migrating database...", "status Migrating parts (1 of 4)...",
                             "status Migrating plates (2 of 3)...", "status Migrating profiles (1 of 1)...",
                             "status Migrating nesting plans (1 of 2)...", "status Migrating workspaces (2 of 2)...",
                             "status Migrating files..."})
        EXPECT_NE(std::find(statuses.begin(), statuses.end(), text), statuses.end()) << text;
    // Items 2 of 10 are 8 of the database's 40; the files phase weighs the
    // folder's 15 KB, of which 10 KB are migrated; the sequence ends at 55.
    const std::vector<std::string> positions = handler.Calls("position ");
    // 2 of 10 items are a fifth of the database weight of 40.
    EXPECT_EQ(positions.front(), "position 8");
    // The database phase is complete at 40. The 10 KB of a.dat then lead to 50, and the end of the
    // step to 40 + 15 = 55.
    EXPECT_NE(std::find(positions.begin(), positions.end(), "position 40"), positions.end());
    EXPECT_NE(std::find(positions.begin(), positions.end(), "position 50"), positions.end());
    EXPECT_EQ(positions.back(), "position 55");
    EXPECT_TRUE(std::filesystem::exists(Machine(kProgramData) + "a.dat"));
}

// The three runs differ in the backup choice and in the currency the product already has. Two more
// runs then let the copy fail, with and without an error code.
TEST_F(MigrateStep, ALinuxReleaseMigratesItsDatabaseAndConfiguresTheCopy) {
    WriteFile("linux/PP/post.ini", "ini");
    // The backslash is escaped twice, once for C++ and once for the registry text, so the step
    // reads the server as db1\TALDRIN.
    Settings("[32-bit\\Software\\Kelvaran\\Taldrin 2025]\n\"InstallMode\"=dword:3\n\"ProgramDataDir\"=\"/linux\"\n"
             "\"DefaultDatabase\"=\"db1\\\\TALDRIN\"\n");
    SetupOptions& o = app->Options();
    o.migrationKind = kMigratePrevious;
    o.previousRelease = 14;
    o.SetInstallMode(kModeNetworkServer);
    o.serverUrl = "http://srv:5115/";
    // Only a createBackup of 1 asks the updater for a backup. A currency symbol is written only
    // where none is set, so the "$" of the second run stays.
    struct Case {
        int createBackup;
        const char* currency;
        const char* backupLine;
        bool setsCurrency;
    } cases[] = {{1, "", "Migration: Existing database backup created \"Taldrin2025_backup\"", true},
                 {2, "$", nullptr, false},
                 {0, "", nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.createBackup);
        // Starts each run with an empty list of calls, as the whole list is compared below.
        updater = {};
        updater.currency = c.currency;
        // Pairs of done and total. The pair with a total of 0 must not be used as a divisor.
        updater.databaseReports = {{1, 4}, {0, 0}, {4, 4}};
        o.createBackup = c.createBackup;
        EXPECT_EQ(RunStep(std::make_shared<CMigrateAction>(*app, ServerServices(10, ""))), 0);
        // The order matters: units and folder are set before the copy, and the connection to the
        // product and its configuration follow it, so that the settings go into the migrated data.
        std::vector<std::string> expected = {
            "SetUnits 0", "SetProcessDataFolder /var/opt/Kelvaran/Taldrin ProcessData 2026/",
            std::string("MigrateDatabase source(db1\\TALDRIN|Taldrin2025) -> product at /var/opt/Kelvaran/Taldrin "
                        "ProcessData 2026/") + (c.createBackup == 1 ? " with backup" : ""),
            "Connect product", "SetConfiguration /var/opt/Kelvaran/Taldrin ProcessData 2026/ Europe", "Get CurrencySymbol"};
        if (c.setsCurrency) expected.push_back("Set CurrencySymbol=€");
        expected.push_back("Set ServerAddress=http://srv:5115/");
        EXPECT_EQ(updater.calls, expected);
        const auto lines = LogLines();
        // A null backupLine checks nothing for that run.
        if (c.backupLine) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.backupLine), lines.end());
        }
        // Shows that the file phase still ran after the database had been copied and configured.
        EXPECT_EQ(ReadFile(Machine(kProgramData) + "PP/post.ini"), "ini");
    }
    // A failing copy fails the step with 1603 and the updater's message.
    updater = {};
    // The updater answers false and has code 12, whose message must become the step's error text.
    updater.migrateSucceeds = false;
    updater.lastError = 12;
    auto failing = std::make_shared<CMigrateAction>(*app, ServerServices(10, ""));
    EXPECT_EQ(RunStep(failing), 1603);
    EXPECT_EQ(failing->GetErrorText(), "updater error 12");
    // Without a code the failure still fails.
    updater = {};
    updater.migrateSucceeds = false;
    // With no code set, the false answer of MigrateDatabase alone has to fail the step.
    EXPECT_EQ(RunStep(std::make_shared<CMigrateAction>(*app, ServerServices(10, ""))), 1603);
}

// The database phase and the file phase both hang on this source: its two parts open the database,
// and the location recorded there names the folder whose files are copied.
TEST_F(MigrateStep, ADatabaseSourceIsPassedAsItsTwoPartsNeverAsText) {
    WriteFile("srvdata/PP/a.ini", "a");
    app->Options().migrationKind = kMigrateFromSql;
    // The semicolon would end a value in a connection text. It must reach the services as part of
    // the server name, with the split made at the "@" only.
    app->Options().migrationSource = "host;x@Taldrin2025";
    EXPECT_EQ(RunStep(std::make_shared<CMigrateAction>(*app, ServerServices(10, "/srvdata"))), 0);
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(opened.empty());
    for (const std::string& o : opened) EXPECT_EQ(o, "host;x|Taldrin2025");
    EXPECT_EQ(ReadFile(Machine(kProgramData) + "PP/a.ini"), "a");
    // A source without a process data location fails.
    auto none = std::make_shared<CMigrateAction>(*app, ServerServices(10, ""));
    // The empty location makes ProcessDataLocation answer false, which leaves the file phase
    // without a folder.
    EXPECT_EQ(RunStep(none), 1603);
}

// Both database paths are tried, the one from a folder and the one from a server, because each
// asks for its own updater.
TEST_F(MigrateStep, AnUpdaterThatCannotBeLoadedFailsTheStep) {
    app->Options().migrationKind = kMigrateFromFolder;
    app->Options().SetMigrationSource("/old");
    // The source folder exists, so the failure comes from the updater and not from a missing
    // source.
    std::filesystem::create_directories(Root() + "old");
    MigrationServices s = Services();
    // The return type is written out because a lambda that only throws would be taken to return
    // void.
    s.makeUpdater = []() -> std::unique_ptr<MigrationUpdater> { throw UpdaterUnavailable("libschemakit.so"); };
    auto step = std::make_shared<CMigrateAction>(*app, s);
    EXPECT_EQ(RunStep(step), 1603);

    app->Options().migrationKind = kMigrateFromSql;
    app->Options().migrationSource = "srv@Taldrin2024";
    // This source can be opened and has a location, so validation passes and the step gets as far
    // as the updater.
    MigrationServices server = ServerServices(10, "/old");
    server.makeUpdater = s.makeUpdater;
    auto sql = std::make_shared<CMigrateAction>(*app, server);
    EXPECT_EQ(RunStep(sql), 1603);
    // The user gets this general text; the name of the library from the exception does not appear
    // in it.
    EXPECT_EQ(sql->GetErrorText(), "Database update exception.");
}

}  // namespace
}  // namespace setup::migration

namespace setup::migration {
namespace {

// An updater class of the product's shape whose library cannot be loaded
// for one function.
struct LoadFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Has the functions that UpdaterAdapter passes on, with plain answers, so that the adapter can be
// built around it. Only the count of items fails.
struct HalfLoadedUpdater {
    bool SetUnits(int) { return true; }
    bool SetProcessDataFolder(const std::string&) { return true; }
    bool ConnectProductionDatabase(const std::string&) { return true; }
    bool SetConfiguration(const std::string&, const std::string&) { return true; }
    bool GetConfigParameter(const std::string&, const std::string&, std::string&) { return true; }
    bool SetConfigParameter(const std::string&, const std::string&, const std::string&) { return true; }
    int GetLastError() { return 0; }
    bool GetLastErrorMessage(std::string&) { return true; }
    // Raised at the call and not when the object is made, like a library that opens but lacks one
    // function.
    int GetMigrationItemsCount(const std::string&) { throw LoadFailure("sk_migration_items_count"); }
    bool MigrateProductionDatabase(const std::string&, const std::string&, int, int, MigrationUpdater::Progress4, void*) {
        return true;
    }
    bool MigrateDatabase(const std::string&, const std::string&, const std::string&, bool, std::string&,
                         MigrationUpdater::Progress3, void*) {
        return true;
    }
    bool CheckProcessDatabaseVersion(const std::string&) { return true; }
    bool UpdateProcessDatabaseInplace(const std::string&, int, MigrationUpdater::Progress3, void*) { return true; }
};

// Checks the translation twice: through a full run of the step, and on the adapter alone.
TEST_F(MigrateStep, TheUpdatersLoadFailureReachesTheStepAsAFailure) {
    // A folder source is used because its database phase asks for the number of items, the one
    // call that fails here.
    app->Options().migrationKind = kMigrateFromFolder;
    app->Options().SetMigrationSource("/old");
    std::filesystem::create_directories(Root() + "old");
    MigrationServices s = Services();
    s.makeUpdater = [] { return std::make_unique<UpdaterAdapter<HalfLoadedUpdater, LoadFailure>>(); };
    EXPECT_EQ(RunStep(std::make_shared<CMigrateAction>(*app, s)), 1603);
    UpdaterAdapter<HalfLoadedUpdater, LoadFailure> adapter;
    // The other functions still work, so one missing function does not make the whole adapter
    // unusable.
    EXPECT_TRUE(adapter.SetUnits(1));
    // The adapter must turn the library's own LoadFailure into UpdaterUnavailable, the type the
    // rest of the step knows.
    EXPECT_THROW(adapter.GetMigrationItemsCount("/old/"), UpdaterUnavailable);
}

}  // namespace
}  // namespace setup::migration
