/*
 * Reads and writes packages as SQLite databases. On the reading side Open checks that the file
 * looks like a package, after which the getters, ReadTables and ReadFileData each run their own
 * short-lived statement on the one connection in db_. File contents stay in the database until
 * ReadFileData asks for them, one row at a time. WritePackage uses a connection of its own: it
 * creates the schema, inserts the rows inside one transaction and renames the finished file into
 * place. Both sides share the column order and the convention that an empty parent is stored as
 * NULL.
 */
#include "package_file.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

namespace setup::installer {
namespace {

// WritePackage inserts with VALUES lists that name no columns, so the column order here must match
// its bind positions. The primary keys make a duplicate row fail the build. No foreign keys are
// declared, so a File row naming an unknown directory or feature is not rejected here.
constexpr const char* kSchema =
    "CREATE TABLE `Property` (`Property` TEXT PRIMARY KEY, `Value` TEXT NOT NULL);"
    "CREATE TABLE `Summary` (`PID` INTEGER PRIMARY KEY, `Value` TEXT NOT NULL);"
    "CREATE TABLE `Directory` (`Directory` TEXT PRIMARY KEY, `Directory_Parent` TEXT, `DefaultDir` TEXT NOT NULL);"
    "CREATE TABLE `Feature` (`Feature` TEXT PRIMARY KEY, `Feature_Parent` TEXT, `Title` TEXT, `Level` INTEGER NOT NULL);"
    "CREATE TABLE `File` (`File` TEXT PRIMARY KEY, `Directory_` TEXT NOT NULL, `FileName` TEXT NOT NULL,"
    " `Feature_` TEXT NOT NULL, `Mode` INTEGER NOT NULL, `FileSize` INTEGER NOT NULL, `Data` BLOB NOT NULL);"
    "CREATE TABLE `CreateFolder` (`Directory_` TEXT NOT NULL, `Feature_` TEXT NOT NULL,"
    " PRIMARY KEY (`Directory_`, `Feature_`));"
    "CREATE TABLE `Registry` (`Registry` TEXT PRIMARY KEY, `Root` INTEGER NOT NULL, `View` INTEGER NOT NULL,"
    " `Key` TEXT NOT NULL, `Name` TEXT, `Value` TEXT, `Feature_` TEXT NOT NULL);"
    "CREATE TABLE `Transform` (`Language` INTEGER NOT NULL, `Property` TEXT NOT NULL, `Value` TEXT NOT NULL,"
    " PRIMARY KEY (`Language`, `Property`));";

std::string Column(sqlite3_stmt* s, int i) {
    // The text is fetched before its byte count because sqlite3_column_text may convert the value,
    // and the count must be that of the converted text. NULL becomes an empty string, which is how
    // a root's missing parent reaches the row structures.
    const unsigned char* text = sqlite3_column_text(s, i);
    return text ? std::string(reinterpret_cast<const char*>(text), std::size_t(sqlite3_column_bytes(s, i))) : "";
}

// A text literal of SQL: single quotes doubled.
std::string SqlText(std::string_view text) {
    // Gives only the inside of the literal; the caller adds the outer quotes. "O'Neil" becomes
    // "O''Neil".
    std::string quoted;
    for (char c : text) {
        quoted += c;
        if (c == '\'') quoted += '\'';
    }
    return quoted;
}

// Runs a query and calls `row` for each row; false when it cannot run.
template <class Row>
bool ForEachRow(sqlite3* db, const char* sql, Row row) {
    const SqliteStatement s(db, sql);
    if (!s.ok()) return false;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) row(s.get());
    // The loop also ends on an error such as a damaged page, and only SQLITE_DONE means that the
    // rows were complete. Rows handed to the callback before an error are not taken back.
    return rc == SQLITE_DONE;
}

void Bind(sqlite3_stmt* s, int i, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's string need not live
    // until the statement is stepped.
    sqlite3_bind_text(s, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

PackageFile::~PackageFile() { Close(); }

void PackageFile::Close() { db_.Close(); }

bool PackageFile::Open(const std::string& path, std::string& error) {
    if (db_.Open(path, SQLITE_OPEN_READONLY, error) != SQLITE_OK) return false;
    // A package has its Property and File tables.  Each check's statement
    // is finalized at once: a statement still alive would keep the
    // database's file open after Close.
    const auto hasTable = [&](const char* sql) { return SqliteStatement(db_.get(), sql).ok(); };
    // Preparing the query is the whole test: it fails when the table or the column is missing, and
    // no row is ever read. The other tables are not checked here, so a package lacking one of them
    // opens and then fails in ReadTables.
    if (!hasTable("SELECT `Value` FROM `Property` LIMIT 0") || !hasTable("SELECT `File` FROM `File` LIMIT 0")) {
        error = path + ": not a package (" + sqlite3_errmsg(db_.get()) + ")";
        Close();
        return false;
    }
    return true;
}

bool PackageFile::GetProperty(std::string_view name, std::string& value) const {
    if (!db_.IsOpen()) return false;
    const std::string sql = "SELECT `Value` FROM `Property` WHERE `Property` = '" + SqlText(name) + "'";
    const SqliteStatement s(db_.get(), sql);
    if (!s.ok()) return false;
    // A row whose value is stored as something other than text, such as a blob or NULL, is passed
    // over. When nothing matches, value keeps what the caller put in it.
    while (sqlite3_step(s.get()) == SQLITE_ROW)
        if (sqlite3_column_type(s.get(), 0) == SQLITE_TEXT) {
            value = Column(s.get(), 0);
            return true;
        }
    return false;
}

bool PackageFile::GetSummary(int pid, std::string& value) const {
    if (!db_.IsOpen()) return false;
    // The id is an int, so its decimal text can stand in the query without quoting.
    const SqliteStatement s(db_.get(), "SELECT `Value` FROM `Summary` WHERE `PID` = " + std::to_string(pid));
    if (!s.ok() || sqlite3_step(s.get()) != SQLITE_ROW) return false;
    value = Column(s.get(), 0);
    return true;
}

bool PackageFile::ReadTables(PackageTables& t, std::string& error) const {
    if (!db_.IsOpen()) return false;
    // Starts from empty tables, so rows from an earlier read do not mix with these. After a
    // failure the caller may find some tables filled and the rest empty.
    t = PackageTables{};
    // The && chain stops at the first query that fails, which leaves that query's message for
    // sqlite3_errmsg below. The callbacks fill the rows by position, so each SELECT must list its
    // columns in the member order of the row structure. Files and registry rows are sorted by key
    // to give a repeatable order.
    const bool ok =
        ForEachRow(db_.get(), "SELECT `Property`, `Value` FROM `Property`",
                   [&](sqlite3_stmt* s) { t.properties[Column(s, 0)] = Column(s, 1); }) &&
        ForEachRow(db_.get(), "SELECT `Directory`, `Directory_Parent`, `DefaultDir` FROM `Directory`",
                   [&](sqlite3_stmt* s) { t.directories.push_back({Column(s, 0), Column(s, 1), Column(s, 2)}); }) &&
        ForEachRow(db_.get(), "SELECT `Feature`, `Feature_Parent`, `Title`, `Level` FROM `Feature`",
                   [&](sqlite3_stmt* s) {
                       t.features.push_back({Column(s, 0), Column(s, 1), Column(s, 2), sqlite3_column_int(s, 3)});
                   }) &&
        ForEachRow(db_.get(), "SELECT `File`, `Directory_`, `FileName`, `Feature_`, `Mode`, `FileSize` FROM `File` ORDER BY `File`",
                   [&](sqlite3_stmt* s) {
                       t.files.push_back({Column(s, 0), Column(s, 1), Column(s, 2), Column(s, 3),
                                          sqlite3_column_int(s, 4), sqlite3_column_int64(s, 5)});
                   }) &&
        ForEachRow(db_.get(), "SELECT `Directory_`, `Feature_` FROM `CreateFolder`",
                   [&](sqlite3_stmt* s) { t.createFolders.push_back({Column(s, 0), Column(s, 1)}); }) &&
        ForEachRow(db_.get(), "SELECT `Registry`, `Root`, `View`, `Key`, `Name`, `Value`, `Feature_` FROM `Registry` ORDER BY `Registry`",
                   [&](sqlite3_stmt* s) {
                       t.registry.push_back({Column(s, 0), sqlite3_column_int(s, 1), sqlite3_column_int(s, 2),
                                             Column(s, 3), Column(s, 4), Column(s, 5), Column(s, 6)});
                   }) &&
        ForEachRow(db_.get(), "SELECT `Language`, `Property`, `Value` FROM `Transform`",
                   [&](sqlite3_stmt* s) { t.transforms.push_back({sqlite3_column_int(s, 0), Column(s, 1), Column(s, 2)}); });
    if (!ok) {
        error = sqlite3_errmsg(db_.get());
        return false;
    }
    // The result is ignored on purpose of leniency: a package without this summary row still
    // reads, with an empty packageCode.
    GetSummary(9, t.packageCode);
    return true;
}

bool PackageFile::ReadFileData(std::string_view file, std::string& data, std::string& error) const {
    const SqliteStatement s(db_.get(), "SELECT `Data` FROM `File` WHERE `File` = ?");
    if (!s.ok()) {
        error = sqlite3_errmsg(db_.get());
        return false;
    }
    // Parameters are numbered from 1, while the result columns read below are numbered from 0.
    Bind(s.get(), 1, file);
    if (sqlite3_step(s.get()) != SQLITE_ROW) {
        error = "the package holds no file " + std::string(file);
        return false;
    }
    const void* blob = sqlite3_column_blob(s.get(), 0);
    // SQLite returns a null pointer for a blob of length zero, so an empty file succeeds with
    // empty data. The bytes are copied here because the pointer dies with the statement.
    data.assign(static_cast<const char*>(blob), blob ? std::size_t(sqlite3_column_bytes(s.get(), 0)) : 0);
    return true;
}

bool WritePackage(const std::string& path, const PackageContents& contents, std::string& error) {
    // Built under a private name and renamed into place, so a failed build
    // leaves no half package.
    const std::string temporary = path + ".part";
    // A leftover from an interrupted build would already hold the tables and make CREATE TABLE
    // fail.
    std::filesystem::remove(temporary);
    SqliteDatabase db;
    if (db.Open(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error) != SQLITE_OK) return false;
    sqlite3* const raw = db.get();
    const PackageTables& t = contents.tables;
    // Schema and rows share one transaction, so SQLite does not have to commit each insert
    // separately.
    bool ok = sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
    // Inserts one row; each value is bound, never written into the text.
    const auto insert = [&](const char* sql, auto bind) {
        if (!ok) return;
        const SqliteStatement s(raw, sql);
        if (!s.ok()) {
            ok = false;
            return;
        }
        bind(s.get());
        ok = sqlite3_step(s.get()) == SQLITE_DONE;
    };
    // Used for parents: the manifest of rows marks a root with an empty string, the database marks
    // it with NULL, and Column turns it back on reading.
    const auto bindNullable = [](sqlite3_stmt* s, int i, const std::string& text) {
        if (text.empty()) sqlite3_bind_null(s, i);
        else Bind(s, i, text);
    };
    for (const auto& property : t.properties)
        insert("INSERT INTO `Property` VALUES (?, ?)", [&](sqlite3_stmt* s) {
            Bind(s, 1, property.first);
            Bind(s, 2, property.second);
        });
    // The id 9 must stay the one that ReadTables passes to GetSummary.
    insert("INSERT INTO `Summary` VALUES (9, ?)", [&](sqlite3_stmt* s) { Bind(s, 1, t.packageCode); });
    for (const DirectoryRow& d : t.directories)
        insert("INSERT INTO `Directory` VALUES (?, ?, ?)", [&](sqlite3_stmt* s) {
            Bind(s, 1, d.directory);
            bindNullable(s, 2, d.parent);
            Bind(s, 3, d.defaultDir);
        });
    for (const FeatureRow& f : t.features)
        insert("INSERT INTO `Feature` VALUES (?, ?, ?, ?)", [&](sqlite3_stmt* s) {
            Bind(s, 1, f.feature);
            bindNullable(s, 2, f.parent);
            Bind(s, 3, f.title);
            sqlite3_bind_int(s, 4, f.level);
        });
    for (const FileRow& f : t.files) {
        const auto data = contents.fileData.find(f.file);
        const std::string empty;
        // A row without an entry in fileData is written as an empty file, not treated as an error.
        const std::string& bytes = data == contents.fileData.end() ? empty : data->second;
        insert("INSERT INTO `File` VALUES (?, ?, ?, ?, ?, ?, ?)", [&](sqlite3_stmt* s) {
            Bind(s, 1, f.file);
            Bind(s, 2, f.directory);
            Bind(s, 3, f.fileName);
            Bind(s, 4, f.feature);
            sqlite3_bind_int(s, 5, f.mode);
            // The stored size comes from the actual contents; the size member of the row is not
            // used.
            sqlite3_bind_int64(s, 6, sqlite3_int64(bytes.size()));
            // SQLITE_STATIC avoids copying a possibly large file. It holds because bytes outlives
            // the step inside insert. An empty string still has a non-null data pointer, so it is
            // stored as an empty blob and meets the NOT NULL rule.
            sqlite3_bind_blob64(s, 7, bytes.data(), bytes.size(), SQLITE_STATIC);
        });
    }
    for (const CreateFolderRow& c : t.createFolders)
        insert("INSERT INTO `CreateFolder` VALUES (?, ?)", [&](sqlite3_stmt* s) {
            Bind(s, 1, c.directory);
            Bind(s, 2, c.feature);
        });
    for (const RegistryRow& r : t.registry)
        insert("INSERT INTO `Registry` VALUES (?, ?, ?, ?, ?, ?, ?)", [&](sqlite3_stmt* s) {
            Bind(s, 1, r.registry);
            sqlite3_bind_int(s, 2, r.root);
            sqlite3_bind_int(s, 3, r.view);
            Bind(s, 4, r.key);
            Bind(s, 5, r.name);
            Bind(s, 6, r.value);
            Bind(s, 7, r.feature);
        });
    for (const TransformRow& r : t.transforms)
        insert("INSERT INTO `Transform` VALUES (?, ?, ?)", [&](sqlite3_stmt* s) {
            sqlite3_bind_int(s, 1, r.language);
            Bind(s, 2, r.property);
            Bind(s, 3, r.value);
        });
    // COMMIT is skipped after a failure; the unfinished file is then deleted.
    ok = ok && sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        error = sqlite3_errmsg(raw);
        std::filesystem::remove(temporary);
        return false;
    }
    std::error_code ec;
    // The temporary name differs only by its suffix, so both names lie in the same folder and the
    // rename replaces an existing package in one step.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return true;
}

}  // namespace setup::installer
