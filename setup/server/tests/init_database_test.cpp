// The database step in single workspace: the SQLite file with the real
// updater's schema, the second run, the currency symbol, custom fields,
// the migration question, and the updater's failures through the double.
#include <gtest/gtest.h>

#include "init_database_action.h"
#include "server_fixture.h"
#include "sql_access.h"
#include "setup/server/sql_text.h"

namespace setup::server {
namespace {

class InitDatabaseTest : public testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        app->Options().SetInstallMode(kModeSingleWorkspace);
    }
    // Each run gets a new action, so the error, cancel and existence flags a test reads belong to
    // the latest run. Options, the database file and the log carry over from one run to the next.
    bool RunStep() {
        action = std::make_shared<CInitDatabaseAction>(*app);
        app->GetSequence().Add(action);
        return action->Execute();
    }
    std::string DataFile() const { return ProductDataFilePath(*app); }
    std::string Config(const std::string& name) {
        const auto db = OpenSqlConnection(SqliteUri(DataFile()));
        const SqlRows rows = db->Query("SELECT \"Value\" FROM \"Config\" WHERE \"Section\"='Client' AND \"Name\"=$1", {name});
        return rows.empty() ? "<none>" : FieldText(rows[0][0]);
    }
    std::shared_ptr<CInitDatabaseAction> action;
};

TEST_F(InitDatabaseTest, CreatesTheDatabaseWithTheSchemaAlsoUnderAQuote) {
    // The folder has an apostrophe, a space and double quotes. In the URI they become %27, %20 and
    // %22, while the configuration must hold the folder unencoded.
    SetProgramDataDir("/var/opt/O'Neil \"Data\"/");
    ASSERT_TRUE(RunStep()) << action->GetErrorText();
    EXPECT_EQ(action->GetErrorCode(), 0);
    EXPECT_FALSE(action->DatabaseExisted());
    // The step itself sets 2 when it creates the database, the same value that a refused backup
    // gives in the migration test below.
    EXPECT_EQ(app->Options().createBackup, 2);
    const std::string schema = Run({"sqlite3", DataFile(), ".schema"});
    for (const char* table : {"TABLE IF NOT EXISTS \"Config\"", "TABLE IF NOT EXISTS \"Parts\"", "TABLE IF NOT EXISTS \"Workspaces\"",
                              "CREATE INDEX \"IX_Parts_Name\"", "CREATE VIEW \"ItemList\""})
        EXPECT_NE(schema.find(table), std::string::npos) << table << "\n" << schema;
    EXPECT_EQ(Config("ProcessDataLocation"), "/var/opt/O'Neil \"Data\"/");
    EXPECT_EQ(Config("Region"), "Europe");
    EXPECT_EQ(Config("CurrencySymbol"), "\xE2\x82\xAC");
    // The whole list is compared, so an extra, missing or reordered log line fails the test.
    EXPECT_EQ(LogLinesStartingWith("InitDB: "),
              (std::vector<std::string>{"InitDB: Establishing connection (" + SqliteUri(DataFile()) + ")",
                                        "InitDB: Connection established", "InitDB: No database file",
                                        "InitDB: Creating empty database", "InitDB: Checking database version",
                                        "InitDB: Creating database tables", "InitDB: Creating database indices",
                                        "InitDB: Creating database views", "InitDB: Updating database statistics",
                                        "InitDB: Setting database configuration"}));
}

TEST_F(InitDatabaseTest, ASecondRunFindsTheSchemaCurrentAndStillConfigures) {
    ASSERT_TRUE(RunStep());
    // Clears the 2 left by the first run; otherwise the check below could not show that the step
    // leaves the option alone for an existing database.
    app->Options().createBackup = 0;
    // A location different from the first run's, so that the last check proves the configuration
    // was written again.
    app->Options().programDataNetworkPath = "//TESTHOST/TaldrinProcessData2026/";
    ASSERT_TRUE(RunStep()) << action->GetErrorText();
    EXPECT_TRUE(action->DatabaseExisted());
    EXPECT_EQ(app->Options().createBackup, 0);
    std::vector<std::string> lines = LogLinesStartingWith("InitDB: ");
    // These are the ten lines spelled out in the test above. If the step logs more or fewer on
    // creation, this number has to change too.
    lines.erase(lines.begin(), lines.begin() + 10);  // the first run
    // Table creation is absent because the version is current, but indices, views and statistics
    // are still done.
    EXPECT_EQ(lines, (std::vector<std::string>{"InitDB: Establishing connection (" + SqliteUri(DataFile()) + ")",
                                               "InitDB: Connection established", "InitDB: Checking database version",
                                               "InitDB: Database is up to date", "InitDB: Creating database indices",
                                               "InitDB: Creating database views", "InitDB: Updating database statistics",
                                               "InitDB: Setting database configuration"}));
    EXPECT_EQ(Config("ProcessDataLocation"), "//TESTHOST/TaldrinProcessData2026/");
}

