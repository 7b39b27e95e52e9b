// An in-process ODBC driver for the converter tests: tables with any type
// codes, values handed out in pieces of the caller's buffer, NULL
// indicators, a failure at a chosen call, and a count of the handles
// allocated and freed.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "odbc_api.h"

namespace setup::converter::testing {

struct FakeTable {
    std::string name;
    std::vector<std::pair<std::string, int>> columns;  // name, SQL type code
    // Values as text (UTF-8 for character data, raw bytes for binary,
    // decimal text for numbers); nullopt is NULL.
    std::vector<std::vector<std::optional<std::string>>> rows;
};

class FakeOdbc final : public IOdbcApi {
public:
    std::vector<FakeTable> tables;
    // The call (e.g. "ExecDirect") that fails on its n-th use (1-based).
    std::string failCall;
    int failAt = 0;
    // Report SQL_NO_TOTAL instead of the remaining length of long values.
    bool noTotal = false;

    int allocated = 0;
    int freed = 0;
    int Live() const { return allocated - freed; }
    bool connected = false;
    std::vector<std::string> statements;  // texts given to ExecDirect

    SQLRETURN AllocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* output) override;
    SQLRETURN FreeHandle(SQLSMALLINT type, SQLHANDLE handle) override;
    SQLRETURN SetEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) override { return SQL_SUCCESS; }
    SQLRETURN DriverConnect(SQLHDBC dbc, const char* connectionString) override;
    SQLRETURN Disconnect(SQLHDBC dbc) override;
    SQLRETURN SetStmtAttr(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER) override { return SQL_SUCCESS; }
    SQLRETURN Tables(SQLHSTMT stmt) override;
    SQLRETURN Columns(SQLHSTMT stmt, const char* table) override;
    SQLRETURN ExecDirect(SQLHSTMT stmt, const char* text) override;
    SQLRETURN Fetch(SQLHSTMT stmt) override;
    SQLRETURN GetData(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT targetType, SQLPOINTER buffer,
                      SQLLEN bufferLength, SQLLEN* indicator) override;
    SQLRETURN FreeStmt(SQLHSTMT stmt, SQLUSMALLINT option) override;
    void Diagnostic(SQLSMALLINT, SQLHANDLE, char* text, SQLSMALLINT) override { text[0] = '\0'; }

private:
    bool Fails(const std::string& call);
    void Open(std::vector<std::vector<std::optional<std::string>>> rows);

    std::map<std::string, int> calls_;
    std::set<SQLHANDLE> handles_;
    std::vector<std::vector<std::optional<std::string>>> result_;
    std::size_t row_ = 0;  // 1-based current row, 0 before the first
    bool open_ = false;
    std::map<int, std::size_t> offset_;  // bytes of a column already handed out
};

}  // namespace setup::converter::testing
