// The migration step: brings the data of an earlier release, or of another
// product database, into the product being installed.  The database phase
// hands the source to the product's updater; the file phase then copies the
// source's process data files into PROGRAMDATADIR, converting its legacy
// Access process databases.  Validation measures the source first, so each
// phase gets its share of the bar.
//
// Sources (migrationKind): 1 the earlier release found on the computer
// (previousRelease), 2 a product database of a Linux release, "server" "@"
// "database", 3 a process data folder of a release before 2015, copied or
// mounted from Windows.  Relative names in such a folder come from Windows
// and are compared without regard to case.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "convert.h"
#include "install_sequence.h"
#include "setup_app.h"

namespace setup::migration {

// Raised by an updater that cannot be loaded (library or function missing).
class UpdaterUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the step uses of the product's updater.  One object per use.
class MigrationUpdater {
public:
    using Progress3 = int (*)(int done, int total, void* context);
    using Progress4 = int (*)(int kind, int current, int count, int overallDone, void* context);
    virtual ~MigrationUpdater() = default;
    virtual bool SetUnits(int units) = 0;
    virtual bool SetProcessDataFolder(const std::string& folder) = 0;
    virtual bool ConnectProductionDatabase(const std::string& connection) = 0;
    virtual bool SetConfiguration(const std::string& processDataLocation, const std::string& regionName) = 0;
    virtual bool GetConfigParameter(const std::string& section, const std::string& name, std::string& value) = 0;
    virtual bool SetConfigParameter(const std::string& section, const std::string& name, const std::string& value) = 0;
    virtual int GetLastError() = 0;
    virtual bool GetLastErrorMessage(std::string& message) = 0;
    virtual int GetMigrationItemsCount(const std::string& source) = 0;
    virtual bool MigrateProductionDatabase(const std::string& source, const std::string& processDataFolder, int units,
                                           int regionProfiles, Progress4 progress, void* context) = 0;
    virtual bool MigrateDatabase(const std::string& source, const std::string& target,
                                 const std::string& processDataLocation, bool createBackup, std::string& backupName,
                                 Progress3 progress, void* context) = 0;
    virtual bool CheckProcessDatabaseVersion(const std::string& path) = 0;
    virtual bool UpdateProcessDatabaseInplace(const std::string& path, int mode, Progress3 progress, void* context) = 0;
};

// A product database of an earlier Linux release, opened to be measured.
class SourceDatabase {
public:
    virtual ~SourceDatabase() = default;
    // The size of the database's files in KB.
    virtual std::int64_t FilesSizeKB() = 0;
    // The process data location the database records; false for none.
    virtual bool ProcessDataLocation(std::string& location) = 0;
};

// Legacy process databases into SQLite: the converter's two calls, each
// raising std::runtime_error with its message.
class ProcessDatabaseConverter {
public:
    virtual ~ProcessDatabaseConverter() = default;
    virtual converter::ConversionSummary Convert(const std::string& accessPath, const std::string& sqlitePath);
    virtual void PostProcess(const std::string& sqlitePath);
};

// What the step is given from the database side.
struct MigrationServices {
    // A new updater; may raise UpdaterUnavailable.
    std::function<std::unique_ptr<MigrationUpdater>()> makeUpdater;
    // The text of an updater failure code.
    std::function<std::string(int code)> updaterErrorText;
    // The product database's connection text for the updater.
    std::function<std::string()> productConnection;
    // The connection text of a source database on `server` (SQLite: a
    // file), with every value quoted; the updater's source of MigrateDatabase.
    std::function<std::string(const std::string& server, const std::string& database)> sourceConnection;
    // Opens a source database; null with `error` (the driver's message)
    // when it cannot be opened.
    std::function<std::unique_ptr<SourceDatabase>(const std::string& server, const std::string& database,
                                                  std::string& error)>
        openSource;
    // The converter; null uses the real one.
    std::shared_ptr<ProcessDatabaseConverter> converter;
};

// One file of a source folder.
struct MigrationFile {
    std::string path;  // full path
    int sizeKB = 0;    // bytes / 1024, rounded down
};

// What is done with a migrated file.
enum FileKind : int { kFileCopy = 0, kFileNest = 1, kFileNesti = 2, kFileDatabase = 3 };

// What the step reads of a release from 2015 on.
struct ReleaseInfo {
    InstallMode installMode = kModeNone;  // kModeNone also for a stored number that names no mode
    std::string dataSource;
    std::string databaseName;
    std::string processDataFolder;
    std::string databaseFile;  // single workspace: the release's SQLite file
};

// The macros subfolder of a process data folder (old and new).
inline constexpr const char* kMacrosFolder = "Macros";
// The product database of a single-workspace Linux release, below its
// process data folder; the database phase migrates it.
inline constexpr const char* kEmbeddedDatabaseFile = "DB/taldrin.db";

// Walks `folder` (no trailing "/"); a subfolder is walked in place when
// `recursive`.  Names come in the file system's order.  An unreadable
// folder gives nothing.
void ListFiles(const std::string& folder, bool recursive, std::vector<MigrationFile>& list);
std::int64_t GetFolderSize(const std::string& folder, bool recursive);

// Reads a release from 2015 on (numbers 4 to 14) out of the settings store.
bool ReadReleaseInfo(int release, ReleaseInfo& info, std::string& errorText, CSetupApp& app);

class CMigrateAction : public CInstallAction {
public:
    CMigrateAction(CSetupApp& app, MigrationServices services);