TEST_F(InitDatabaseTest, AStoredCurrencySymbolStaysAnEmptyOneIsReplaced) {
    ASSERT_TRUE(RunStep());
    struct Case {
        const char* stored;
        const char* after;
    } cases[] = {{"CHF", "CHF"}, {"", "\xE2\x82\xAC"}};
    // Both cases use the same database: each one first overwrites the stored symbol, then runs the
    // step again.
    for (const Case& c : cases) {
        OpenSqlConnection(SqliteUri(DataFile()))
            ->Execute("UPDATE \"Config\" SET \"Value\" = $1 WHERE \"Name\" = 'CurrencySymbol'", {std::string(c.stored)});
        ASSERT_TRUE(RunStep());
        EXPECT_EQ(Config("CurrencySymbol"), c.after) << c.stored;
    }
}

TEST_F(InitDatabaseTest, CustomFieldsAreImportedIntoANewDatabaseOnly) {
    // The import file lies in medium/, one level above the program's folder medium/bin/. The path
    // has to be changed before ReadEnvironment, which hands it to the app.
    environment_.facts.modulePath = Root() + "medium/bin/setup";
    app->ReadEnvironment(environment_);
    WriteFile("medium/customfields.xml",
              "<CustomFields>\n  <Field table=\"Parts\" name=\"Customer\" type=\"text\" caption=\"Kunde\"/>\n"
              "</CustomFields>\n");
    ASSERT_TRUE(RunStep()) << action->GetErrorText();
    // Queries anew at each call, so it can be used both before and after the second run.
    const auto fields = [&] {
        return OpenSqlConnection(SqliteUri(DataFile()))->Query("SELECT \"TableName\", \"FieldName\", \"Caption\" FROM \"CustomFields\"");
    };
    EXPECT_EQ(fields(), (SqlRows{{"Parts", "Customer", "Kunde"}}));
    EXPECT_EQ(LogLinesStartingWith("InitDB: Opening custom fields").size(), 1u);
    // Emptying the table makes a second import visible. If the first row were left in place, the
    // check could not tell an old row from a new one.
    OpenSqlConnection(SqliteUri(DataFile()))->Execute("DELETE FROM \"CustomFields\"");
    ASSERT_TRUE(RunStep());  // the database existed: nothing imported
    EXPECT_TRUE(fields().empty());
    EXPECT_EQ(LogLinesStartingWith("InitDB: Opening custom fields").size(), 1u);
}

TEST_F(InitDatabaseTest, AMigrationAsksAboutABackupOfAnExistingDatabase) {
    // Creates the database that the migration would destroy; without it no question is asked.
    ASSERT_TRUE(RunStep());
    struct Case {
        int answer;
        int createBackup;
        bool cancelled;
    } cases[] = {{6, 1, false}, {7, 2, false}, {2, 0, true}, {0, 0, true}};
    for (const Case& c : cases) {
        app->Options().migrationKind = kMigrateFromSql;
        app->Options().createBackup = 0;
        boxes_.shown.clear();
        boxes_.answers.push_back(c.answer);
        // Counted before the run and compared after it, because the log keeps the lines of earlier
        // runs.
        const std::size_t calls = LogLinesStartingWith("InitDB: Checking database version").size();
        // Execute() returns true for a cancelled step as well; only IsCancelled() tells the two
        // apart.
        EXPECT_TRUE(RunStep());
        ASSERT_EQ(boxes_.shown.size(), 1u);
        EXPECT_EQ(boxes_.shown[0].text,
                  "Migration would destroy existing Taldrin 2026 database.\n\nDo you want to backup existing database?");
        EXPECT_EQ(boxes_.shown[0].type, 0x33u);
        EXPECT_EQ(app->Options().createBackup, c.createBackup);
        EXPECT_EQ(action->IsCancelled(), c.cancelled);
        EXPECT_EQ(LogLinesStartingWith("InitDB: Checking database version").size(), calls);  // no schema work
    }
    // A database this step creates needs no backup and no question.
    std::filesystem::remove(DataFile());
    // migrationKind is still kMigrateFromSql from the loop, so the missing file alone explains why
    // no box appears.
    app->Options().createBackup = 0;
    boxes_.shown.clear();
    EXPECT_TRUE(RunStep());
    EXPECT_TRUE(boxes_.shown.empty());
    EXPECT_EQ(app->Options().createBackup, 2);
}

