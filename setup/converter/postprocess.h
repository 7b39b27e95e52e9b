// PostProcessDatabase: recognises which of the five kinds of process
// database a converted file holds and runs that kind's restructuring, which
// brings the old tables to the new layout in one transaction and then
// compacts the file.  A file that is not recognised, or whose
// restructuring fails before the commit, is left as it was.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "converter_output.h"

struct sqlite3;

namespace setup::converter {

// The tables of the converted file as it was loaded, with their columns
// (name, declared type) once LoadColumnLists ran.  Later renames and drops
// are not reflected, so every test refers to the converted file.
class DatabaseCatalog {
public:
    using ColumnList = std::vector<std::pair<std::string, std::string>>;

    // Every name of sqlite_schema (tables and automatic indexes).
    void LoadTableNames(sqlite3* db);
    void LoadColumnLists(sqlite3* db);
    bool HasTable(const std::string& name) const;
    bool HasColumn(const std::string& table, const std::string& column) const;
    // The table's columns; empty when the table is absent.
    const ColumnList& Columns(const std::string& table) const;

private:
    std::map<std::string, ColumnList> tables_;
};

// What a restructuring works on.
struct Restructuring {
    sqlite3* db;
    DatabaseCatalog& catalog;
    const ConverterOutput& out;

    // One step: the SQL text, or prefix + SQLite's message as the error.
    void Step(const std::string& text, const std::string& prefix) const;
};

// Drops every table whose name is not kept, SQLite's own tables aside.
void DropUnknownTables(sqlite3* db, const std::vector<std::string>& kept);

// The frame every restructuring runs in: column lists when the kind tests
// columns, BEGIN, the kind's steps, the drop of unknown tables, COMMIT and
// VACUUM.
void RunRestructuringFrame(Restructuring& run, bool testsColumns, const std::vector<std::string>& kept,
                           const std::function<void(Restructuring&)>& steps);

void RestructureStraightDatabase(Restructuring& run);
void RestructureKprDatabase(Restructuring& run);
void RestructureMillingDatabase(Restructuring& run);
void RestructureBevelDatabase(Restructuring& run);
void RestructureDrillDatabase(Restructuring& run);

// The material group type of a material group name (1 mild steel,
// 2 stainless steel, 3 aluminium), or -1.
int ClassifyMaterialGroup(const std::string& name);

enum class DatabaseKind { Straight, Kpr, Milling, Bevel, Drill };
// The first kind whose tables the catalogue holds.
std::optional<DatabaseKind> DetectDatabaseKind(const DatabaseCatalog& catalog);

void PostProcessDatabase(const std::string& path, const ConverterOutput& out = StandardOutput());

}  // namespace setup::converter
