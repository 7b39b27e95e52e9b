/*
 * Creates or opens the product database for the install mode, then brings its schema and settings
 * up to date through the store updater. Execute loops over the phases: the connection phase runs
 * first, because it creates a missing database and sets databaseExisted_, which SchemaPhase reads.
 * When a migration will replace the database, the question about a backup takes the place of
 * SchemaPhase. A phase fails by storing code and text through Fail and returning false; Execute
 * then shows that text and starts again from the top on Retry.
 */
#include "init_database_action.h"

#include <sys/stat.h>

#include <fstream>

#include "message_box.h"
#include "server_strings.h"
#include "setup_root.h"
#include "setup_strings.h"
#include "sql_access.h"
#include "sql_logins.h"
#include "setup/server/sql_text.h"
#include "store_updater.h"
#include "utilities.h"

namespace setup::server {
namespace sys = platform::sys;
namespace {

constexpr int kWeight = 15000;
constexpr int kSingleWorkspaceTimeout = 180;
constexpr int kServerTimeout = 120;

// Only a regular file counts; a folder of that name, or a path that stat cannot reach, answers
// false.
bool FileExists(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// The updater's failure of one call: its message, else the text of its
// code, else a text naming the call (a false with code 0 is a failure too).
class UpdaterFailure {
public:
    // Thrown by the check helper in SchemaPhase and caught at the end of the same method, so it
    // never leaves this file.
    UpdaterFailure(int c, std::string t) : code(c), text(std::move(t)) {}
    int code;
    std::string text;
};

}  // namespace

CInitDatabaseAction::CInitDatabaseAction(CSetupApp& app) : app_(app) {
    name = ServerText(45);
    weight = kWeight;
}

// A network client uses the server's database and has none to prepare.
ActionResult CInitDatabaseAction::Validate() {
    switch (app_.Options().installMode()) {
    case kModeSingleWorkspace:
    case kModeNetworkServer: return kActionRun;
    case kModeNetworkClient: return kActionSkip;
    default: return kActionError;
    }
}

// Steps are relative, so branches that do different work must add up to the same amount for the
// bar to agree afterwards.
void CInitDatabaseAction::Advance(int amount) {
    position_ += amount;
    SetProgress(position_);
}

// Every failure of this step carries the same code; only the text tells them apart.
void CInitDatabaseAction::Fail(std::string text) {
    errorCode = 1603;
    errorText = std::move(text);
}

// Release 4 or later is replaced, so kMigratePrevious with release 3 answers false and the schema
// phase runs as usual. A migration from SQL counts whatever the release.
bool CInitDatabaseAction::MigrationReplacesDatabase() const {
    const SetupOptions& o = app_.Options();
    return (o.migrationKind == kMigratePrevious && o.previousRelease >= 4) || o.migrationKind == kMigrateFromSql;
}

bool CInitDatabaseAction::Execute() {
    for (;;) {
        // Reset on each round, so a retry does not add to the progress of the failed attempt or
        // keep its code.
        position_ = 0;
        errorCode = 0;
        SetProgress(0);
        bool ok = false;
        switch (app_.Options().installMode()) {
        case kModeSingleWorkspace: ok = SingleWorkspacePhase(); break;
        case kModeNetworkServer: ok = ServerPhase(); break;
        default: Fail(errorText);  // no phase for this mode; the failure keeps a code
        }
        if (ok && MigrationReplacesDatabase()) {
            SetupOptions& o = app_.Options();
            // 0 means not decided yet; Yes stores 1 and No stores 2. The phases store 2 themselves
            // when they had to create the database, so nobody is asked about saving an empty one.
            // A stored answer also keeps a later run from asking again.
            if (o.createBackup == 0) {
                const int answer = ShowMessage(ServerTextWithName(59, kProductFamily),
                                               sys::box::kYesNoCancel | sys::box::kIconWarning);
                if (answer == sys::answer::kYes) {
                    o.createBackup = 1;
                } else if (answer == sys::answer::kNo) {
                    o.createBackup = 2;
                } else {
                    // Cancelling is not a failure: returning true here passes by the Retry box
                    // below.
                    Cancel();
                    return true;
                }
            }
            // The same amount SchemaPhase would have added, 1000 + 2000 + 1000, so the bar ends at
            // the same place on both ways.
            Advance(4000);
            return true;
        }
        if (ok && SchemaPhase(ProductConnectionText(app_))) return true;
        // Only Retry runs the step again; Cancel, a closed box (0) or any
        // other answer ends it, so a box that cannot be shown never loops.
        if (ShowMessage(errorText, sys::box::kRetryCancel) != sys::answer::kRetry) return false;
    }
}

bool CInitDatabaseAction::SingleWorkspacePhase() {
    // The embedded database needs no instance: the file is the database.
    Advance(1000);
    const std::string dataFile = ProductDataFilePath(app_);
    // Must be looked up before the connection is opened, since SQLite can create a missing file
    // and the answer would then be lost.
    const bool fileExisted = FileExists(dataFile);
    const std::string connection = SqliteUri(dataFile);
    app_.LogFormat("InitDB: Establishing connection (%s)", connection.c_str());
    try {
        const std::unique_ptr<ISqlConnection> db = OpenSqlConnection(connection);
        db->SetCommandTimeout(kSingleWorkspaceTimeout);
        Advance(1000);
        app_.LogLine("InitDB: Connection established");
        databaseExisted_ = fileExisted;
        if (fileExisted) {
            // Matches the two steps of 1000 in the other branch; both ways leave this phase at
            // 4000.
            Advance(2000);
        } else {
            app_.LogLine("InitDB: No database file");
            app_.Options().createBackup = 2;
            Advance(1000);
            app_.LogLine("InitDB: Creating empty database");
            // Writes the file's header: an empty file is a database too,
            // but one that other programs take for a damaged one.
            db->Execute("PRAGMA user_version = 1");
            Advance(1000);
        }
        db->Close();
        return true;
    } catch (const SqlException& e) {
        const std::string text = SqlErrorText(e.error);
        app_.LogFormat("InitDB: Error %s", text.c_str());
        Fail(text);
        return false;
    }
}

bool CInitDatabaseAction::ServerPhase() {
    const std::string connection = ServerConnectionText(app_);
    app_.LogFormat("InitDB: Establishing connection (%s)", app_.Options().GetServerNameText().c_str());
    try {
        const std::unique_ptr<ISqlConnection> server = OpenSqlConnection(connection);
        server->SetCommandTimeout(kServerTimeout);
        Advance(1000);
        app_.LogLine("InitDB: Checking database");
        databaseExisted_ = DatabaseExists(*server, kProductDatabase);
        if (!databaseExisted_) {
            app_.Options().createBackup = 2;
            app_.LogLine("InitDB: Creating empty database");
            const std::string database = QuoteIdentifier(kProductDatabase);
            // PostgreSQL accepts an encoding other than the template's only when copying
            // template0, which also holds none of the objects a site may have added to template1.
            // The name is quoted because an identifier cannot be passed as a parameter, and
            // unquoted capitals would be folded to lower case.
            server->Execute("CREATE DATABASE " + database + " ENCODING 'UTF8' TEMPLATE template0");
            // Only the owner and the users the login table admits connect.
            server->Execute("REVOKE CONNECT, TEMPORARY ON DATABASE " + database + " FROM PUBLIC");
        }
        Advance(1000);
        int code = 0;
        std::string text;
        // Applied to an existing database as well as to a new one, and after the creation because
        // it is given a connection text for that database. The server connection is closed before
        // the result is tested, so a failure closes it too.
        const bool applied = ApplyLoginTable(app_, *server, ServerConnectionText(app_, kProductDatabase), code, text);
        server->Close();
        if (!applied) {
            Fail(text);
            return false;
        }
        Advance(1000);
        return true;
    } catch (const SqlException& e) {
        const std::string text = SqlErrorText(e.error);
        app_.LogFormat("InitDB error: %s", text.c_str());
        Fail(text);
        return false;
    }
}

bool CInitDatabaseAction::SchemaPhase(const std::string& connection) {
    const SetupOptions& o = app_.Options();
    // Has to come before the first updater call: the library is loaded late, and a failed load
    // arrives as CDelayLoadException below.
    SetUpdaterLibraryFolder(sys::RootedPath(app_.GetProductLibraryFolder()));
    try {
        CStoreUpdater updater;
        // A call that answers false ends the phase with the updater's error.
        auto check = [&updater](bool result, const char* call) {
            if (result) return;
            std::string message;
            updater.GetLastErrorMessage(message);
            const int code = updater.GetLastError();
            if (message.empty()) message = GetStoreUpdaterErrorText(code);
            // With code 0 and no text from the updater, a failed call still says where it stopped,
            // as in "The database updater failed in CreateProductionDatabaseViews."
            if (message.empty()) message = FormatString("The database updater failed in %s.", call);
            throw UpdaterFailure(code, message);
        };
        updater.SetUnits(o.region == 1 ? CStoreUpdater::kImperial : CStoreUpdater::kMetric);
        updater.SetProcessDataFolder(o.programDataDir);

        app_.LogLine("InitDB: Checking database version");
        check(updater.ConnectProductionDatabase(connection), "ConnectProductionDatabase");
        Advance(1000);
        // A current database skips the table creation but takes the same 2000 of progress. The
        // indices, views and statistics further down run in both cases, and need the tables to be
        // there.
        if (updater.CheckProductionDatabaseVersion()) {
            app_.LogLine("InitDB: Database is up to date");
            Advance(2000);
        } else {
            Advance(1000);
            app_.LogLine("InitDB: Creating database tables");
            check(updater.CreateProductionDatabaseTables(), "CreateProductionDatabaseTables");
            Advance(1000);
        }

        const std::string customFields = app_.GetMediumFolder() + "/customfields.xml";
        // Imported only when the connection phase found no database, so the fields of an existing
        // one are left alone. A file that cannot be opened is logged and passed over; a failed
        // import ends the phase.
        if (!databaseExisted_ && FileExists(customFields)) {
            app_.LogLine("InitDB: Opening custom fields configuration file");
            std::ifstream in(customFields);
            if (!in) {
                app_.LogLine("InitDB: Failed to open custom fields configuration file");
            } else {
                // The lines are joined again with "\n", so the text ends in a line break even if
                // the file does not.
                std::string text, line;
                while (std::getline(in, line)) text += line + "\n";
                in.close();
                check(updater.ImportCustomFields(connection, text), "ImportCustomFields");
            }
        }

        app_.LogLine("InitDB: Creating database indices");
        check(updater.CreateProductionDatabaseIndices(), "CreateProductionDatabaseIndices");
        app_.LogLine("InitDB: Creating database views");
        check(updater.CreateProductionDatabaseViews(), "CreateProductionDatabaseViews");
        app_.LogLine("InitDB: Updating database statistics");
        check(updater.UpdateProductionDatabaseStatistics(), "UpdateProductionDatabaseStatistics");

        app_.LogLine("InitDB: Setting database configuration");
        // The network path is preferred, as other computers can reach it; without one the local
        // folder is stored.
        check(updater.SetConfiguration(o.programDataNetworkPath.empty() ? o.programDataDir : o.programDataNetworkPath,
                                       o.GetRegionName()),
              "SetConfiguration");
        std::string currency;
        // A symbol already stored is kept. A missing or empty one with error code 0 means it was
        // not set yet, and the user's locale supplies it; any other code ends the phase. If the
        // locale has no symbol either, the parameter stays unset and the phase goes on.
        if (!updater.GetConfigParameter("Client", "CurrencySymbol", currency) || currency.empty()) {
            if (updater.GetLastError() != 0) check(false, "GetConfigParameter");
            std::string symbol;
            if (GetUserLocaleString(LocaleInfo::CurrencySymbol, symbol))
                check(updater.SetConfigParameter("Client", "CurrencySymbol", symbol), "SetConfigParameter");
        }
        if (o.installMode() == kModeNetworkServer)
            check(updater.SetConfigParameter("Client", "ServerAddress", o.serverUrl), "SetConfigParameter");
        Advance(1000);
        check(updater.PopulateDefaultProfiles(false), "PopulateDefaultProfiles");
        return true;
    } catch (const UpdaterFailure& f) {
        Fail(f.text);
        return false;
    } catch (const CDelayLoadException& e) {
        // The loader's own text goes to the log only; the user sees the general message.
        app_.LogLine("InitDB: Exception calling StoreUpdater");
        app_.LogLine(e.what());
        Fail(ServerText(1021));
        return false;
    }
}

}  // namespace setup::server
