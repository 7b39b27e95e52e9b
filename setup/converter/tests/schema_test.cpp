/*
 * Checks the way from source columns to SQLite tables: declared types, key lists, creation order
 * and the CREATE TABLE statements. AddSourceColumn fills a TableSchema first, and the key lists
 * then mark columns that are already there. ApplyForeignKeyList also records each reference in the
 * dependencies, from which OrderTablesByForeignKeys finds the order that CreateTablesInOrder
 * follows. The last tests run the statements in an in-memory database, so SQLite itself judges
 * quoting and keys. CapturedOutput keeps progress lines and debug lines apart.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>

#include "converter_testing.h"
#include "schema.h"

namespace setup::converter {
namespace {

using testing::CapturedOutput;

TEST(SchemaColumns, OdbcTypesMapToDeclaredTypesAndOnlyIntegerOrTextIdIsAKey) {
    // "ID" becomes a key only in this spelling and only with an integer or text type; "Id" and
    // "id" stay plain columns. A type number without a mapping, such as 1234, falls back to TEXT.
    struct Case {
        const char* name;
        int sqlType;
        const char* declType;
    } cases[] = {
        {"ID", 4, "INTEGER PRIMARY KEY"},
        {"ID", 12, "TEXT PRIMARY KEY"},
        {"ID", 8, "REAL"},  // a REAL never becomes the key
        {"Id", 4, "INTEGER"},
        {"id", 12, "TEXT"},
        {"b", -7, "INTEGER"}, {"t", -6, "INTEGER"}, {"g", -5, "INTEGER"}, {"s", 5, "INTEGER"},
        {"f", 6, "REAL"}, {"r", 7, "REAL"},
        {"lb", -4, "BLOB"}, {"vb", -3, "BLOB"}, {"bn", -2, "BLOB"},
        {"n", 2, "TEXT"}, {"d", 3, "TEXT"}, {"date", 91, "TEXT"}, {"time", 92, "TEXT"},
        {"ts", 93, "TEXT"}, {"guid", -11, "TEXT"}, {"wchar", -8, "TEXT"}, {"unknown", 1234, "TEXT"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the number of debug lines below belongs to one column
        // alone.
        CapturedOutput captured;
        TableSchema table{"T", {}, {}};
        AddSourceColumn(table, c.name, c.sqlType, captured.out);
        ASSERT_EQ(table.columns.size(), 1u);
        EXPECT_EQ(table.columns[0].declType, c.declType) << c.name << " " << c.sqlType;
        EXPECT_EQ(table.columns[0].sqlType, c.sqlType);
        // The expected flag is derived from the declared type, so type, flag and log must agree:
        // "TEXT PRIMARY KEY" needs the flag and one debug line, "REAL" needs neither.
        bool key = std::string(c.declType).find("PRIMARY KEY") != std::string::npos;
        EXPECT_EQ(table.columns[0].primaryKey, key);
        EXPECT_EQ(captured.debug.size(), key ? 1u : 0u);
    }
}

TEST(SchemaKeys, KeyListsMarkKeysAndForeignKeysOfTheirTablesOnly) {
    CapturedOutput captured;
    TableSchema units{"DrillUnitTypes", {}, {}};
    // The column is not called ID, so it starts as plain TEXT and becomes the key through the list
    // alone.
    AddSourceColumn(units, "DrillUnitType", 12, captured.out);
    ApplyPrimaryKeyList(units, captured.out);
    EXPECT_EQ(units.columns[0].declType, "TEXT PRIMARY KEY");

    TableSchema materials{"DBMaterials", {}, {}};
    AddSourceColumn(materials, "DBMaterial", 8, captured.out);  // a REAL stays no key, still logged
    ApplyPrimaryKeyList(materials, captured.out);
    EXPECT_FALSE(materials.columns[0].primaryKey);
    EXPECT_EQ(captured.debug.back(), "PK DBMaterials.DBMaterial");

    TableDependencies dependencies;
    TableSchema join{"Values, Macros for Join Elements", {}, {}};
    // Only the two BunchID columns are in the list for this table; "ID" and "Other" must yield no
    // foreign key. The keys follow the column order.
    for (const char* name : {"ID", "BunchID prev", "BunchID next", "Other"}) {
        AddSourceColumn(join, name, 4, captured.out);
    }
    ApplyForeignKeyList(join, dependencies, captured.out);
    ASSERT_EQ(join.foreignKeys.size(), 2u);
    EXPECT_EQ(join.foreignKeys[0].column, "BunchID prev");
    EXPECT_EQ(join.foreignKeys[1].reference, "Bevel Bunches, Macros.ID");
    // The map leads from the referenced table to the tables that reference it. Two columns
    // pointing to the same table give two entries, so ordering has to cope with duplicates.
    EXPECT_EQ(dependencies["Bevel Bunches, Macros"],
              (std::vector<std::string>{join.name, join.name}));  // once per reference
    EXPECT_EQ(captured.debug.back(), "FK Values, Macros for Join Elements.BunchID next -> Bevel Bunches, Macros.ID");

    // The trailing blank makes this a different table from "Process Data", whose MaterialGroupID
    // does get a foreign key in a later test.
    TableSchema unrelated{"Process Data ", {}, {}};  // names compare exactly
    AddSourceColumn(unrelated, "MaterialGroupID", 4, captured.out);
    ApplyForeignKeyList(unrelated, dependencies, captured.out);
    EXPECT_TRUE(unrelated.foreignKeys.empty());
}

TEST(SchemaOrder, ReferencedTablesComeFirstAndUnrelatedOnesInReverse) {
    // In the dependencies the key is the referenced table and the list holds those that must come
    // after it. The expected orders fit taking the last table that waits for nothing: when C
    // references A, B comes first, then A, which frees C.
    struct Case {
        const char* why;
        std::vector<std::string> tables;
        TableDependencies dependencies;
        std::vector<std::string> order;
    } cases[] = {
        {"unrelated", {"A", "B", "C"}, {}, {"C", "B", "A"}},
        {"A references B", {"A", "B", "C"}, {{"B", {"A"}}}, {"C", "B", "A"}},
        {"C references A", {"A", "B", "C"}, {{"A", {"C"}}}, {"B", "A", "C"}},
        {"chain A <- B <- C", {"C", "B", "A"}, {{"A", {"B"}}, {"B", {"C"}}}, {"A", "B", "C"}},
        {"referenced table absent from the list", {"X"}, {{"Missing", {"X"}}}, {"X"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrderTablesByForeignKeys(c.tables, c.dependencies), c.order) << c.why;
    }
    // A table that references itself counts as a cycle, just like two that reference each other.
    // In the first case B is not involved, yet the whole ordering fails rather than giving a
    // partial list.
    for (const TableDependencies& cycle : {TableDependencies{{"A", {"A"}}}, TableDependencies{{"A", {"B"}}, {"B", {"A"}}}}) {
        try {
            OrderTablesByForeignKeys({"A", "B"}, cycle);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Cyclic foreign key dependency detected");
        }
    }
}

// Owns an in-memory database and closes it on leaving the scope, also when a failed assertion
// returns early. Statements must be finalized before that.
struct MemoryDb {
    sqlite3* db = nullptr;
    MemoryDb() { sqlite3_open(":memory:", &db); }
    ~MemoryDb() { sqlite3_close(db); }
};

TEST(SchemaCreate, NamesWithBracketsAndQuotesRoundTripAndKeysReachSqlite) {
    CapturedOutput captured;
    SchemaCatalog catalog;
    TableDependencies dependencies;
    TableSchema& groups = catalog["MaterialGroups"];
    groups.name = "MaterialGroups";
    AddSourceColumn(groups, "ID", 4, captured.out);
    // The name holds both a closing bracket and a double quote, the characters that end a quoted
    // name in the two quoting styles.
    AddSourceColumn(groups, "Name]\"x", 12, captured.out);
    TableSchema& data = catalog["Process Data"];
    data.name = "Process Data";
    AddSourceColumn(data, "ID", 4, captured.out);
    AddSourceColumn(data, "MaterialGroupID", 4, captured.out);
    // Fills both the foreign keys of the table and the dependencies, so it has to run before the
    // statement is built and the order is worked out.
    ApplyForeignKeyList(data, dependencies, captured.out);
    EXPECT_EQ(BuildCreateTableStatement(data),
              "CREATE TABLE \"Process Data\" (\"ID\" INTEGER PRIMARY KEY, \"MaterialGroupID\" INTEGER, "
              "FOREIGN KEY (\"MaterialGroupID\") REFERENCES \"MaterialGroups\"(\"ID\"));");

    MemoryDb memory;
    auto order = OrderTablesByForeignKeys({"Process Data", "MaterialGroups"}, dependencies);
    CreateTablesInOrder(memory.db, catalog, order, captured.out);
    EXPECT_EQ(captured.lines, (std::vector<std::string>{"Creating table MaterialGroups", "Creating table Process Data"}));
    sqlite3_stmt* stmt = nullptr;
    // cid counts from 0, so 1 is the second column, the one with the awkward name.
    sqlite3_prepare_v2(memory.db, "SELECT name FROM pragma_table_info('MaterialGroups') WHERE cid = 1", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "Name]\"x");
    sqlite3_finalize(stmt);

    // A reference without "." cannot become a clause.
    TableSchema broken{"T", {}, {{"c", "NoDot"}}};
    AddSourceColumn(broken, "c", 4, captured.out);
    EXPECT_EQ(BuildForeignKeyClause(broken, 0), "");
    // The statement is refused as a whole; a table without its constraint would hide the bad
    // reference.
    EXPECT_THROW(BuildCreateTableStatement(broken), std::runtime_error);
}

TEST(SchemaCreate, TwoKeyColumnsAreRejectedBySqliteWithTheTableNamed) {
    CapturedOutput captured;
    SchemaCatalog catalog;
    TableSchema& units = catalog["DrillUnitTypes"];
    units.name = "DrillUnitTypes";
    AddSourceColumn(units, "ID", 4, captured.out);
    AddSourceColumn(units, "DrillUnitType", 12, captured.out);
    // ID already became a key by its name and the list now marks DrillUnitType too. Each column
    // carries its own PRIMARY KEY, and SQLite accepts only one per table.
    ApplyPrimaryKeyList(units, captured.out);
    MemoryDb memory;
    try {
        CreateTablesInOrder(memory.db, catalog, {"DrillUnitTypes"}, captured.out);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // Only the prefix with the table name is fixed; the text after it comes from SQLite.
        EXPECT_EQ(std::string(e.what()).rfind("Failed to create table DrillUnitTypes: ", 0), 0u) << e.what();
    }
}

}  // namespace
}  // namespace setup::converter
