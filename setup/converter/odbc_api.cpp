/*
 * Passes ODBC calls on to the driver manager and hands their return codes back unchanged, so
 * callers judge success themselves. The adapter keeps no state of its own: handles, buffers and
 * open cursors belong to the caller. What it adds is the casts from const text, the fixed
 * arguments for connecting and for listing the catalogue, and a single line of text made from a
 * diagnostic record.
 */
#include "odbc_api.h"

#include <cstdio>

namespace setup::converter {
namespace {

class DriverManagerApi final : public IOdbcApi {
public:
    SQLRETURN AllocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* output) override {
        return SQLAllocHandle(type, input, output);
    }
    SQLRETURN FreeHandle(SQLSMALLINT type, SQLHANDLE handle) override { return SQLFreeHandle(type, handle); }
    SQLRETURN SetEnvAttr(SQLHENV env, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length) override {
        return SQLSetEnvAttr(env, attribute, value, length);
    }
    SQLRETURN DriverConnect(SQLHDBC dbc, const char* connectionString) override {
        SQLCHAR out[256];
        SQLSMALLINT outLength = 0;
        // SQL_DRIVER_NOPROMPT with no window makes an incomplete connection string fail instead of
        // opening a dialog. The completed string the driver writes to out is dropped.
        return SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connectionString)),
                                SQL_NTS, out, 255, &outLength, SQL_DRIVER_NOPROMPT);
    }
    SQLRETURN Disconnect(SQLHDBC dbc) override { return SQLDisconnect(dbc); }
    SQLRETURN SetStmtAttr(SQLHSTMT stmt, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length) override {
        return SQLSetStmtAttr(stmt, attribute, value, length);
    }
    SQLRETURN Tables(SQLHSTMT stmt) override {
        return SQLTables(stmt, nullptr, 0, nullptr, 0, nullptr, 0,
                         reinterpret_cast<SQLCHAR*>(const_cast<char*>("TABLE")), SQL_NTS);
    }
    SQLRETURN Columns(SQLHSTMT stmt, const char* table) override {
        return SQLColumns(stmt, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(const_cast<char*>(table)),
                          SQL_NTS, nullptr, 0);
    }
    SQLRETURN ExecDirect(SQLHSTMT stmt, const char* text) override {
        return SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text)), SQL_NTS);
    }
    SQLRETURN Fetch(SQLHSTMT stmt) override { return SQLFetch(stmt); }
    SQLRETURN GetData(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT targetType, SQLPOINTER buffer,
                      SQLLEN bufferLength, SQLLEN* indicator) override {
        return SQLGetData(stmt, column, targetType, buffer, bufferLength, indicator);
    }
    SQLRETURN FreeStmt(SQLHSTMT stmt, SQLUSMALLINT option) override { return SQLFreeStmt(stmt, option); }
    void Diagnostic(SQLSMALLINT type, SQLHANDLE handle, char* text, SQLSMALLINT size) override {
        SQLCHAR state[6] = {};
        SQLCHAR message[512] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        // Emptied first, so a handle without a record gives "" and not stale text; size must be at
        // least 1 for this write.
        text[0] = '\0';
        if (SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, message, sizeof message, &length))) {
            // The five-character SQLSTATE comes first, then the message, as in "08001 text";
            // snprintf cuts the line to size and still ends it with NUL.
            std::snprintf(text, static_cast<std::size_t>(size), "%s %s", reinterpret_cast<char*>(state),
                          reinterpret_cast<char*>(message));
        }
    }
};

}  // namespace

IOdbcApi& RealOdbcApi() {
    // Built on the first call and kept until the program ends, so a source may hold on to the
    // reference.
    static DriverManagerApi api;
    return api;
}

}  // namespace setup::converter
