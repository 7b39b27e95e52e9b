// The migration of an earlier single-workspace release through the
// product's updater library: a real SQLite product database copied into
// the new one, with the step's connections, sources and failures.
#include <gtest/gtest.h>

#include <algorithm>

#include "database_steps.h"
#include "server_fixture.h"

namespace setup {
namespace {
namespace sys = platform::sys;

class LinuxReleaseMigration : public server::testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        unsetenv("TALDRIN_SCHEMAKIT_LOG");
        SetProgramDataDir(kProgramData);
        // Release 2025 in single workspace, its process data in a folder
        // whose name holds a quote.
        WriteFile("etc/opt/Kelvaran/registry.reg",
                  "[32-bit\\Software\\Kelvaran\\Taldrin 2025]\n\"InstallMode\"=dword:1\n"
                  "\"ProgramDataDir\"=\"/old 'release'/\"\n");
        source_ = Root() + "old 'release'/DB/taldrin.db";
        std::filesystem::create_directories(Root() + "old 'release'/DB");
        std::string sql;
        for (const char* table : {"Parts", "Plates", "Profiles", "NestingPlans", "Workspaces"})
            sql += std::string("CREATE TABLE \"") + table +
                   "\" (\"Id\" INTEGER PRIMARY KEY, \"Name\" TEXT NOT NULL, \"Description\" TEXT, "
                   "\"Units\" INTEGER NOT NULL DEFAULT 0, \"Modified\" TEXT);"
                   "INSERT INTO \"" + table + "\" (\"Name\", \"Description\", \"Units\") VALUES ('" + table +
                   " of O''Brien', NULL, 1);";
        Sqlite(source_, sql);
        sourceBytes_ = ReadFile(source_);
        SetupOptions& o = app->Options();
        o.SetInstallMode(kModeSingleWorkspace);
        o.migrationKind = kMigratePrevious;
        o.previousRelease = 14;
        o.createBackup = 2;
        o.region = 0;
    }
    std::string Sqlite(const std::string& file, const std::string& sql) {
        return Run({"sqlite3", "-batch", file, sql});
    }
    int RunStep(std::shared_ptr<CInstallAction> step) {
        app->GetSequence().Clear();
        app->GetSequence().Add(std::move(step));
        app->GetSequence().Run(handler);
        return app->OutcomeCode();
    }
    std::shared_ptr<CInstallAction> Step() {
        return std::make_shared<migration::CMigrateAction>(*app, DatabaseMigrationServices(*app));
    }
    static constexpr const char* kProgramData = "/var/opt/Kelvaran/Taldrin ProcessData 2026/";
    std::string source_, sourceBytes_;
    setup::testing::RecordingHandler handler;
};

TEST_F(LinuxReleaseMigration, CopiesTheItemsOfTheOldDatabaseIntoTheNewOne) {
    ASSERT_EQ(RunStep(Step()), 0) << ::testing::PrintToString(handler.Calls());
    const std::string target = sys::RootedPath(std::string(kProgramData) + "DB/taldrin.db");
    for (const char* table : {"Parts", "Plates", "Profiles", "NestingPlans", "Workspaces"})
        EXPECT_EQ(Sqlite(target, std::string("SELECT \"Name\", \"Units\" FROM \"") + table + "\""),
                  std::string(table) + " of O'Brien|1\n");
    EXPECT_EQ(Sqlite(target, "SELECT \"Value\" FROM \"Config\" WHERE \"Section\" = 'Client' AND "
                             "\"Name\" = 'ProcessDataLocation'"),
              std::string(kProgramData) + "\n");
    // The source is read, never written.
    EXPECT_EQ(ReadFile(source_), sourceBytes_);
    // The old database file is not copied over the migrated one.
    const auto log = LogLinesStartingWith("Migrated:");
    EXPECT_EQ(std::find(log.begin(), log.end(), "Migrated:\tDB/taldrin.db"), log.end());
}

TEST_F(LinuxReleaseMigration, FailsWithoutTheUpdaterLibraryOrTheSourceDatabase) {
    InstallUpdater("");
    EXPECT_EQ(RunStep(Step()), 1603);
    InstallUpdater(TALDRIN_SCHEMAKIT_DIR);
    std::filesystem::remove(source_);
    auto missing = Step();
    EXPECT_EQ(RunStep(missing), 1603);
    EXPECT_FALSE(missing->GetErrorText().empty());
    // A read-only open creates no source file.
    EXPECT_FALSE(std::filesystem::exists(source_));
}

}  // namespace
}  // namespace setup
