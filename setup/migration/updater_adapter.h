// The migration's updater interface over an updater class with the same
// operations (the product's late-bound updater): each call forwarded, and
// the updater's load failure raised as UpdaterUnavailable.
#pragma once

#include <memory>

#include "migrate_action.h"

namespace setup::migration {

// Updater needs a default constructor and must offer each operation under the same name with
// matching arguments; it need not derive from anything. LoadFailure must have what(), whose text
// is all that is carried over.
template <class Updater, class LoadFailure>
class UpdaterAdapter final : public MigrationUpdater {
public:
    bool SetUnits(int units) override {
        return Call([&](Updater& u) { return u.SetUnits(units); });
    }
    bool SetProcessDataFolder(const std::string& folder) override {
        return Call([&](Updater& u) { return u.SetProcessDataFolder(folder); });
    }
    bool ConnectProductionDatabase(const std::string& connection) override {
        return Call([&](Updater& u) { return u.ConnectProductionDatabase(connection); });
    }
    bool SetConfiguration(const std::string& location, const std::string& regionName) override {
        return Call([&](Updater& u) { return u.SetConfiguration(location, regionName); });
    }
    // The lambda captures by reference, so the updater writes straight into the caller's string.
    // That holds because Call runs the lambda before it returns.
    bool GetConfigParameter(const std::string& section, const std::string& name, std::string& value) override {
        return Call([&](Updater& u) { return u.GetConfigParameter(section, name, value); });
    }
    bool SetConfigParameter(const std::string& section, const std::string& name, const std::string& value) override {
        return Call([&](Updater& u) { return u.SetConfigParameter(section, name, value); });
    }
    int GetLastError() override {
        return Call([&](Updater& u) { return u.GetLastError(); });
    }
    bool GetLastErrorMessage(std::string& message) override {
        return Call([&](Updater& u) { return u.GetLastErrorMessage(message); });
    }
    int GetMigrationItemsCount(const std::string& source) override {
        return Call([&](Updater& u) { return u.GetMigrationItemsCount(source); });
    }
    // The callback and its context go through unchanged, so the updater reports directly to the
    // caller's handler and gets its answer to go on or stop.
    bool MigrateProductionDatabase(const std::string& source, const std::string& folder, int units, int regionProfiles,
                                   Progress4 progress, void* context) override {
        return Call([&](Updater& u) {
            return u.MigrateProductionDatabase(source, folder, units, regionProfiles, progress, context);
        });
    }
    bool MigrateDatabase(const std::string& source, const std::string& target, const std::string& location,
                         bool createBackup, std::string& backupName, Progress3 progress, void* context) override {
        return Call([&](Updater& u) {
            return u.MigrateDatabase(source, target, location, createBackup, backupName, progress, context);
        });
    }
    bool CheckProcessDatabaseVersion(const std::string& path) override {
        return Call([&](Updater& u) { return u.CheckProcessDatabaseVersion(path); });
    }
    bool UpdateProcessDatabaseInplace(const std::string& path, int mode, Progress3 progress, void* context) override {
        return Call([&](Updater& u) { return u.UpdateProcessDatabaseInplace(path, mode, progress, context); });
    }

private:
    // The one place where the load failure is translated, so a new operation must go through here
    // as well. The return type follows the lambda, bool for most operations and int for codes and
    // counts. A false result is passed on as it is, and exceptions of other types leave unchanged.
    template <class F>
    auto Call(const F& f) {
        try {
            return f(updater_);
        } catch (const LoadFailure& failure) {
            throw UpdaterUnavailable(failure.what());
        }
    }
    // Held by value: one updater serves all calls of an adapter, so a connection or setting made
    // in one call is there for the next.
    Updater updater_;
};

}  // namespace setup::migration
