// Whether a migration fits: the sizes of the source and the target are
// measured, and the needs of the volumes involved compared with their free
// space.  All sizes are whole megabytes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "setup_app.h"
#include "sql_connection.h"
#include "volumes.h"

namespace setup {

// What was measured of the migration's source and target database.
struct MigrationMeasures {
    std::string sourceFolder;    // the source's process data folder
    std::int64_t sourceDatabaseMB = 0;   // SDB, the size of its files
    std::int64_t sourceReservedMB = 0;   // SRES
    std::int64_t sourceProcessDataMB = 0;  // SPD
    std::string targetInstance;
    bool targetExists = false;   // the product database is there already
    std::int64_t targetServerFreeMB = 0, targetServerTotalMB = 0;  // TSF, TST
    // The target server's space could not be read (another computer, a
    // login that may not see it, no connection): TSF and TST are 0.
    bool targetServerSpaceUnknown = false;
};

// One entry of the space warning.
struct SpaceShortage {
    std::string location;
    int required = 0;   // MB
    int available = 0;  // MB
    bool availableUnknown = false;  // the warning says so instead of 0 MB
};

// The needs of the volumes of the source folder, the target folder (the
// nearest existing folder of PROGRAMDATADIR) and the target server, each
// compared with its free space; all needs when any does not fit, none when
// all fit.
std::vector<SpaceShortage> CheckMigrationSpace(const MigrationMeasures& measures, InstallMode installMode,
                                               const std::string& programDataDir, platform::sys::VolumeInfo& volumes);
// The warning's text, asking whether to go on.
std::string SpaceWarningText(const std::vector<SpaceShortage>& shortages);

// Whether the options' migration is measured before it is accepted: the
// earlier release from 2015 on, or a product database.
bool MigrationNeedsSpaceCheck(const SetupOptions& options);

// How the measure reaches the databases.
struct MigrationProbe {
    // Opens a connection; throws server::SqlException.
    std::function<std::unique_ptr<server::ISqlConnection>(const std::string& text, int connectTimeout)> open;
    // A source database's connection text (every value quoted).
    std::function<std::string(const std::string& server, const std::string& database)> sourceConnection;
};
// The real connections.
MigrationProbe DatabaseMigrationProbe(CSetupApp& app);

// Measures the options' migration.  false when the source cannot be named
// (the earlier release's settings unreadable, logged; a source without
// "@"). A failing source connection or query is reported through
// `sourceError` with what was measured so far kept; the target's failures
// leave its space at 0.
bool MeasureMigration(CSetupApp& app, const MigrationProbe& probe, MigrationMeasures& measures,
                      const std::function<void(const std::string&)>& sourceError);

}  // namespace setup
