// The schema of the legacy tables while they are converted: columns as the
// source catalogue reports them, the primary and foreign keys the catalogue
// does not report (from two fixed key lists), the order in which tables are
// created and filled, and the CREATE TABLE texts for SQLite.  Names compare
// byte for byte, case-sensitive.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "converter_output.h"

struct sqlite3;

namespace setup::converter {

struct ColumnSchema {
    std::string name;
    int sqlType = 0;       // ODBC SQL data type code from the catalogue
    std::string declType;  // "INTEGER", "REAL", "BLOB" or "TEXT" [+ " PRIMARY KEY"]
    bool primaryKey = false;
};

struct ForeignKeySchema {
    std::string column;
    std::string reference;  // referenced table + "." + referenced column
};

struct TableSchema {
    std::string name;
    std::vector<ColumnSchema> columns;       // catalogue order
    std::vector<ForeignKeySchema> foreignKeys;  // in the order found
};

using SchemaCatalog = std::map<std::string, TableSchema>;
// Referenced table -> the tables that reference it, once per reference.
using TableDependencies = std::map<std::string, std::vector<std::string>>;

struct PrimaryKeyEntry {
    const char* column;
    const char* table;
};
struct ForeignKeyEntry {
    const char* table;
    const char* column;
    const char* refTable;
    const char* refColumn;
};

// Key columns of tables that have no "ID" column.
extern const std::vector<PrimaryKeyEntry> kPrimaryKeyList;
// Relations of the legacy process databases that Access does not report.
extern const std::vector<ForeignKeyEntry> kForeignKeyList;

void MapSqlType(ColumnSchema& column, int sqlType);
bool MarkPrimaryKey(ColumnSchema& column, bool candidate);
void AddSourceColumn(TableSchema& table, const std::string& name, int sqlType,
                     const ConverterOutput& out);
void ApplyPrimaryKeyList(TableSchema& table, const ConverterOutput& out);
void ApplyForeignKeyList(TableSchema& table, TableDependencies& dependencies,
                         const ConverterOutput& out);

// Referenced tables before the tables that reference them; unrelated tables
// in the reverse of the list order.  Throws on a cycle.
std::vector<std::string> OrderTablesByForeignKeys(const std::vector<std::string>& tableNames,
                                                  const TableDependencies& dependencies);

// "" when the reference holds no ".".
std::string BuildForeignKeyClause(const TableSchema& table, std::size_t index);
std::string BuildCreateTableStatement(const TableSchema& table);
void CreateTablesInOrder(sqlite3* database, const SchemaCatalog& catalog,
                         const std::vector<std::string>& order, const ConverterOutput& out);

}  // namespace setup::converter
