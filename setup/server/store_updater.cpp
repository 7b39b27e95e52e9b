/*
 * Forwards updater calls to C functions that are looked up by name in a shared library, loaded at
 * first use. Most calls go through SK_CALL: Handle() creates the C object when it is first needed,
 * Function() supplies the typed pointer, and a nonzero result becomes true. Objects bound to the
 * same path share one loaded library and its resolved functions, but each has its own handle. The
 * folder must be set before an object's first call, because the object keeps the binding it gets
 * then.
 */
#include "store_updater.h"

#include <map>
#include <mutex>

#include "library.h"

namespace setup::server {
namespace {

// Guards libraryFolder and the map of loaded libraries inside Function().
std::mutex bindingMutex;
std::string libraryFolder;

}  // namespace

// One loaded library with the functions resolved so far.
struct CStoreUpdater::Binding {
    std::string path;
    std::unique_ptr<platform::Library> library;
    // Guards functions only. It is separate from bindingMutex, so a lookup in a loaded library
    // does not wait while another one loads.
    std::mutex mutex;
    std::map<std::string, void*> functions;
};

void SetUpdaterLibraryFolder(const std::string& folder) {
    const std::lock_guard<std::mutex> lock(bindingMutex);
    libraryFolder = folder;
}

CStoreUpdater::CStoreUpdater() = default;

CStoreUpdater::~CStoreUpdater() {
    // Handle() resolved sk_destroy together with sk_create.
    if (handle_) Function<decltype(sk_destroy)>("sk_destroy")(handle_);
}

// F is the type of the C function, which callers take with decltype from its declaration, so the
// final cast restores the declared signature. The name passed in must belong to that same
// function, as nothing here compares the two.
template <class F>
F* CStoreUpdater::Function(const char* name) {
    if (!binding_) {
        // Held during the load as well, so two threads cannot load the same path twice, and a
        // folder change waits until the load is over.
        const std::lock_guard<std::mutex> lock(bindingMutex);
        const std::string path = libraryFolder + kUpdaterLibraryName;
        static std::map<std::string, std::shared_ptr<Binding>> loaded;
        std::shared_ptr<Binding>& b = loaded[path];
        if (!b) {
            auto fresh = std::make_shared<Binding>();
            fresh->path = path;
            std::string error;
            fresh->library = platform::Current<platform::LibraryLoader>().Load(path, &error);
            if (!fresh->library) {
                // Removes the empty entry that loaded[path] inserted, so a later call tries the
                // load again. It also ends the life of b, which must not be used after this.
                loaded.erase(path);
                throw CDelayLoadException("Cannot load " + path + ": " + error);
            }
            b = fresh;
        }
        binding_ = b;
    }
    const std::lock_guard<std::mutex> lock(binding_->mutex);
    // A reference into the map, so storing the address below also caches it. A name that is not
    // found is erased again and looked up afresh next time.
    void*& f = binding_->functions[name];
    if (!f) f = binding_->library->Find(name);
    if (!f) {
        binding_->functions.erase(name);
        throw CDelayLoadException(std::string("Cannot find ") + name + " in " + binding_->path);
    }
    return reinterpret_cast<F*>(f);
}

SkUpdater* CStoreUpdater::Handle() {
    if (!handle_) {
        handle_ = Function<decltype(sk_create)>("sk_create")();
        Function<decltype(sk_destroy)>("sk_destroy");  // resolved now, so the destructor can call it
        if (!handle_) throw CDelayLoadException("The updater could not be created.");
    }
    return handle_;
}

// One token gives both the declared type and the name to look up: SK_CALL(sk_set_units, 1) finds
// "sk_set_units" and calls it with the handle and 1. The ## drops the comma when there are no
// further arguments.
#define SK_CALL(name, ...) (Function<decltype(name)>(#name)(Handle(), ##__VA_ARGS__) != 0)

bool CStoreUpdater::SetUnits(int units) { return SK_CALL(sk_set_units, units); }
bool CStoreUpdater::SetProcessDataFolder(const std::string& folder) {
    return SK_CALL(sk_set_process_data_folder, folder.c_str());
}
bool CStoreUpdater::ConnectProductionDatabase(const std::string& connection) {
    return SK_CALL(sk_connect_production_database, connection.c_str());
}
bool CStoreUpdater::CheckProductionDatabaseVersion() { return SK_CALL(sk_check_production_database_version); }
bool CStoreUpdater::CreateProductionDatabaseTables() { return SK_CALL(sk_create_production_database_tables); }
bool CStoreUpdater::CreateProductionDatabaseIndices() { return SK_CALL(sk_create_production_database_indices); }
bool CStoreUpdater::CreateProductionDatabaseViews() { return SK_CALL(sk_create_production_database_views); }
bool CStoreUpdater::UpdateProductionDatabaseStatistics() { return SK_CALL(sk_update_production_database_statistics); }
bool CStoreUpdater::PopulateDefaultProfiles(bool replaceExisting) {
    return SK_CALL(sk_populate_default_profiles, replaceExisting ? 1 : 0);
}
bool CStoreUpdater::ImportCustomFields(const std::string& connection, const std::string& xmlText) {
    return SK_CALL(sk_import_custom_fields, connection.c_str(), xmlText.c_str());
}
bool CStoreUpdater::SetConfiguration(const std::string& processDataLocation, const std::string& regionName) {
    return SK_CALL(sk_set_configuration, processDataLocation.c_str(), regionName.c_str());
}
bool CStoreUpdater::GetConfigParameter(const std::string& section, const std::string& name, std::string& value) {
    char* text = nullptr;
    const bool ok = SK_CALL(sk_get_config_parameter, section.c_str(), name.c_str(), &text);
    // Tested apart from ok, so a text handed out by a failing call is released too. It goes back
    // through the library's own sk_free after the copy; with no text, value keeps its old content.
    if (text) {
        value = text;
        Function<decltype(sk_free)>("sk_free")(text);
    }
    return ok;
}
bool CStoreUpdater::SetConfigParameter(const std::string& section, const std::string& name, const std::string& value) {
    return SK_CALL(sk_set_config_parameter, section.c_str(), name.c_str(), value.c_str());
}
// Returns the code itself, so it bypasses SK_CALL, which would reduce it to true or false.
int CStoreUpdater::GetLastError() { return Function<decltype(sk_get_last_error)>("sk_get_last_error")(Handle()); }
bool CStoreUpdater::GetLastErrorMessage(std::string& message) {
    // This text is copied and not passed to sk_free, unlike the one from sk_get_config_parameter.
    const char* text = Function<decltype(sk_get_last_error_message)>("sk_get_last_error_message")(Handle());
    message = text ? text : "";
    return true;
}

int CStoreUpdater::GetMigrationItemsCount(const std::string& source) {
    return Function<decltype(sk_get_migration_items_count)>("sk_get_migration_items_count")(Handle(), source.c_str());
}
bool CStoreUpdater::MigrateProductionDatabase(const std::string& source, const std::string& processDataFolder,
                                              int units, int regionProfiles, Progress4 progress, void* context) {
    return SK_CALL(sk_migrate_production_database, source.c_str(), processDataFolder.c_str(), units, regionProfiles,
                   progress, context);
}
bool CStoreUpdater::MigrateDatabase(const std::string& source, const std::string& target,
                                    const std::string& processDataLocation, bool createBackup,
                                    std::string& backupName, Progress3 progress, void* context) {
    char* name = nullptr;
    const bool ok = SK_CALL(sk_migrate_database, source.c_str(), target.c_str(), processDataLocation.c_str(),
                            createBackup ? 1 : 0, &name, progress, context);
    // The same ownership rule as in GetConfigParameter: copy, then sk_free. Without a name,
    // backupName stays unchanged.
    if (name) {
        backupName = name;
        Function<decltype(sk_free)>("sk_free")(name);
    }
    return ok;
}
bool CStoreUpdater::CheckProcessDatabaseVersion(const std::string& path) {
    return SK_CALL(sk_check_process_database_version, path.c_str());
}
bool CStoreUpdater::UpdateProcessDatabaseInplace(const std::string& path, int mode, Progress3 progress, void* context) {
    return SK_CALL(sk_update_process_database_inplace, path.c_str(), mode, progress, context);
}

#undef SK_CALL

}  // namespace setup::server
