/*
 * Recognises a converted database by the tables it holds and hands it to the matching
 * restructuring. Table names are loaded into a catalogue, compared with an ordered list of kinds,
 * and the first match supplies the function to run. The frame for those functions loads column
 * lists if asked, then wraps the steps and the removal of leftover tables in one transaction. The
 * catalogue is a snapshot, so names must be loaded before columns, and both before the tables
 * change.
 */
#include "postprocess.h"

#include <stdexcept>

#include "setup/converter/source_quoting.h"
#include "sqlite_db.h"

namespace setup::converter {

void DatabaseCatalog::LoadTableNames(sqlite3* db) {
    SqliteStatement query(db, "SELECT name FROM sqlite_schema");
    if (!query.ok()) {
        throw std::runtime_error(std::string("Failed to open SQLite database: ") + sqlite3_errmsg(db));
    }
    while (sqlite3_step(query.get()) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(query.get(), 0);
        // Creates the entry with an empty column list; a name already present keeps its entry.
        tables_.try_emplace(name ? reinterpret_cast<const char*>(name) : "");
    }
}

// Fills in the names that LoadTableNames found, so it does nothing before that. It appends, so a
// second run on the same catalogue would list every column twice.
void DatabaseCatalog::LoadColumnLists(sqlite3* db) {
    for (auto& [name, columns] : tables_) {
        SqliteStatement query(db, "PRAGMA table_info(" + QuoteIdentifier(name) + ")");
        if (!query.ok()) {
            throw std::runtime_error(std::string("Failed to open SQLite database: ") + sqlite3_errmsg(db));
        }
        while (sqlite3_step(query.get()) == SQLITE_ROW) {
            auto text = [&](int i) {
                const unsigned char* t = sqlite3_column_text(query.get(), i);
                return std::string(t ? reinterpret_cast<const char*>(t) : "");
            };
            columns.emplace_back(text(1), text(2));
        }
    }
}

bool DatabaseCatalog::HasTable(const std::string& name) const { return tables_.count(name) != 0; }

// Compares exactly, including case, although SQLite itself ignores the case of ASCII letters in
// names. An absent table gives false.
bool DatabaseCatalog::HasColumn(const std::string& table, const std::string& column) const {
    for (const auto& entry : Columns(table)) {
        if (entry.first == column) {
            return true;
        }
    }
    return false;
}

const DatabaseCatalog::ColumnList& DatabaseCatalog::Columns(const std::string& table) const {
    // One shared empty list, so that a reference can be returned for an absent table too.
    static const ColumnList kNone;
    auto found = tables_.find(table);
    return found == tables_.end() ? kNone : found->second;
}

void Restructuring::Step(const std::string& text, const std::string& prefix) const {
    ExecuteStep(db, text, prefix);
}

void DropUnknownTables(sqlite3* db, const std::vector<std::string>& kept) {
    // substr rather than LIKE 'sqlite_%', where "_" would match any
    // character and keep a user table such as "sqliteXdata".
    SqliteStatement query(db, "SELECT name FROM sqlite_schema WHERE type='table' AND substr(name,1,7) <> 'sqlite_'");
    if (!query.ok()) {
        throw std::runtime_error(std::string("Failed to query tables: ") + sqlite3_errmsg(db));
    }
    // Names are gathered first and dropped afterwards, because SQLite refuses to drop a table
    // while a SELECT is still running on the connection.
    std::vector<std::string> drops;
    while (sqlite3_step(query.get()) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(query.get(), 0);
        std::string name(text ? reinterpret_cast<const char*>(text) : "",
                         static_cast<std::size_t>(sqlite3_column_bytes(query.get(), 0)));
        // Exact comparison again; with an empty kept list every user table goes.
        bool keep = false;
        for (const std::string& k : kept) {
            keep = keep || k == name;
        }
        if (!keep) {
            drops.push_back(name);
        }
    }
    for (const std::string& name : drops) {
        ExecuteStep(db, "DROP TABLE IF EXISTS " + QuoteIdentifier(name),
                    "Failed to drop unknown table [" + name + "]: ");
    }
}

// An exception from any step leaves before COMMIT, and SQLite rolls the open transaction back when
// the connection closes.
void RunRestructuringFrame(Restructuring& run, bool testsColumns, const std::vector<std::string>& kept,
                           const std::function<void(Restructuring&)>& steps) {
    if (testsColumns) {
        run.catalog.LoadColumnLists(run.db);
    }
    // Checked: steps outside a transaction would leave a half-restructured
    // file behind after a failure.
    run.Step("BEGIN TRANSACTION", "Failed to begin transaction: ");
    steps(run);
    // Runs after the steps, which may still need to read old tables that are not kept.
    DropUnknownTables(run.db, kept);
    run.Step("COMMIT", "Failed to commit transaction: ");
    // SQLite does not allow VACUUM inside a transaction, so it follows COMMIT. If it fails, the
    // error is reported but the restructured data is already stored.
    run.Step("VACUUM", "Failed to vacuum database: ");
}

namespace {

// One recognisable kind: every name in tables must be present for the row to match.
struct KindRow {
    DatabaseKind kind;
    std::vector<std::string> tables;
    const char* line;
    void (*restructure)(Restructuring&);
};

// The order matters, since the first match wins: a file with all three Straight tables as well as
// DRILLDATA and DrillUnitTypes counts as Straight.
const std::vector<KindRow>& KindTable() {
    static const std::vector<KindRow> kinds = {
        {DatabaseKind::Straight, {"Process Data", "Machine", "MaterialGroups"}, "Straight database detected.",
         RestructureStraightDatabase},
        {DatabaseKind::Kpr, {"Process Data - Vantro Hole KPR", "Process Data - Vantro Hole KPR for Imperial Metric"},
         "KPR database detected.", RestructureKprDatabase},
        {DatabaseKind::Milling, {"Process Data - Milling"}, "Milling database detected.", RestructureMillingDatabase},
        {DatabaseKind::Bevel, {"Declaration of Tool Types"}, "Bevel database detected.", RestructureBevelDatabase},
        {DatabaseKind::Drill, {"DRILLDATA", "DrillUnitTypes"}, "Drill database detected.", RestructureDrillDatabase},
    };
    return kinds;
}

// The pointer refers to the static table and stays valid until the program ends; null means that
// no kind matched.
const KindRow* FindKind(const DatabaseCatalog& catalog) {
    for (const KindRow& row : KindTable()) {
        bool all = true;
        for (const std::string& table : row.tables) {
            all = all && catalog.HasTable(table);
        }
        if (all) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<DatabaseKind> DetectDatabaseKind(const DatabaseCatalog& catalog) {
    const KindRow* row = FindKind(catalog);
    return row ? std::optional<DatabaseKind>(row->kind) : std::nullopt;
}

void PostProcessDatabase(const std::string& path, const ConverterOutput& out) {
    const SqliteDatabase database = OpenDatabase(path, SQLITE_OPEN_READWRITE);
    sqlite3_exec(database.get(), "PRAGMA foreign_keys = ON;", nullptr, nullptr, nullptr);
    // A catalogue of this run only.
    DatabaseCatalog catalog;
    catalog.LoadTableNames(database.get());
    const KindRow* kind = FindKind(catalog);
    if (kind == nullptr) {
        // Thrown before anything is written, so an unrecognised file keeps its contents.
        throw std::runtime_error("Post-processing failed, unable to detect database type");
    }
    out.Step("");
    out.Step(kind->line);
    // Holds references to this function's locals, so a restructuring must not keep it beyond the
    // call. Only table names are loaded at this point; column lists come from the frame.
    Restructuring run{database.get(), catalog, out};
    kind->restructure(run);
}

}  // namespace setup::converter
