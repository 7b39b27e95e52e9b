/*
 * Turns the description of a legacy table into SQLite tables in an order that suits their foreign
 * keys. Source columns are added first, each with a SQLite type; the two fixed lists then add
 * primary and foreign keys to the columns they find. Each foreign key also goes into a dependency
 * map shared between tables, so the ordering can run only after the keys of the tables concerned
 * have been applied. The CREATE texts are built from the finished schemas and executed in that
 * order, and a failure throws.
 */
#include "schema.h"

#include <set>
#include <stdexcept>

#include "setup/converter/source_quoting.h"
#include "sqlite_db.h"

namespace setup::converter {

// The entry order is column then table, the reverse of the foreign key entries below.
const std::vector<PrimaryKeyEntry> kPrimaryKeyList = {
    {"DrillUnitType", "DrillUnitTypes"},
    {"DBMaterial", "DBMaterials"},
    {"ThreadType", "ThreadTypes"},
};

// No entry references its own table; a self reference would be reported as
// a cycle by the ordering below.
const std::vector<ForeignKeyEntry> kForeignKeyList = {
    {"Values, Compensation", "BunchID", "Bevel Bunches, Compensation", "ID"},
    {"Values, Macros for End Elements", "BunchID", "Bevel Bunches, Macros", "ID"},
    {"Values, Macros for Join Elements", "BunchID prev", "Bevel Bunches, Macros", "ID"},
    {"Values, Macros for Join Elements", "BunchID next", "Bevel Bunches, Macros", "ID"},
    {"Values, Macros for Start Elements", "BunchID", "Bevel Bunches, Macros", "ID"},
    {"Bevel Bunches, Compensation", "BevelID", "Bevels, Compensation", "ID"},
    {"Bevels, Compensation", "Type", "Declaration of Bevel Types", "ID"},
    {"Bevels, Macros", "Type", "Declaration of Bevel Types", "ID"},
    {"Bevel Bunches, Compensation", "ToolID", "Declaration of Tool Types", "ID"},
    {"Bevel Bunches, Macros", "ToolID", "Declaration of Tool Types", "ID"},
    {"Parameters, Macros for End Elements", "MacroID", "Values, Macros for End Elements", "ID"},
    {"Parameters, Macros for Join Elements", "MacroID", "Values, Macros for Join Elements", "ID"},
    {"Parameters, Macros for Start Elements", "MacroID", "Values, Macros for Start Elements", "ID"},
    {"Bevel Bunches, Compensation", "PlateID", "Plates, Compensation", "ID"},
    {"Bevel Bunches, Macros", "PlateID", "Plates, Macros", "ID"},
    {"Material", "MaterialGroupID", "MaterialGroups", "ID"},
    {"Process Data", "MaterialGroupID", "MaterialGroups", "ID"},
    {"RSpeedFactor", "MaterialGroupID", "MaterialGroups", "ID"},
    {"SpeedRules", "MaterialGroupID", "MaterialGroups", "ID"},
};

// Sets `declType` afresh, so it must run before MarkPrimaryKey, whose suffix it would erase. Codes
// not listed, such as dates and decimals, become TEXT.
void MapSqlType(ColumnSchema& column, int sqlType) {
    column.sqlType = sqlType;
    switch (sqlType) {
    case -7: case -6: case -5: case 4: case 5:  // BIT, TINYINT, BIGINT, INTEGER, SMALLINT
        column.declType = "INTEGER";
        break;
    case 6: case 7: case 8:  // FLOAT, REAL, DOUBLE
        column.declType = "REAL";
        break;
    case -4: case -3: case -2:  // LONGVARBINARY, VARBINARY, BINARY
        column.declType = "BLOB";
        break;
    default:
        column.declType = "TEXT";
        break;
    }
}

bool MarkPrimaryKey(ColumnSchema& column, bool candidate) {
    column.primaryKey = false;
    // The comparison is exact, so a REAL or BLOB column stays unmarked. So does one that already
    // carries the suffix: a second call would clear the flag, which is why ApplyPrimaryKeyList
    // tests it first.
    if (candidate && (column.declType == "INTEGER" || column.declType == "TEXT")) {
        column.primaryKey = true;
        column.declType += " PRIMARY KEY";
    }
    return column.primaryKey;
}

void AddSourceColumn(TableSchema& table, const std::string& name, int sqlType,
                     const ConverterOutput& out) {
    ColumnSchema column;
    column.name = name;
    MapSqlType(column, sqlType);
    if (MarkPrimaryKey(column, name == "ID")) {
        out.Debug("PK " + table.name + "." + column.name);
    }
    table.columns.push_back(std::move(column));
}

void ApplyPrimaryKeyList(TableSchema& table, const ConverterOutput& out) {
    for (const PrimaryKeyEntry& entry : kPrimaryKeyList) {
        if (table.name != entry.table) {
            continue;
        }
        for (ColumnSchema& column : table.columns) {
            if (!column.primaryKey && column.name == entry.column) {
                MarkPrimaryKey(column, true);
                out.Debug(std::string("PK ") + entry.table + "." + entry.column);
            }
        }
    }
}

// Needs the columns in place, since an entry applies just where both table and column exist. Each
// match is recorded twice: forwards as a key of the table for its CREATE text, backwards in
// `dependencies` for the ordering.
void ApplyForeignKeyList(TableSchema& table, TableDependencies& dependencies,
                         const ConverterOutput& out) {
    for (const ForeignKeyEntry& entry : kForeignKeyList) {
        if (table.name != entry.table) {
            continue;
        }
        for (const ColumnSchema& column : table.columns) {
            if (column.name != entry.column) {
                continue;
            }
            table.foreignKeys.push_back({entry.column, std::string(entry.refTable) + "." + entry.refColumn});
            dependencies[entry.refTable].push_back(table.name);
            out.Debug("FK " + table.name + "." + column.name + " -> " + entry.refTable + "." +
                      entry.refColumn);
        }
    }
}

namespace {

// Depth-first walk from a referenced table to those that reference it. A table is output after its
// dependents, so the list comes out children first.
struct TableOrder {
    const TableDependencies& dependencies;
    std::set<std::string> inProgress;
    std::set<std::string> done;
    std::vector<std::string> output;