TEST_F(InitDatabaseTest, UpdaterFailuresFailTheStepWith1603) {
    struct Case {
        const char* name;
        std::string library;  // "" none installed
        // The function to fail, then optionally a code and a text, separated by colons. The
        // expected message follows from what is given: a text is shown as it is, a code alone
        // gives "StoreUpdater error: 7.", and with neither the failing method is named.
        const char* fail;
        std::string text;
    } cases[] = {
        {"no library", "", "", "Database update exception."},
        {"false with code 0", TALDRIN_SCHEMAKIT_DOUBLE_DIR, "sk_create_production_database_views",
         "The database updater failed in CreateProductionDatabaseViews."},
        {"code without text", TALDRIN_SCHEMAKIT_DOUBLE_DIR, "sk_set_configuration:7", "StoreUpdater error: 7."},
        {"code and text", TALDRIN_SCHEMAKIT_DOUBLE_DIR, "sk_connect_production_database:2:no server", "no server"},
        {"reading the currency fails", TALDRIN_SCHEMAKIT_DOUBLE_DIR, "sk_get_config_parameter:3:broken", "broken"},
    };
    for (const Case& c : cases) {
        InstallUpdater(c.library);
        setenv("TALDRIN_SCHEMAKIT_FAIL", c.fail, 1);
        boxes_.shown.clear();
        // An answer other than Retry, so the step gives up after one box.
        boxes_.answers.push_back(2);
        EXPECT_FALSE(RunStep()) << c.name;
        EXPECT_EQ(action->GetErrorCode(), 1603) << c.name;
        EXPECT_EQ(action->GetErrorText(), c.text) << c.name;
        ASSERT_EQ(boxes_.shown.size(), 1u) << c.name;
        EXPECT_EQ(boxes_.shown[0].text, c.text);
        EXPECT_EQ(boxes_.shown[0].type, 5u);
    }
    // The total over the five cases. Only the missing library ends in an exception; the other
    // failures come back as results of the calls.
    EXPECT_EQ(LogLinesStartingWith("InitDB: Exception calling StoreUpdater").size(), 1u);
}

TEST_F(InitDatabaseTest, OnlyRetryRepeatsAFailedStep) {
    InstallUpdater(TALDRIN_SCHEMAKIT_DOUBLE_DIR);
    setenv("TALDRIN_SCHEMAKIT_FAIL", "sk_create_production_database_tables:4:full", 1);
    // Two retries after the first attempt make three attempts, each ending in a box, hence the
    // three boxes and three log lines expected below.
    boxes_.answers = {4, 4, 0};  // Retry twice, then a box closed without an answer
    EXPECT_FALSE(RunStep());
    EXPECT_EQ(boxes_.shown.size(), 3u);
    EXPECT_EQ(LogLinesStartingWith("InitDB: Creating database tables").size(), 3u);
}

TEST_F(InitDatabaseTest, TheUpdaterSeesTheOptions) {
    InstallUpdater(TALDRIN_SCHEMAKIT_DOUBLE_DIR);
    // Makes the double report a current version, which is why no call for creating tables is in
    // the expected list.
    setenv("TALDRIN_SCHEMAKIT_CURRENT", "1", 1);
    // The symbol the double returns as already stored. As it is not empty, no
    // sk_set_config_parameter call follows the read.
    setenv("TALDRIN_SCHEMAKIT_CONFIG", "$", 1);
    // Region 1 shows up twice in the calls: as the unit system 1 and as the name "North America".
    app->Options().region = 1;
    ASSERT_TRUE(RunStep()) << action->GetErrorText();
    // The order is checked too: units and data folder come before the connection, and the default
    // profiles come last, with 0 so that existing ones are not replaced.
    EXPECT_EQ(UpdaterCalls(),
              (std::vector<std::string>{"sk_set_units(1)", std::string("sk_set_process_data_folder(") + testing::kProgramDataDir + ")",
                                        "sk_connect_production_database", "sk_check_production_database_version",
                                        "sk_create_production_database_indices", "sk_create_production_database_views",
                                        "sk_update_production_database_statistics",
                                        std::string("sk_set_configuration(") + testing::kProgramDataDir + "|North America)",
                                        "sk_get_config_parameter(Client|CurrencySymbol)", "sk_populate_default_profiles(0)"}));
}

}  // namespace
}  // namespace setup::server
