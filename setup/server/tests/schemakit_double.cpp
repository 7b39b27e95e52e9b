// A failing double of the updater library, for what the real updater does
// not do on demand.  Every call is appended as one line ("name" or
// "name(argument)") to the file named by TALDRIN_SCHEMAKIT_LOG.
// TALDRIN_SCHEMAKIT_FAIL names one call that answers 0, as
// "name" (last error 0, no message) or "name:code:message".
// sk_check_production_database_version answers TALDRIN_SCHEMAKIT_CURRENT
// ("1" current, else not).  sk_get_config_parameter answers the value of
// TALDRIN_SCHEMAKIT_CONFIG when it is set.  No database is touched.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "schemakit.h"

// The handle behind the C interface. It holds the outcome of the latest recorded call only, and
// the message pointer handed out stays valid until the next such call or sk_destroy.
struct SkUpdater {
    int lastError = 0;
    std::string lastMessage;
};

namespace {

std::string Env(const char* name) {
    // Unset and empty variables look the same to callers. With no failure named, the empty text
    // matches no call, so all of them succeed.
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Records the call and answers whether it is the one to fail.
int Answer(SkUpdater* u, const char* call, const char* argument = nullptr) {
    // Opening in append mode and closing again for each call puts every line in the file at once,
    // even if the process dies later. If the file cannot be opened, the call goes on unrecorded.
    if (FILE* log = std::fopen(Env("TALDRIN_SCHEMAKIT_LOG").c_str(), "a")) {
        if (argument) std::fprintf(log, "%s(%s)\n", call, argument);
        else std::fprintf(log, "%s\n", call);
        std::fclose(log);
    }
    // Cleared before the decision, so a success after a failure reports no old error.
    u->lastError = 0;
    u->lastMessage.clear();
    const std::string fail = Env("TALDRIN_SCHEMAKIT_FAIL");
    const std::size_t colon = fail.find(':');
    // Without a colon, substr takes the whole text. The comparison is exact, and each call of that
    // name fails, not just the first.
    if (fail.substr(0, colon) != call) return 1;
    if (colon != std::string::npos) {
        // For "sk_set_units:5:a:b" the code is 5 and the message "a:b", since only the first two
        // colons separate. For "sk_set_units:5" there is no second colon; the oversized length is
        // cut at the end of the text and still gives "5".
        const std::size_t second = fail.find(':', colon + 1);
        u->lastError = std::atoi(fail.substr(colon + 1, second - colon - 1).c_str());
        if (second != std::string::npos) u->lastMessage = fail.substr(second + 1);
    }
    return 0;
}

}  // namespace

extern "C" {

SkUpdater* sk_create(void) { return new SkUpdater; }
void sk_destroy(SkUpdater* u) { delete u; }
// Pairs with the strdup in sk_get_config_parameter, which allocates with malloc.
void sk_free(char* text) { std::free(text); }
int sk_set_units(SkUpdater* u, int units) { return Answer(u, "sk_set_units", std::to_string(units).c_str()); }
int sk_set_process_data_folder(SkUpdater* u, const char* f) { return Answer(u, "sk_set_process_data_folder", f); }
// The second argument is deliberately not recorded, so the log line is the bare name.
int sk_connect_production_database(SkUpdater* u, const char*) { return Answer(u, "sk_connect_production_database"); }
int sk_check_production_database_version(SkUpdater* u) {
    // Answers 0 both for a failed call and for a database that is not current. A caller can tell
    // them apart by the last error only if the failure was given a code.
    return Answer(u, "sk_check_production_database_version") && Env("TALDRIN_SCHEMAKIT_CURRENT") == "1";
}
int sk_create_production_database_tables(SkUpdater* u) { return Answer(u, "sk_create_production_database_tables"); }
int sk_create_production_database_indices(SkUpdater* u) { return Answer(u, "sk_create_production_database_indices"); }
int sk_create_production_database_views(SkUpdater* u) { return Answer(u, "sk_create_production_database_views"); }
int sk_update_production_database_statistics(SkUpdater* u) {
    return Answer(u, "sk_update_production_database_statistics");
}
int sk_populate_default_profiles(SkUpdater* u, int r) {
    return Answer(u, "sk_populate_default_profiles", std::to_string(r).c_str());
}
int sk_import_custom_fields(SkUpdater* u, const char*, const char* text) { return Answer(u, "sk_import_custom_fields", text); }
int sk_set_configuration(SkUpdater* u, const char* location, const char* region) {
    // Two arguments share one pair of parentheses, parted by "|", for example
    // "sk_set_configuration(/data|Europe)".
    return Answer(u, "sk_set_configuration", (std::string(location) + "|" + region).c_str());
}
int sk_get_config_parameter(SkUpdater* u, const char* section, const char* name, char** value) {
    *value = nullptr;
    if (!Answer(u, "sk_get_config_parameter", (std::string(section) + "|" + name).c_str())) return 0;
    // Read with getenv and not Env, because an empty value counts as found here, while an unset
    // variable answers 0 with last error 0.
    const char* stored = std::getenv("TALDRIN_SCHEMAKIT_CONFIG");
    if (!stored) return 0;
    *value = strdup(stored);
    return 1;
}
int sk_set_config_parameter(SkUpdater* u, const char* section, const char* name, const char* value) {
    return Answer(u, "sk_set_config_parameter", (std::string(section) + "|" + name + "|" + value).c_str());
}
int sk_get_last_error(SkUpdater* u) { return u->lastError; }
const char* sk_get_last_error_message(SkUpdater* u) { return u->lastMessage.c_str(); }
// Failure is -1, since 0 is a valid count.
int sk_get_migration_items_count(SkUpdater* u, const char*) { return Answer(u, "sk_get_migration_items_count") ? 0 : -1; }
// The progress callback is not called, so a caller sees no steps even on success.
int sk_migrate_production_database(SkUpdater* u, const char*, const char*, int, int, SkProgress4, void*) {
    return Answer(u, "sk_migrate_production_database");
}
int sk_migrate_database(SkUpdater* u, const char*, const char*, const char*, int, char** backup, SkProgress3, void*) {
    *backup = nullptr;
    // The backup text stays null on success too.
    return Answer(u, "sk_migrate_database");
}
int sk_check_process_database_version(SkUpdater* u, const char* p) { return Answer(u, "sk_check_process_database_version", p); }
int sk_update_process_database_inplace(SkUpdater* u, const char* p, int, SkProgress3, void*) {
    return Answer(u, "sk_update_process_database_inplace", p);
}

}  // extern "C"
