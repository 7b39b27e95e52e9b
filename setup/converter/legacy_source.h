// A legacy process database as the converter reads it: its user tables,
// each table's columns with their ODBC type codes, and its rows.  The one
// real implementation reads an Access file through ODBC (odbc_source.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace setup::converter {

struct SourceColumn {
    std::string name;
    int sqlType = 0;  // ODBC SQL data type code
};

// One value of a fetched row.
struct SourceValue {
    enum class Kind { Null, Integer, Real, Text, Blob };
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string bytes;  // Text: UTF-8; Blob: the raw bytes
};

// How a column's values are fetched, by its ODBC type code: integers and
// bits as 64-bit integers, floating point as double, binary as bytes and
// everything else (character, wide character, numeric, decimal, date, time,
// timestamp, GUID, unknown codes) as text, so no value is left behind.
enum class FetchClass { Integer, Bit, Real, Binary, Text };
FetchClass FetchClassOf(int sqlType);

class ILegacyRows {
public:
    virtual ~ILegacyRows() = default;
    // Reads the next row into `row` (one value per selected column); false
    // after the last row.  Throws when the source fails.
    virtual bool Next(std::vector<SourceValue>& row) = 0;
};

class ILegacySource {
public:
    virtual ~ILegacySource() = default;
    // The user tables in the source's order.
    virtual std::vector<std::string> Tables() = 0;
    // The columns of exactly that table, in catalogue order.
    virtual std::vector<SourceColumn> Columns(const std::string& table) = 0;
    // The rows of a table, with the given columns in this order.  Throws
    // "Failed to select from " + table.  One cursor at a time.
    virtual std::unique_ptr<ILegacyRows> Select(const std::string& table,
                                                const std::vector<SourceColumn>& columns) = 0;
};

}  // namespace setup::converter
