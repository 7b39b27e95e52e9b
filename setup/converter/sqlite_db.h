// The converter's steps on its SQLite database, each throwing with the
// converter's own message.
#pragma once

#include <string>

#include <sqlite3.h>

#include "sqlite_handle.h"

namespace setup::converter {

// Opens with the given sqlite3_open_v2 flags; throws "Failed to open
// SQLite database: " + SQLite's message.
SqliteDatabase OpenDatabase(const std::string& path, int flags);

// Runs one or more statements; on an error throws prefix + SQLite's message
// (ExecuteStep).
void ExecuteStep(sqlite3* db, const std::string& text, const std::string& prefix);

// The first column of the first row as an integer; `fallback` when the
// query does not prepare or gives no row.
long long QueryInteger(sqlite3* db, const std::string& text, long long fallback);

}  // namespace setup::converter
