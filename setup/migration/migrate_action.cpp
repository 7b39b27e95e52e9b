// The migration step: validation and weights, the release readings and the
// database phase.  The file phase is in file_migration.cpp.
#include <sys/stat.h>

#include <algorithm>

#include "migrate_action.h"
#include "setup_root.h"
#include "setup_strings.h"
#include "utilities.h"

namespace setup::migration {
namespace sys = platform::sys;

namespace {

// `folder` followed by `name` with exactly one "/" between them.
std::string Join(const std::string& folder, const std::string& name) {
    // An empty folder adds no slash, so the name stays relative instead of turning into a path
    // from the root.
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// The settings key of an earlier release.
std::string ReleaseKey(int release) {
    switch (release) {
    case 1: return "Software\\Kelvaran\\Taldrin";
    case 2: return "Software\\Kelvaran\\Shared 2011 Release 2";
    case 3: return "Software\\Kelvaran\\Taldrin 2013";
    default: return "Software\\Kelvaran\\Taldrin " + std::to_string(2011 + release);
    }
}

// `folder` is changed only on success and then ends with "/", which lets callers append a name
// directly.
bool ReadReleaseFolder(int release, const char* value, std::string& folder) {
    std::string text;
    if (!ReadRegString(sys::Hive::Machine, ReleaseKey(release), value, text)) return false;
    folder = WithSlash(text);
    return true;
}

// Splits at the first "@", so "srv@parts" gives server "srv" and database "parts", and a further
// "@" stays in the database name. Without an "@" both outputs are left as they were.
bool SplitSource(const std::string& source, std::string& server, std::string& database) {
    const std::size_t at = source.find('@');
    if (at == std::string::npos) return false;
    server = source.substr(0, at);
    database = source.substr(at + 1);
    return true;
}

// The database file of a single workspace release.
constexpr const char* kEmbeddedServer = "(localdb)";

}  // namespace

// Covers releases 4 to 14; the older ones have no entry here and are handled by folder in Validate
// and Execute. The database name follows from the number, so release 5 gives "Taldrin2016". Fields
// may already be filled when false is returned, so the result must be checked before `info` is
// used.
bool ReadReleaseInfo(int release, ReleaseInfo& info, std::string& errorText, CSetupApp& app) {
    (void)errorText;
    if (release < 4 || release > 14) return false;
    const std::string key = ReleaseKey(release);
    info.databaseName = "Taldrin" + std::to_string(2011 + release);
    std::uint32_t mode = 0;
    if (!ReadRegDword(sys::Hive::Machine, key, "InstallMode", mode)) {
        app.LogLine("Migration: Error reading InstallMode");
        return false;
    }
    // A number that matches no known mode becomes kModeNone and is not an error in itself.
    info.installMode = InstallModeFromNumber(mode).value_or(kModeNone);
    if (!ReadReleaseFolder(release, "ProgramDataDir", info.processDataFolder)) {
        app.LogLine("Migration: Error reading ProgramDataDir");
        return false;
    }
    if (info.installMode == kModeSingleWorkspace) {
        // The embedded database of a Linux release is a file of its process
        // data folder; there is no instance to start.
        info.dataSource = kEmbeddedServer;
        info.databaseFile = info.processDataFolder + kEmbeddedDatabaseFile;
        return true;
    }
    if (info.installMode == kModeNetworkServer) {
        if (!ReadRegString(sys::Hive::Machine, key, "DefaultDatabase", info.dataSource)) {
            app.LogLine("Migration: Error reading DefaultDatabase");
            return false;
        }
    }
    return true;
}

CMigrateAction::CMigrateAction(CSetupApp& app, MigrationServices services) : app_(app), services_(std::move(services)) {
    name = LoadSetupString(39);
}

// Weighs the database by its size in bytes divided by 150, so a file of 3,000,000 bytes counts
// 20000. Files weigh one unit per 1024 bytes, which makes a database byte count nearly seven times
// as much on the bar. A file that cannot be found gets 10000, so the phase still has a share.
void CMigrateAction::SetDatabaseWeight(const std::string& path) {
    struct stat st {};
    const std::string file = ResolveIgnoringCase(sys::RootedPath(path.substr(0, path.rfind('/') + 1)),
                                                 path.substr(path.rfind('/') + 1));
    databaseWeight = ::stat(file.c_str(), &st) == 0 ? static_cast<int>(static_cast<std::int64_t>(st.st_size) / 150) : 10000;
}

// An embedded database is opened by its file path, other databases by name. It depends on
// embeddedFile_, which Validate and Execute set or clear before they connect.
std::string CMigrateAction::DatabaseOf(const std::string& server, const std::string& database) const {
    return server == kEmbeddedServer && !embeddedFile_.empty() ? embeddedFile_ : database;
}

// Opens the source, replaces databaseWeight with three times its size in KB, capped at INT32_MAX,
// and fetches the process data folder if `location` is given. 200,000 KB weigh 600,000. A location
// that cannot be read is returned empty and is not a failure. If the source does not open,
// errorCode and errorText are set.
bool CMigrateAction::MeasureSource(const std::string& server, const std::string& database, std::string* location) {
    const std::string connection =
        services_.sourceConnection ? services_.sourceConnection(server, DatabaseOf(server, database)) : server + "@" + database;
    app_.LogFormat("Migration: Establishing connection (%s)", connection.c_str());
    std::string error;
    std::unique_ptr<SourceDatabase> source =
        services_.openSource ? services_.openSource(server, DatabaseOf(server, database), error) : nullptr;
    if (!source) {
        if (error.empty()) error = "The source database cannot be opened.";
        app_.LogFormat("Migration: Error %s", error.c_str());
        errorCode = 1603;
        errorText = error;
        return false;
    }
    databaseWeight = static_cast<int>(std::min<std::int64_t>(3 * source->FilesSizeKB(), INT32_MAX));
    if (location) {
        std::string found;
        if (source->ProcessDataLocation(found)) *location = WithSlash(found);
        else location->clear();
    }
    return true;
}

ActionResult CMigrateAction::Validate() {
    const SetupOptions& o = app_.Options();
    // Used by the folder sources: weight and total are the same number, so one KB of files moves
    // the bar by one unit.
    const auto folderWeights = [&](int kb) {
        filesWeight = filesTotalKB = kb;
        weight = databaseWeight + filesWeight;
        return kActionRun;
    };
    switch (o.migrationKind) {
    case kMigrateNone:
        return kActionSkip;
    case kMigratePrevious: {
        std::string installDir, programData;
        if (o.previousRelease >= 1 && o.previousRelease <= 3) {
            if (o.previousRelease == 1 && !ReadReleaseFolder(1, "InstallDir", installDir)) return kActionError;
            if (!ReadReleaseFolder(o.previousRelease, "ProgramDataDir", programData)) return kActionError;
            SetDatabaseWeight(Join(programData, "DB/PartLib.mdb"));
            // The whole folder is measured here, including files that ClassifyFile will later
            // leave out.
            int kb = static_cast<int>(GetFolderSize(sys::RootedPath(programData), true) / 1024);
            if (o.previousRelease == 1)
                kb += static_cast<int>(GetFolderSize(ResolveIgnoringCase(sys::RootedPath(installDir), "BEVEL/MACROS"), false) / 1024);
            return folderWeights(kb);
        }
        ReleaseInfo info;
        if (!ReadReleaseInfo(o.previousRelease, info, errorText, app_)) {
            errorCode = 1603;
            return kActionError;
        }
        // Must come before the next two calls: MeasureSource needs it to find the embedded file,
        // and GetMigratableSize needs it to leave that database out of the file phase.
        embeddedFile_ = info.databaseFile;
        if (!MeasureSource(info.dataSource, info.databaseName, nullptr)) return kActionError;
        filesWeight = filesTotalKB = GetMigratableSize(info.processDataFolder);
        // The minimum of 10000 gives even a tiny source a visible share of the overall progress.
        weight = std::max(10000, databaseWeight + filesWeight);
        return kActionRun;
    }
    case kMigrateFromSql: {
        std::string server, database, location;
        if (!SplitSource(o.migrationSource, server, database)) return kActionError;
        // Cleared so that a file remembered from a previous release is not used in place of the
        // database named in this source.
        embeddedFile_.clear();
        if (!MeasureSource(server, database, &location)) return kActionError;
        if (!location.empty()) filesWeight = GetMigratableSize(location);
        filesTotalKB = filesWeight;
        weight = std::max(10000, databaseWeight + filesWeight);
        return kActionRun;
    }
    case kMigrateFromFolder:
        SetDatabaseWeight(Join(o.migrationSource, "DB/PartLib.mdb"));
        return folderWeights(static_cast<int>(GetFolderSize(sys::RootedPath(o.migrationSource), true) / 1024));
    default:
        return kActionError;
    }
}

// Runs the database phase before the file phase, since each moves phaseBase on by its own weight
// and the bar would otherwise start the files at the wrong place. A failed database phase ends the
// step before any process data file is copied. The settings are read again instead of being kept
// from Validate.
bool CMigrateAction::Execute() {
    const SetupOptions& o = app_.Options();
    if (o.migrationKind == kMigrateNone) return true;
    SetStatusText(LoadSetupString(60));
    // Counting has to come first, because OnItemsProgress measures the progress of the migration
    // against migrationItemCount.
    const auto folderSource = [&](const std::string& source) {
        if (!CountMigrationItems(source) || !MigrateFolderDatabase(source)) return false;
        SetStatusText(LoadSetupString(61));
        return true;
    };
    switch (o.migrationKind) {
    case kMigratePrevious: {
        if (o.previousRelease >= 1 && o.previousRelease <= 3) {
            std::string installDir, programData;
            if (o.previousRelease == 1 && !ReadReleaseFolder(1, "InstallDir", installDir)) return false;
            if (!ReadReleaseFolder(o.previousRelease, "ProgramDataDir", programData)) return false;
            if (!folderSource(programData)) return false;
            // Release 1 keeps these macros in its install folder, outside the process data folder,
            // so they are fetched separately. They go first, and MigrateFiles then closes the file
            // phase for both.
            if (o.previousRelease == 1) MigrateMacros(installDir + "BEVEL/MACROS");
            return MigrateFiles(programData);
        }
        ReleaseInfo info;
        if (!ReadReleaseInfo(o.previousRelease, info, errorText, app_)) {
            errorCode = 1603;
            return false;
        }
        embeddedFile_ = info.databaseFile;
        if (!MigrateSqlDatabase(info.dataSource, info.databaseName, info.processDataFolder)) return false;
        SetStatusText(LoadSetupString(61));
        return MigrateFiles(info.processDataFolder);
    }
    case kMigrateFromSql: {
        std::string server, database, location;
        if (!SplitSource(o.migrationSource, server, database)) {
            errorCode = 1603;
            return false;
        }
        embeddedFile_.clear();
        // Connected again for the location; the weights stay validation's.
        const int measured = databaseWeight;
        const bool opened = MeasureSource(server, database, &location);
        databaseWeight = measured;
        if (!opened) return false;
        // Without a location there is no folder to copy from, so the step stops here, before the
        // database migration has begun.
        if (location.empty()) {
            app_.LogLine("Migration: Error reading ProcessDataLocation");
            errorCode = 1603;
            return false;
        }
        if (!MigrateSqlDatabase(server, database, location)) return false;
        SetStatusText(LoadSetupString(61));
        return MigrateFiles(location);
    }
    case kMigrateFromFolder:
        return folderSource(o.migrationSource) && MigrateFiles(o.migrationSource);
    default:
        return false;
    }
}

// ---- The database phase ----

bool CMigrateAction::CountMigrationItems(const std::string& source) {
    app_.LogFormat("Calculate database migration from %s", source.c_str());
    try {
        migrationItemCount = NewUpdater()->GetMigrationItemsCount(source);
        return true;
    } catch (const UpdaterUnavailable&) {
        errorCode = 1603;
        return false;
    }
}

// Throws instead of returning null, so callers can use the result without a check. The database
// phase catches UpdaterUnavailable and turns it into errorCode 1603.
std::unique_ptr<MigrationUpdater> CMigrateAction::NewUpdater() {
    if (!services_.makeUpdater) throw UpdaterUnavailable("no updater");
    return services_.makeUpdater();
}

// Without a text service the bare number is shown, for example "Error 5".
std::string CMigrateAction::UpdaterErrorText(int code) const {
    return services_.updaterErrorText ? services_.updaterErrorText(code) : "Error " + std::to_string(code);
}

bool CMigrateAction::MigrateFolderDatabase(const std::string& source) {
    app_.LogFormat("Migrating database from %s", source.c_str());
    const SetupOptions& o = app_.Options();
    bool result = false;
    try {
        std::unique_ptr<MigrationUpdater> updater = NewUpdater();
        // The && keeps the migration from starting when the connection fails. Both failures end in
        // the same branch, which asks this updater for its last error while it still exists.
        if (updater->ConnectProductionDatabase(services_.productConnection ? services_.productConnection() : std::string()) &&
            updater->MigrateProductionDatabase(source, o.programDataDir, o.region == 1 ? 1 : 0, o.region, OnItemsProgress,
                                               this)) {
            result = true;
        } else {
            errorCode = 1603;
            errorText = UpdaterErrorText(updater->GetLastError());
        }
    } catch (const UpdaterUnavailable&) {
        errorCode = 1603;
        return false;
    }
    // Moved on after a failure as well; only the missing updater leaves it unchanged.
    phaseBase += databaseWeight;
    return result;
}

bool CMigrateAction::MigrateSqlDatabase(const std::string& server, const std::string& database,
                                        const std::string& sourceFolder) {
    bool result = false;
    try {
        const int code = RunDatabaseMigration(server, database, sourceFolder);
        result = code == 0;
        if (!result) {
            errorCode = 1603;
            // RunDatabaseMigration may already have stored the updater's own message, which is
            // kept. The text for the code only fills the gap when there was none.
            if (errorText.empty()) errorText = UpdaterErrorText(code);
        }
    } catch (const UpdaterUnavailable&) {
        app_.LogLine("Migration: Exception calling StoreUpdater");
        errorCode = 1603;
        errorText = LoadSetupString(1021);
        return false;
    }
    phaseBase += databaseWeight;
    return result;
}

// Sets up the updater, migrates, then connects to the new database to write its configuration.
// Units and process data folder are set before the migration, and the configuration calls follow
// ConnectProductionDatabase. The result is 0 for success and otherwise nonzero.
int CMigrateAction::RunDatabaseMigration(const std::string& server, const std::string& database,
                                         const std::string& sourceFolder) {
    (void)sourceFolder;
    const SetupOptions& o = app_.Options();
    app_.LogFormat("Migrating database from %s %s", server.c_str(), database.c_str());
    std::unique_ptr<MigrationUpdater> updater = NewUpdater();
    // A call that answers false fails the step even when the updater gives
    // no code.
    const auto failure = [&] {
        std::string message;
        updater->GetLastErrorMessage(message);
        errorText = message;
        const int code = updater->GetLastError();
        // The caller takes 0 for success, so a failure for which the updater has no code is
        // returned as 1603.
        return code != 0 ? code : 1603;
    };
    if (!updater->SetUnits(o.region == 1 ? 1 : 0) || !updater->SetProcessDataFolder(o.programDataDir)) return failure();
    // The network path is preferred when there is one, and the local folder is the fallback. The
    // same value goes into the migration and the configuration, so the two agree.
    const std::string location = o.programDataNetworkPath.empty() ? o.programDataDir : o.programDataNetworkPath;
    const std::string target = services_.productConnection ? services_.productConnection() : std::string();
    const std::string source = services_.sourceConnection ? services_.sourceConnection(server, DatabaseOf(server, database))
                                                          : server + "@" + database;
    const bool backup = o.createBackup == 1;
    std::string backupName;
    if (!updater->MigrateDatabase(source, target, location, backup, backupName, OnDatabaseProgress, this)) return failure();
    if (backup) app_.LogFormat("Migration: Existing database backup created \"%s\"", backupName.c_str());
    app_.LogLine("Migration: Setting database configuration");
    if (!updater->ConnectProductionDatabase(target) || !updater->SetConfiguration(location, o.GetRegionName()))
        return failure();
    std::string currency;
    // A currency symbol that is already stored is kept. If it is missing or empty, the last error
    // tells an unset value from a failed read: with 0 the symbol from the setup facts is written,
    // with another code the step fails.
    if (!updater->GetConfigParameter("Client", "CurrencySymbol", currency) || currency.empty()) {
        if (updater->GetLastError() != 0) return failure();
        if (!updater->SetConfigParameter("Client", "CurrencySymbol", app_.Facts().currencySymbol)) return failure();
    }
    if (o.installMode() == kModeNetworkServer && !updater->SetConfigParameter("Client", "ServerAddress", o.serverUrl))
        return failure();
    return 0;
}

// Places the bar inside the database phase, from phaseBase to phaseBase + databaseWeight. The
// product is computed as double because it can exceed an int: 5000 items done times a weight of
// 600,000 is 3,000,000,000. Without a usable total the bar goes straight to the end of the phase.
void CMigrateAction::MoveDatabaseProgress(int done, int total) {
    if (total <= 0) {
        SetProgress(phaseBase + databaseWeight);
        return;
    }
    const double share = static_cast<double>(done) * databaseWeight / total;
    SetProgress(phaseBase + static_cast<int>(std::min<double>(databaseWeight, share)));
}

// The bar follows overallDone against the count from CountMigrationItems, while `current` and
// `count` only fill the status text. `context` must be the CMigrateAction itself, as
// MigrateFolderDatabase passes it.
int CMigrateAction::OnItemsProgress(int kind, int current, int count, int overallDone, void* context) {
    CMigrateAction& step = *static_cast<CMigrateAction*>(context);
    if (step.IsCancelled()) return 0;
    step.MoveDatabaseProgress(overallDone, step.migrationItemCount);
    // Indexed by kind, with entry 0 as an unused filler. The text numbers are not in ascending
    // order: kind 3 shows 57 and kind 4 shows 56.
    static constexpr int kTexts[] = {0, 54, 55, 57, 56, 58};
    // Kinds above 5 move the bar and leave the text.
    if (kind >= 1 && kind <= 5) step.SetStatusText(FormatResourceString(kTexts[kind], current, count));
    return 1;
}

int CMigrateAction::OnDatabaseProgress(int done, int total, void* context) {
    CMigrateAction& step = *static_cast<CMigrateAction*>(context);
    if (step.IsCancelled()) return 0;
    // A report without a total leaves the bar where it is.
    if (total > 0) step.MoveDatabaseProgress(done, total);
    return 1;
}

}  // namespace setup::migration
