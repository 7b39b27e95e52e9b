// The product's database updater, bound late: nothing loads when setup
// starts; the first call of a function loads libschemakit.so from the
// folder set by SetUpdaterLibraryFolder (INSTALLDIR + "lib/") and resolves
// that function.  A library or function that cannot be found throws
// CDelayLoadException, which the calling step turns into its failure.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "schemakit.h"

namespace setup::server {

inline constexpr const char* kUpdaterLibraryName = "libschemakit.so";

class CDelayLoadException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the next load looks (a file-system path with a trailing "/").  A
// library once loaded from a folder stays loaded for the process.
void SetUpdaterLibraryFolder(const std::string& folder);

class CStoreUpdater {
public:
    // Unit systems and progress callbacks of the updater.
    enum EUnitSystem : int { kMetric = 0, kImperial = 1 };
    using Progress3 = SkProgress3;
    using Progress4 = SkProgress4;

    CStoreUpdater();
    ~CStoreUpdater();
    CStoreUpdater(const CStoreUpdater&) = delete;
    CStoreUpdater& operator=(const CStoreUpdater&) = delete;

    bool SetUnits(int units);
    bool SetProcessDataFolder(const std::string& folder);
    bool ConnectProductionDatabase(const std::string& connection);
    bool CheckProductionDatabaseVersion();
    bool CreateProductionDatabaseTables();
    bool CreateProductionDatabaseIndices();
    bool CreateProductionDatabaseViews();
    bool UpdateProductionDatabaseStatistics();
    bool PopulateDefaultProfiles(bool replaceExisting);
    bool ImportCustomFields(const std::string& connection, const std::string& xmlText);
    bool SetConfiguration(const std::string& processDataLocation, const std::string& regionName);
    bool GetConfigParameter(const std::string& section, const std::string& name, std::string& value);
    bool SetConfigParameter(const std::string& section, const std::string& name, const std::string& value);
    int GetLastError();
    bool GetLastErrorMessage(std::string& message);

    int GetMigrationItemsCount(const std::string& source);
    bool MigrateProductionDatabase(const std::string& source, const std::string& processDataFolder, int units,
                                   int regionProfiles, Progress4 progress, void* context);
    bool MigrateDatabase(const std::string& source, const std::string& target, const std::string& processDataLocation,
                         bool createBackup, std::string& backupName, Progress3 progress, void* context);
    bool CheckProcessDatabaseVersion(const std::string& path);
    bool UpdateProcessDatabaseInplace(const std::string& path, int mode, Progress3 progress, void* context);

private:
    struct Binding;
    // The updater object, created by the first call.
    SkUpdater* Handle();
    template <class F>
    F* Function(const char* name);

    std::shared_ptr<Binding> binding_;
    SkUpdater* handle_ = nullptr;
};

}  // namespace setup::server