    ActionResult Validate() override;
    bool Execute() override;

    // ---- The file phase ----
    // Whether a file is migrated, and how.
    bool ClassifyFile(const std::string& sourceFolder, const std::string& relative, const std::string& destination,
                      FileKind& kind);
    int GetMigratableSize(const std::string& sourceFolder);
    // Answers true also when single files fail; each failure is logged.
    bool MigrateFiles(const std::string& sourceFolder);
    bool MigrateMacros(const std::string& macrosFolder);
    // `source` into the destination with the extension ".db"; true when the
    // file was written.
    bool ConvertProcessDatabase(const std::string& source, const std::string& destination, const std::string& relative);

    // ---- The database phase ----
    bool CountMigrationItems(const std::string& source);
    bool MigrateFolderDatabase(const std::string& source);
    bool MigrateSqlDatabase(const std::string& server, const std::string& database, const std::string& sourceFolder);
    int RunDatabaseMigration(const std::string& server, const std::string& database, const std::string& sourceFolder);
    void SetDatabaseWeight(const std::string& path);

    static int OnItemsProgress(int kind, int current, int count, int overallDone, void* context);
    static int OnDatabaseProgress(int done, int total, void* context);

    int phaseBase = 0;
    int databaseWeight = 10000;
    int filesWeight = 10000;
    int migrationItemCount = 0;
    int filesTotalKB = 0;
    int filesDoneKB = 0;

private:
    struct InplaceContext;
    class FolderNames;
    static int OnInplaceProgress(int done, int total, void* context);
    void MoveFilesProgress(double doneKB);
    void MoveDatabaseProgress(int done, int total);
    std::string UpdaterErrorText(int code) const;
    // A new updater; UpdaterUnavailable when none is given.
    std::unique_ptr<MigrationUpdater> NewUpdater();
    // The database argument for a server: the embedded release's file for
    // "(localdb)".
    std::string DatabaseOf(const std::string& server, const std::string& database) const;
    // Measures a source database; false with errorCode/errorText set as the
    // failure asks.
    bool MeasureSource(const std::string& server, const std::string& database, std::string* location);
    // A file's text has a line with "kvx:Image" (or cannot be read).
    bool MacroHasImage(const std::string& xslPath);
    ProcessDatabaseConverter& Converter();
    // "temp_XXXXXX<ext>" in the temporary folder, created exclusively;
    // empty when it cannot be made.
    std::string MakeTempFile(const char* extension);
    bool CopyReplacing(const std::string& from, const std::string& to, int& errorNumber);

    CSetupApp& app_;
    MigrationServices services_;
    std::string embeddedFile_;
};

}  // namespace setup::migration
