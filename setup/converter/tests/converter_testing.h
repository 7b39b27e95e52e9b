// Helpers of the converter tests: temporary folders, SQLite files built
// from SQL scripts, queries as text rows, captured output, and the SQLite
// ODBC driver registered in a private odbcinst.ini.
#pragma once

#include <string>
#include <vector>

#include "converter_output.h"

namespace setup::converter::testing {

// A fresh folder, removed with its contents at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    std::string Path(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string ReadFixture(const std::string& name);
// Runs the script on the SQLite file (created when missing); fails the
// test on an error.
void RunSql(const std::string& path, const std::string& script);
// Rows of the query, each value as text ("NULL" for NULL).
std::vector<std::vector<std::string>> Query(const std::string& path, const std::string& sql);
std::string QueryOne(const std::string& path, const std::string& sql);
std::string FileBytes(const std::string& path);
// The names of the file's tables, sorted.
std::vector<std::string> TableNames(const std::string& path);

struct CapturedOutput {
    std::vector<std::string> lines;
    std::vector<std::string> debug;
    ConverterOutput out;
    CapturedOutput();
    bool Has(const std::string& line) const;
    // The lines that begin with the prefix, in order.
    std::vector<std::string> Starting(const std::string& prefix) const;
};

// Builds a converted file from the script, post-processes it and checks
// its integrity and keys; the file's path.
std::string Restructured(const TempDir& dir, const std::string& script, CapturedOutput& captured);

// Points unixODBC at an odbcinst.ini of this process's own with the SQLite
// ODBC driver registered as kSqliteDriver.
void UseEmptyOdbcInstIni(const TempDir& dir);
inline constexpr const char* kSqliteDriver = "SQLite3 ODBC (tests)";
void UsePrivateOdbcInstIni(const TempDir& dir);

}  // namespace setup::converter::testing
