/* The C interface of the product's database updater, libschemakit.so.
 *
 * One SkUpdater serves one sequence of calls.  Texts are UTF-8 and
 * null-terminated; the library copies what it keeps.  Functions that
 * answer int answer 1 for success and 0 for failure, except where said;
 * after a failure sk_get_last_error gives a code (0 = no error) and
 * sk_get_last_error_message its text.  A text the library hands out
 * (sk_get_config_parameter) is freed with sk_free; the last error message
 * stays valid until the next call on the same updater.  Progress callbacks
 * answer 0 to cancel.
 *
 * Connection texts: an SQLite URI ("file:/path?mode=rwc") or a libpq
 * conninfo.  Units: 0 metric, 1 imperial.  Regions (RegionProfiles): 0
 * Europe, 1 North America, 2 Asia, 3 South America.  Migration item kinds:
 * 0 none, 1 parts, 2 plates, 3 profiles, 4 nesting plans, 5 workspaces. */
#ifndef TALDRIN_SCHEMAKIT_H
#define TALDRIN_SCHEMAKIT_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SkUpdater SkUpdater;
typedef int (*SkProgress3)(int done, int total, void* context);
typedef int (*SkProgress4)(int kind, int current, int count, int overallDone, void* context);

SkUpdater* sk_create(void);
void sk_destroy(SkUpdater* updater);
void sk_free(char* text);

int sk_set_units(SkUpdater* updater, int units);
int sk_set_process_data_folder(SkUpdater* updater, const char* folder);
int sk_connect_production_database(SkUpdater* updater, const char* connection);
/* 1 when the schema is current, 0 when not (or on failure). */
int sk_check_production_database_version(SkUpdater* updater);
int sk_create_production_database_tables(SkUpdater* updater);
int sk_create_production_database_indices(SkUpdater* updater);
int sk_create_production_database_views(SkUpdater* updater);
int sk_update_production_database_statistics(SkUpdater* updater);
int sk_populate_default_profiles(SkUpdater* updater, int replaceExisting);
int sk_import_custom_fields(SkUpdater* updater, const char* connection, const char* xmlText);
int sk_set_configuration(SkUpdater* updater, const char* processDataLocation, const char* regionName);
/* *value receives a text to free with sk_free; 0 when there is no value. */
int sk_get_config_parameter(SkUpdater* updater, const char* section, const char* name, char** value);
int sk_set_config_parameter(SkUpdater* updater, const char* section, const char* name, const char* value);
int sk_get_last_error(SkUpdater* updater);
const char* sk_get_last_error_message(SkUpdater* updater);

/* Number of items a migration from the source database would copy; -1 on
 * failure. */
int sk_get_migration_items_count(SkUpdater* updater, const char* source);
int sk_migrate_production_database(SkUpdater* updater, const char* source, const char* processDataFolder, int units,
                                   int region, SkProgress4 progress, void* context);
/* Copies the source database into the target database (created when
 * missing); with createBackup the target's earlier contents are first
 * saved under a new name, given in *backupName (freed with sk_free). */
int sk_migrate_database(SkUpdater* updater, const char* source, const char* target, const char* processDataLocation,
                        int createBackup, char** backupName, SkProgress3 progress, void* context);
/* Legacy process databases (.mdb) count as current. */
int sk_check_process_database_version(SkUpdater* updater, const char* path);
int sk_update_process_database_inplace(SkUpdater* updater, const char* path, int mode, SkProgress3 progress,
                                       void* context);

#ifdef __cplusplus
}
#endif

#endif