    void Visit(const std::string& name) {
        // `inProgress` holds the path from the starting table, so meeting a name again there means
        // a cycle; a name in `done` was already reached by another path and is skipped.
        if (inProgress.count(name) != 0) {
            throw std::runtime_error("Cyclic foreign key dependency detected");
        }
        if (done.count(name) != 0) {
            return;
        }
        inProgress.insert(name);
        auto found = dependencies.find(name);
        if (found != dependencies.end()) {
            for (const std::string& referencing : found->second) {
                Visit(referencing);
            }
        }
        inProgress.erase(name);
        done.insert(name);
        output.push_back(name);
    }
};

}  // namespace

std::vector<std::string> OrderTablesByForeignKeys(const std::vector<std::string>& tableNames,
                                                  const TableDependencies& dependencies) {
    TableOrder order{dependencies, {}, {}, {}};
    for (const std::string& name : tableNames) {
        if (order.done.count(name) == 0) {
            order.Visit(name);
        }
    }
    // Reversal puts parents first. With {Material, MaterialGroups} and Material referencing
    // MaterialGroups, the walk outputs Material, MaterialGroups and this returns MaterialGroups,
    // Material.
    return {order.output.rbegin(), order.output.rend()};
}

std::string BuildForeignKeyClause(const TableSchema& table, std::size_t index) {
    const ForeignKeySchema& key = table.foreignKeys.at(index);
    // The last dot separates, so a table name may contain dots: "A.B.ID" gives table A.B and
    // column ID.
    std::size_t dot = key.reference.rfind('.');
    if (dot == std::string::npos) {
        return {};
    }
    return "FOREIGN KEY (" + QuoteIdentifier(key.column) + ") REFERENCES " +
           QuoteIdentifier(key.reference.substr(0, dot)) + "(" +
           QuoteIdentifier(key.reference.substr(dot + 1)) + ")";
}

std::string BuildCreateTableStatement(const TableSchema& table) {
    std::string text = "CREATE TABLE " + QuoteIdentifier(table.name) + " (";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        // `declType` is written unquoted and brings PRIMARY KEY with it.
        text += QuoteIdentifier(table.columns[i].name) + " " + table.columns[i].declType;
    }
    for (std::size_t i = 0; i < table.foreignKeys.size(); ++i) {
        std::string clause = BuildForeignKeyClause(table, i);
        if (clause.empty()) {
            throw std::runtime_error(
                "Failed to append foreign key to CREATE stmt! Missing RefTable and/or RefCol" + table.name);
        }
        text += ", " + clause;
    }
    text += ");";
    return text;
}

void CreateTablesInOrder(sqlite3* database, const SchemaCatalog& catalog,
                         const std::vector<std::string>& order, const ConverterOutput& out) {
    for (const std::string& name : order) {
        out.Step("Creating table " + name);
        // Throws std::out_of_range when a name in the order has no catalogue entry. The first
        // failing statement ends the loop, and tables created before it are not removed here.
        std::string statement = BuildCreateTableStatement(catalog.at(name));
        out.Debug(statement);
        ExecuteStep(database, statement, "Failed to create table " + name + ": ");
    }
}

}  // namespace setup::converter
