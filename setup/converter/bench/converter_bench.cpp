// Straight restructuring of 50,000 process-data rows of 60 columns with
// 200,000 speed rules (goal: under 3 s), and the conversion of 200,000 rows
// of 20 columns through the SQLite ODBC driver (goal: under 15 s).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "convert.h"
#include "odbc_driver.h"
#include "postprocess.h"

namespace {

using namespace setup::converter;

// Runs one or more statements and turns a failure into an exception. SQLite allocates the message,
// so it is copied before sqlite3_free releases it; a null message becomes an empty text.
void Exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

std::string TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "converter-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs this writable buffer, and the
    // result is copied out before the buffer goes away.
    return mkdtemp(pattern.data());
}

// A converted Straight database: 60 columns of process data, 50,000 rows
// (10 groups x 50 thicknesses x 100 machines), and 200,000 speed rules.
void MakeStraight(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    std::string columns;
    // With ID, MaterialGroupID, THICKNESS and MACHINE these make 60 columns. Name and type repeat
    // at different intervals: 0 gives TT_0 TEXT, 4 gives TT_4 REAL, 5 gives Extra5 TEXT.
    for (int i = 0; i < 56; ++i) {
        columns += ", \"" + (i % 4 == 0 ? std::string("TT_") : std::string("Extra")) + std::to_string(i) + "\" " +
                   (i % 5 == 0 ? "TEXT" : "REAL");
    }
    // Integer division of the counter i yields the keys, so each combination of group, thickness
    // and machine occurs once: process row 12345 gets group 6, thickness '34,5' and machine M24.
    // The rules use i / 4, so rules 49380 to 49383 all carry the keys of that row; RSpeedFactor
    // uses i / 2 and gives each row two entries, with MaxArea 0 and 1. One transaction around the
    // inserts avoids a commit per statement.
    Exec(db, "CREATE TABLE Machine (MACHINE TEXT, ProcessType INTEGER);"
             "CREATE TABLE MaterialGroups (ID INTEGER PRIMARY KEY, Name TEXT, Type INTEGER);"
             "CREATE TABLE Material (ID INTEGER PRIMARY KEY); CREATE TABLE Thickness (ID INTEGER PRIMARY KEY);"
             "CREATE TABLE VersionHistory (Version TEXT, Comment TEXT, Created TEXT);"
             "CREATE TABLE RSpeedFactor (ID INTEGER PRIMARY KEY, MACHINE TEXT, MaterialGroupID INTEGER, THICKNESS "
             "TEXT, MaxArea REAL, Factor REAL);"
             "CREATE TABLE SpeedRules (ID INTEGER PRIMARY KEY, MACHINE TEXT, MaterialGroupID INTEGER, THICKNESS TEXT, "
             "TechType INTEGER, ContType INTEGER, DistBase INTEGER, DistFactor INTEGER, SpeedFactor INTEGER);"
             "CREATE TABLE \"Process Data\" (ID INTEGER PRIMARY KEY, MaterialGroupID INTEGER, THICKNESS TEXT, MACHINE "
             "TEXT" + columns + ");"
             "BEGIN;"
             "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99) "
             "INSERT INTO Machine SELECT 'M' || i, 1 FROM n;"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) "
             "INSERT INTO MaterialGroups SELECT i, 'Group ' || i || '  ', 1 FROM n;"
             "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 49999) "
             "INSERT INTO \"Process Data\" SELECT i, 1 + i % 10, (i / 10 % 50) || ',5', 'M' || (i / 500)" +
                 [&] {
                     // The values must follow the column loop above in count and order: every
                     // fifth is text with trailing blanks, matching the TEXT columns, and a
                     // different count would make SQLite refuse the INSERT.
                     std::string v;
                     for (int k = 0; k < 56; ++k) {
                         v += k % 5 == 0 ? ", 'text  '" : ", i * 0.5";
                     }
                     return v;
                 }() +
                 " FROM n;"
             "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199999) "
             "INSERT INTO SpeedRules SELECT i, 'M' || (i / 4 / 500), 1 + i / 4 % 10, (i / 4 / 10 % 50) || ',5', 1, 2, 3, "
             "4, 5 FROM n;"
             "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
             "INSERT INTO RSpeedFactor SELECT i, 'M' || (i / 2 / 500), 1 + i / 2 % 10, (i / 2 / 10 % 50) || ',5', "
             "i % 2, 0.5 FROM n;"
             "COMMIT;");
    sqlite3_close(db);
}

void BM_StraightRestructuring(benchmark::State& state) {
    std::string folder = TempFolder();
    std::string source = folder + "/source.db";
    std::string work = folder + "/work.db";
    MakeStraight(source);
    ConverterOutput quiet;
    // The source is generated once, but restructuring changes the file it is given, so each
    // iteration starts from a new copy. Copying happens while the timer is paused, and
    // overwrite_existing is needed from the second iteration on, when work.db already exists.
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(source, work, std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        PostProcessDatabase(work, quiet);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StraightRestructuring)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ConvertThroughSqliteOdbc(benchmark::State& state) {
    std::string folder = TempFolder();
    // These variables point unixODBC at a driver list in the temporary folder instead of the
    // system's, so they are set before any ODBC call here.
    setenv("ODBCSYSINI", folder.c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    // Opening the stream is enough to create the empty file; the temporary closes it before the
    // driver is registered.
    std::ofstream(folder + "/odbcinst.ini").flush();
    RegisterOdbcDriver("SQLite3 ODBC (bench)", SQLITE_ODBC_DRIVER_PATH);
    std::string source = folder + "/legacy.db";
    sqlite3* db = nullptr;
    sqlite3_open(source.c_str(), &db);
    std::string columns = "ID INTEGER";
    std::string values = "i";
    // Definitions and values grow in the same loop so that they stay aligned. For i = 8, c1 is the
    // double 2.0, c2 the integer 10 and c3 the text 'value 8'.
    for (int k = 1; k < 20; ++k) {
        columns += ", c" + std::to_string(k) + (k % 3 == 0 ? " VARCHAR(50)" : k % 3 == 1 ? " DOUBLE" : " INTEGER");
        values += k % 3 == 0 ? ", 'value ' || i" : k % 3 == 1 ? ", i * 0.25" : ", i + " + std::to_string(k);
    }
    Exec(db, "CREATE TABLE Big (" + columns + "); BEGIN; WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 "
             "FROM n WHERE i < 199999) INSERT INTO Big SELECT " + values + " FROM n; COMMIT;");
    sqlite3_close(db);
    ConverterOutput quiet;
    // The driver name must equal the one registered above.
    OdbcSourceOptions options{"SQLite3 ODBC (bench)", "Database"};
    for (auto _ : state) {
        state.PauseTiming();
        // Removing a file that does not exist is no error, so the first pass works too. A leftover
        // target would be opened with its old tables still in it.
        std::filesystem::remove(folder + "/out.db");
        state.ResumeTiming();
        ConvertAccessDatabase(source, folder + "/out.db", options, quiet);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ConvertThroughSqliteOdbc)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
