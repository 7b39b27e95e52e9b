// A legacy Access file read through an ODBC driver (Debian's mdbtools
// driver by default).  Every handle the source obtained is freed when it is
// destroyed, also after a failure part-way.
#pragma once

#include <string>
#include <vector>

#include "converter_output.h"
#include "legacy_source.h"
#include "odbc_api.h"

namespace setup::converter {

// The driver name setup registers for Access files (odbc_driver.h).
inline constexpr const char* kDefaultAccessDriver = "MDBTools";

struct OdbcSourceOptions {
    std::string driver = kDefaultAccessDriver;
    std::string fileAttribute = "DBQ";  // the attribute that names the file
};

// "Driver=...;DBQ=...;" with both values in the safe ODBC form.
std::string BuildConnectionString(const OdbcSourceOptions& options, const std::string& path);

class OdbcLegacySource final : public ILegacySource {
public:
    // Allocates the environment, connection and statement handles and
    // connects; throws "Failed to allocate ODBC environment", "Failed to
    // allocate ODBC connection", "Failed to connect to .mdb file" or "Failed
    // to allocate ODBC statement", having freed what it obtained.
    OdbcLegacySource(IOdbcApi& api, const std::string& connectionString, const ConverterOutput& out);
    ~OdbcLegacySource() override;
    OdbcLegacySource(const OdbcLegacySource&) = delete;
    OdbcLegacySource& operator=(const OdbcLegacySource&) = delete;

    std::vector<std::string> Tables() override;
    std::vector<SourceColumn> Columns(const std::string& table) override;
    std::unique_ptr<ILegacyRows> Select(const std::string& table,
                                        const std::vector<SourceColumn>& columns) override;

private:
    class Rows;
    void Release();
    // Reads a character or binary value whole, piece by piece; false for NULL.
    bool ReadPieces(SQLUSMALLINT column, SQLSMALLINT cType, std::size_t terminator, std::string& bytes);
    // Throws unless the catalogue's rows ended with SQL_NO_DATA.
    void EndCatalogRows(SQLRETURN fetched, const std::string& message);
    std::string DiagnosticOf(SQLSMALLINT type, SQLHANDLE handle);

    IOdbcApi& api_;
    const ConverterOutput& out_;
    SQLHENV env_ = SQL_NULL_HENV;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
    bool connected_ = false;
    SQLHSTMT stmt_ = SQL_NULL_HSTMT;
    std::vector<char> piece_;
};

}  // namespace setup::converter
