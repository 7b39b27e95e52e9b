// The ODBC calls the converter makes, behind an interface so that tests can
// put a fake driver in place of the driver manager.  RealOdbcApi() forwards
// to unixODBC's narrow interface.
#pragma once

#include <sql.h>
#include <sqlext.h>

namespace setup::converter {

class IOdbcApi {
public:
    virtual ~IOdbcApi() = default;
    virtual SQLRETURN AllocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* output) = 0;
    virtual SQLRETURN FreeHandle(SQLSMALLINT type, SQLHANDLE handle) = 0;
    virtual SQLRETURN SetEnvAttr(SQLHENV env, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length) = 0;
    virtual SQLRETURN DriverConnect(SQLHDBC dbc, const char* connectionString) = 0;
    virtual SQLRETURN Disconnect(SQLHDBC dbc) = 0;
    virtual SQLRETURN SetStmtAttr(SQLHSTMT stmt, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length) = 0;
    // Both with null catalog and schema; SQLTables with table type "TABLE".
    virtual SQLRETURN Tables(SQLHSTMT stmt) = 0;
    virtual SQLRETURN Columns(SQLHSTMT stmt, const char* table) = 0;
    virtual SQLRETURN ExecDirect(SQLHSTMT stmt, const char* text) = 0;
    virtual SQLRETURN Fetch(SQLHSTMT stmt) = 0;
    virtual SQLRETURN GetData(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT targetType,
                              SQLPOINTER buffer, SQLLEN bufferLength, SQLLEN* indicator) = 0;
    virtual SQLRETURN FreeStmt(SQLHSTMT stmt, SQLUSMALLINT option) = 0;
    // The first diagnostic record's text ("" when none).
    virtual void Diagnostic(SQLSMALLINT type, SQLHANDLE handle, char* text, SQLSMALLINT size) = 0;
};

IOdbcApi& RealOdbcApi();

}  // namespace setup::converter
