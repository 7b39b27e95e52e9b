/*
 * Copies a legacy source into a SQLite file in three phases: gather the schema, create the tables,
 * transfer the rows. The catalogue filled in the first phase drives the other two, and the
 * dependencies found with the foreign keys decide one table order used for both creation and
 * copying. Rows pass one at a time from the source cursor into a prepared INSERT, with one
 * transaction per table. A row that SQLite refuses is counted and skipped, while other failures
 * end the run as exceptions.
 */
#include "convert.h"

#include <memory>
#include <stdexcept>

#include "schema.h"
#include "setup/converter/source_quoting.h"
#include "sqlite_db.h"

namespace setup::converter {

std::int64_t ConversionSummary::Inserted() const {
    std::int64_t total = 0;
    for (const TableTransfer& t : tables) {
        total += t.inserted;
    }
    return total;
}

std::int64_t ConversionSummary::Rejected() const {
    std::int64_t total = 0;
    for (const TableTransfer& t : tables) {
        total += t.rejected;
    }
    return total;
}

namespace {

// Parameters count from 1. Text and blobs are bound with an explicit length, so embedded zero
// bytes survive.
void BindValue(sqlite3_stmt* insert, int parameter, const SourceValue& value) {
    switch (value.kind) {
    case SourceValue::Kind::Null:
        sqlite3_bind_null(insert, parameter);
        break;
    case SourceValue::Kind::Integer:
        sqlite3_bind_int64(insert, parameter, value.integer);
        break;
    case SourceValue::Kind::Real:
        sqlite3_bind_double(insert, parameter, value.real);
        break;
    case SourceValue::Kind::Text:
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend on the
        // row buffer, which the next fetch overwrites.
        sqlite3_bind_text(insert, parameter, value.bytes.data(), static_cast<int>(value.bytes.size()),
                          SQLITE_TRANSIENT);
        break;
    case SourceValue::Kind::Blob:
        // data() of an empty string is not null, so an empty blob is stored as a zero-length blob
        // and not as NULL.
        sqlite3_bind_blob(insert, parameter, value.bytes.data(), static_cast<int>(value.bytes.size()),
                          SQLITE_TRANSIENT);
        break;
    }
}

TableTransfer CopyTable(ILegacySource& source, sqlite3* db, const TableSchema& table,
                        const ConverterOutput& out) {
    const std::string& name = table.name;
    out.Step("Transfer data " + name);
    std::vector<SourceColumn> columns;
    for (const ColumnSchema& column : table.columns) {
        columns.push_back({column.name, column.sqlType});
    }
    // The INSERT below names no columns, so values land by position; selecting in the order of
    // table.columns keeps them matched to the created table.
    std::unique_ptr<ILegacyRows> rows = source.Select(name, columns);

    std::string placeholders;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        placeholders += i > 0 ? ",?" : "?";
    }
    SqliteStatement insert(db, "INSERT INTO " + QuoteIdentifier(name) + " VALUES (" + placeholders + ")");
    if (!insert.ok()) {
        throw std::runtime_error("Failed to prepare INSERT for " + name);
    }
    // A table's rows are committed together; an unchecked BEGIN or COMMIT
    // would let rows go unwritten while the run reports success.
    ExecuteStep(db, "BEGIN TRANSACTION", "Failed to begin transaction for " + name + ": ");
    TableTransfer transfer{name, 0, 0};
    std::vector<SourceValue> row;
    // If the source throws here, COMMIT is never reached and this table's rows are rolled back
    // when the connection closes; tables committed earlier stay.
    while (rows->Next(row)) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            BindValue(insert.get(), static_cast<int>(i + 1), row[i]);
        }
        // A constraint failure undoes only its own row and leaves the transaction open, so the
        // loop can go on.
        if (sqlite3_step(insert.get()) == SQLITE_DONE) {
            ++transfer.inserted;
        } else {
            out.Step("Failed to insert row into " + name);
            out.Debug(sqlite3_errmsg(db));
            ++transfer.rejected;
        }
        // The statement must be reset before it can be bound again, after a refused row as well.
        sqlite3_reset(insert.get());
    }
    ExecuteStep(db, "COMMIT", "Failed to commit rows of " + name + ": ");
    // Frees the cursor before the next table is selected, since a source allows one at a time.
    rows.reset();
    out.Step(std::to_string(transfer.inserted) + " ***Rows inserted table " + name + ", " +
             std::to_string(transfer.rejected) + " rows rejected");
    return transfer;
}

}  // namespace

ConversionSummary ConvertLegacySource(ILegacySource& source, const std::string& targetPath,
                                      const ConverterOutput& out) {
    const SqliteDatabase target = OpenDatabase(targetPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3* db = target.get();
    sqlite3_exec(db, "PRAGMA foreign_keys = ON;", nullptr, nullptr, nullptr);

    std::vector<std::string> tableNames = source.Tables();
    out.Step(kHyphenLine);
    SchemaCatalog catalog;
    TableDependencies dependencies;
    for (const std::string& name : tableNames) {
        TableSchema& table = catalog[name];
        table.name = name;
        out.Step("Gather schema information " + name);
        for (const SourceColumn& column : source.Columns(name)) {
            AddSourceColumn(table, column.name, column.sqlType, out);
        }
        // Keys are applied once all columns of the table are known.
        ApplyPrimaryKeyList(table, out);
        ApplyForeignKeyList(table, dependencies, out);
    }
    std::vector<std::string> order = OrderTablesByForeignKeys(tableNames, dependencies);

    out.Step(kHyphenLine);
    CreateTablesInOrder(db, catalog, order, out);

    out.Step(kHyphenLine);
    ConversionSummary summary;
    for (const std::string& name : order) {
        // With foreign keys enforced, a child row copied ahead of its parent could be rejected,
        // hence the dependency order.
        summary.tables.push_back(CopyTable(source, db, catalog.at(name), out));
    }
    out.Step(kHyphenLine);
    out.Step("Succeeded!");
    return summary;
}

ConversionSummary ConvertAccessDatabase(const std::string& sourcePath, const std::string& targetPath,
                                        const OdbcSourceOptions& options, const ConverterOutput& out,
                                        IOdbcApi& api) {
    out.Step("Conversion started...");
    OdbcLegacySource source(api, BuildConnectionString(options, sourcePath), out);
    return ConvertLegacySource(source, targetPath, out);
}

}  // namespace setup::converter
