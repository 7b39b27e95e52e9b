// ConvertAccessDatabase: copies every user table of a legacy Access process
// database one to one into a new SQLite file, with the primary and foreign
// keys the Access catalogue does not report.  PostProcessDatabase
// (postprocess.h) then restructures the copy by its kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "converter_output.h"
#include "legacy_source.h"
#include "odbc_api.h"
#include "odbc_source.h"

namespace setup::converter {

struct TableTransfer {
    std::string table;
    std::int64_t inserted = 0;
    std::int64_t rejected = 0;  // rows SQLite refused (constraints, wrong key type)
};

// What a conversion copied, table by table in the creation order; the
// migration step logs the totals.
struct ConversionSummary {
    std::vector<TableTransfer> tables;
    std::int64_t Inserted() const;
    std::int64_t Rejected() const;
};

// Converts the Access file through the ODBC driver of `options`.  Every
// failure is raised as std::runtime_error; every ODBC and SQLite handle is
// freed on every path, and tables and rows written before a failure stay.
ConversionSummary ConvertAccessDatabase(const std::string& sourcePath, const std::string& targetPath,
                                        const OdbcSourceOptions& options = {},
                                        const ConverterOutput& out = StandardOutput(),
                                        IOdbcApi& api = RealOdbcApi());

// The same from an opened source: schema, creation order, tables, rows.
ConversionSummary ConvertLegacySource(ILegacySource& source, const std::string& targetPath,
                                      const ConverterOutput& out);

}  // namespace setup::converter
