/*
 * Reads a legacy database over one ODBC connection and one statement handle. The constructor opens
 * both; callers then list tables, list a table's columns and select rows, and each column's SQL
 * type decides how its values are fetched. Since these operations share the statement, just one
 * result set can be open at a time, and every operation closes its cursor before the next one
 * starts. Long values arrive in pieces through a shared buffer, and text is fetched as UTF-16 and
 * stored as UTF-8.
 */
#include "odbc_source.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "setup/converter/source_quoting.h"

namespace setup::converter {

// Types not named here, such as dates, decimals and character types, fall to Text, so the driver's
// own conversion to characters decides how they look.
FetchClass FetchClassOf(int sqlType) {
    switch (sqlType) {
    case SQL_INTEGER: case SQL_SMALLINT: case SQL_TINYINT: case SQL_BIGINT:
        return FetchClass::Integer;
    case SQL_BIT:
        return FetchClass::Bit;
    case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE:
        return FetchClass::Real;
    case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY:
        return FetchClass::Binary;
    default:
        return FetchClass::Text;
    }
}

namespace {

// Size in bytes of one read, terminator included: for wide text that leaves 8190 bytes, or 4095
// UTF-16 units, per piece.
constexpr std::size_t kPieceSize = 8192;

// Writes one code point in one to four bytes. U+20AC, for example, takes the three-byte branch and
// gives E2 82 AC. Callers must have replaced surrogates already, as they would be encoded here
// like other values.
void AppendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 units (native byte order, as SQLWCHAR) to UTF-8; a lone surrogate
// becomes U+FFFD.
std::string Utf16ToUtf8(const std::string& units) {
    std::string text;
    text.reserve(units.size() / 2);
    // Counts whole units, so an odd byte at the end is ignored.
    const std::size_t n = units.size() / 2;
    auto unit = [&](std::size_t i) {
        SQLWCHAR u;
        // Copied out with memcpy because a char buffer need not be aligned for SQLWCHAR.
        std::memcpy(&u, units.data() + 2 * i, 2);
        return static_cast<char32_t>(u);
    };
    for (std::size_t i = 0; i < n; ++i) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The index then moves on
            // once more, or the low half would be read again as a lone surrogate.
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(text, c);
    }
    return text;
}

}  // namespace

// Both values go through OdbcAttributeValue, while fileAttribute is written as it stands and so
// must be a plain attribute name.
std::string BuildConnectionString(const OdbcSourceOptions& options, const std::string& path) {
    return "Driver=" + OdbcAttributeValue(options.driver) + ";" + options.fileAttribute + "=" +
           OdbcAttributeValue(path) + ";";
}

// Acquires the handles from parent to child. A constructor that throws gets no destructor call, so
// the catch block releases what was obtained before passing the error on.
OdbcLegacySource::OdbcLegacySource(IOdbcApi& api, const std::string& connectionString,
                                   const ConverterOutput& out)
    : api_(api), out_(out), piece_(kPieceSize) {
    try {
        if (!SQL_SUCCEEDED(api_.AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_))) {
            // Reset after a failed allocation so that Release() does not free a handle that was
            // never obtained.
            env_ = SQL_NULL_HENV;
            throw std::runtime_error("Failed to allocate ODBC environment");
        }
        // Must come before the connection handle is allocated: the driver manager refuses that
        // until the environment has declared its ODBC version.
        api_.SetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        if (!SQL_SUCCEEDED(api_.AllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) {
            dbc_ = SQL_NULL_HDBC;
            throw std::runtime_error("Failed to allocate ODBC connection");
        }
        out_.Step("Connect to " + connectionString);
        if (!SQL_SUCCEEDED(api_.DriverConnect(dbc_, connectionString.c_str()))) {
            // The driver's own text goes to the debug output, since the exception carries a fixed
            // message.
            out_.Debug(DiagnosticOf(SQL_HANDLE_DBC, dbc_));
            throw std::runtime_error("Failed to connect to .mdb file");
        }
        // Kept apart from dbc_, because a handle can be allocated without being connected and only
        // a connected one is to be disconnected.
        connected_ = true;
        if (!SQL_SUCCEEDED(api_.AllocHandle(SQL_HANDLE_STMT, dbc_, &stmt_))) {
            stmt_ = SQL_NULL_HSTMT;
            throw std::runtime_error("Failed to allocate ODBC statement");
        }
    } catch (...) {
        Release();
        throw;
    }
}

OdbcLegacySource::~OdbcLegacySource() { Release(); }

// Frees from child to parent, the order ODBC demands: a connection cannot be freed while
// connected, nor an environment that still has connections. Each member is reset once freed, so a
// second call does nothing.
void OdbcLegacySource::Release() {
    if (stmt_ != SQL_NULL_HSTMT) {
        api_.FreeHandle(SQL_HANDLE_STMT, stmt_);
        stmt_ = SQL_NULL_HSTMT;
    }
    if (connected_) {
        api_.Disconnect(dbc_);
        connected_ = false;
    }
    if (dbc_ != SQL_NULL_HDBC) {
        api_.FreeHandle(SQL_HANDLE_DBC, dbc_);
        dbc_ = SQL_NULL_HDBC;
    }
    if (env_ != SQL_NULL_HENV) {
        api_.FreeHandle(SQL_HANDLE_ENV, env_);
        env_ = SQL_NULL_HENV;
    }
}

std::string OdbcLegacySource::DiagnosticOf(SQLSMALLINT type, SQLHANDLE handle) {
    char text[600];
    api_.Diagnostic(type, handle, text, sizeof text);
    return text;
}

// Calls GetData on the same column until the value is complete, each call continuing where the
// last one stopped. terminator is the number of bytes the driver spends on the closing NUL: 0 for
// binary, 1 for char, 2 for wide text. A binary value of 20000 bytes comes as 8192, 8192 and 3616,
// with the indicator giving what was left before each call: 20000, 11808, 3616.
bool OdbcLegacySource::ReadPieces(SQLUSMALLINT column, SQLSMALLINT cType, std::size_t terminator,
                                  std::string& bytes) {
    bytes.clear();
    const std::size_t room = piece_.size() - terminator;
    for (;;) {
        SQLLEN indicator = 0;
        SQLRETURN result = api_.GetData(stmt_, column, cType, piece_.data(),
                                        static_cast<SQLLEN>(piece_.size()), &indicator);
        if (result == SQL_NO_DATA) {
            return true;  // every piece read (or an empty value)
        }
        if (!SQL_SUCCEEDED(result)) {
            throw std::runtime_error("Failed to read column " + std::to_string(column) + ": " +
                                     DiagnosticOf(SQL_HANDLE_STMT, stmt_));
        }
        if (indicator == SQL_NULL_DATA) {
            return false;
        }
        // A piece that filled the buffer leaves more to read (the driver says
        // so with SQL_SUCCESS_WITH_INFO and the total or SQL_NO_TOTAL).
        bool more = result == SQL_SUCCESS_WITH_INFO &&
                    (indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) > room);
        // A full piece contributes room bytes, not the indicator, which then counts the whole
        // remainder or is SQL_NO_TOTAL. The terminator is left out, or NULs would end up inside
        // the joined value.
        std::size_t length = more ? room : std::min(static_cast<std::size_t>(indicator), room);
        if (terminator == sizeof(SQLWCHAR)) {
            // Keeps whole UTF-16 units, 7 bytes becoming 6, so that later pieces stay aligned to
            // units.
            length &= ~static_cast<std::size_t>(1);
        }
        bytes.append(piece_.data(), length);
        if (!more) {
            return true;
        }
    }
}

void OdbcLegacySource::EndCatalogRows(SQLRETURN fetched, const std::string& message) {
    // A catalogue that breaks off part-way would drop tables or columns
    // without a word.
    if (fetched != SQL_NO_DATA) {
        // Fetched before the cursor is closed, because the next call on the statement discards its
        // diagnostics.
        std::string detail = DiagnosticOf(SQL_HANDLE_STMT, stmt_);
        api_.FreeStmt(stmt_, SQL_CLOSE);
        throw std::runtime_error(message + (detail.empty() ? "" : ": " + detail));
    }
}

// Column 3 of the SQLTables result is the table name; rows where it is NULL are left out. The
// cursor is closed at the end, as Columns and Select use the same statement.
std::vector<std::string> OdbcLegacySource::Tables() {
    std::vector<std::string> names;
    if (SQL_SUCCEEDED(api_.Tables(stmt_))) {
        std::string name;
        SQLRETURN fetched;
        while (SQL_SUCCEEDED(fetched = api_.Fetch(stmt_))) {
            if (ReadPieces(3, SQL_C_CHAR, 1, name)) {
                names.push_back(name);
            }
        }
        EndCatalogRows(fetched, "Failed to read the table list");
    }
    api_.FreeStmt(stmt_, SQL_CLOSE);
    return names;
}

std::vector<SourceColumn> OdbcLegacySource::Columns(const std::string& table) {
    // The table name is taken as a name, not as a search pattern, where the
    // driver supports it; rows of other tables are dropped in any case, so
    // "A_B" does not collect the columns of "AXB".
    bool identifier = SQL_SUCCEEDED(
        api_.SetStmtAttr(stmt_, SQL_ATTR_METADATA_ID, reinterpret_cast<SQLPOINTER>(SQL_TRUE), 0));
    SQLRETURN listed = api_.Columns(stmt_, table.c_str());
    if (!SQL_SUCCEEDED(listed) && identifier) {
        // Second attempt with the name as a search pattern, for drivers that accept the attribute
        // but then refuse the call.
        api_.SetStmtAttr(stmt_, SQL_ATTR_METADATA_ID, reinterpret_cast<SQLPOINTER>(SQL_FALSE), 0);
        identifier = false;
        listed = api_.Columns(stmt_, table.c_str());
    }
    std::vector<SourceColumn> columns;
    if (SQL_SUCCEEDED(listed)) {
        std::string tableName;
        std::string name;
        SQLRETURN fetched;
        while (SQL_SUCCEEDED(fetched = api_.Fetch(stmt_))) {
            SQLSMALLINT type = 0;
            SQLLEN indicator = 0;
            // Columns 3, 4 and 5 of the SQLColumns result are table name, column name and SQL
            // type. They are read in rising order because many drivers let SQLGetData move only
            // forwards within a row.
            if (!ReadPieces(3, SQL_C_CHAR, 1, tableName) || tableName != table ||
                !ReadPieces(4, SQL_C_CHAR, 1, name) ||
                !SQL_SUCCEEDED(api_.GetData(stmt_, 5, SQL_C_SSHORT, &type, 0, &indicator))) {
                continue;
            }
            columns.push_back({name, type});
        }
        EndCatalogRows(fetched, "Failed to read the columns of " + table);
    }
    api_.FreeStmt(stmt_, SQL_CLOSE);
    if (identifier) {
        // SQL_CLOSE does not reset statement attributes, so without this the setting would carry
        // over into the next catalogue call.
        api_.SetStmtAttr(stmt_, SQL_ATTR_METADATA_ID, reinterpret_cast<SQLPOINTER>(SQL_FALSE), 0);
    }
    return columns;
}

// A forward-only cursor over the source's own statement. It must be destroyed before the source,
// and before the source is asked for anything else.
class OdbcLegacySource::Rows final : public ILegacyRows {
public:
    Rows(OdbcLegacySource& source, std::string table, const std::vector<SourceColumn>& columns)
        : source_(source), table_(std::move(table)) {
        // The classes follow the order of the select list, so position i here is result column i +
        // 1.
        for (const SourceColumn& column : columns) {
            classes_.push_back(FetchClassOf(column.sqlType));
        }
    }
    ~Rows() override {
        // Closes the cursor but keeps the statement, which the next listing or select uses again.
        source_.api_.FreeStmt(source_.stmt_, SQL_CLOSE);
        source_.api_.FreeStmt(source_.stmt_, SQL_UNBIND);
    }

    // Fills the caller's vector in place, so one vector can serve all rows. False means a regular
    // end; a fetch that fails throws, so a broken read is not taken for the end of the table.
    bool Next(std::vector<SourceValue>& row) override {
        IOdbcApi& api = source_.api_;
        SQLRETURN fetched = api.Fetch(source_.stmt_);
        if (fetched == SQL_NO_DATA) {
            return false;
        }
        if (!SQL_SUCCEEDED(fetched)) {
            throw std::runtime_error("Failed to fetch a row of " + table_ + ": " +
                                     source_.DiagnosticOf(SQL_HANDLE_STMT, source_.stmt_));
        }
        row.resize(classes_.size());
        for (std::size_t i = 0; i < classes_.size(); ++i) {
            try {
                Read(static_cast<SQLUSMALLINT>(i + 1), classes_[i], row[i]);
            } catch (const std::runtime_error& error) {
                // Adds the table, which the lower readers do not mention: "Failed to read column
                // 2: ... of T".
                throw std::runtime_error(std::string(error.what()) + " of " + table_);
            }
        }
        return true;
    }

private:
    // For C types of fixed size, which arrive in a single call. On NULL it returns false and the
    // caller leaves the value's kind at Null.
    template <typename T>
    bool ReadFixed(SQLUSMALLINT column, SQLSMALLINT cType, T& value) {
        SQLLEN indicator = 0;
        SQLRETURN result = source_.api_.GetData(source_.stmt_, column, cType, &value, sizeof value, &indicator);
        if (!SQL_SUCCEEDED(result)) {
            throw std::runtime_error("Failed to read column " + std::to_string(column) + ": " +
                                     source_.DiagnosticOf(SQL_HANDLE_STMT, source_.stmt_));
        }
        return indicator != SQL_NULL_DATA;
    }

    void Read(SQLUSMALLINT column, FetchClass fetchClass, SourceValue& value) {
        using Kind = SourceValue::Kind;
        // Only the kind is reset. The other fields may still hold data from the previous row, so
        // readers must check kind first.
        value.kind = Kind::Null;
        switch (fetchClass) {
        case FetchClass::Integer: {
            // The widest signed type, so every integer type from TINYINT to BIGINT takes one path.
            SQLBIGINT number = 0;
            if (ReadFixed(column, SQL_C_SBIGINT, number)) {
                value.kind = Kind::Integer;
                value.integer = number;
            }
            break;
        }
        case FetchClass::Bit: {
            unsigned char bit = 0;
            if (ReadFixed(column, SQL_C_BIT, bit)) {
                value.kind = Kind::Integer;
                value.integer = bit != 0 ? 1 : 0;
            }
            break;
        }
        case FetchClass::Real: {
            double number = 0;
            if (ReadFixed(column, SQL_C_DOUBLE, number)) {
                value.kind = Kind::Real;
                value.real = number;
            }
            break;
        }
        case FetchClass::Binary:
            if (source_.ReadPieces(column, SQL_C_BINARY, 0, value.bytes)) {
                value.kind = Kind::Blob;
            }
            break;
        case FetchClass::Text:
            if (source_.ReadPieces(column, SQL_C_WCHAR, sizeof(SQLWCHAR), units_)) {
                value.kind = Kind::Text;
                value.bytes = Utf16ToUtf8(units_);
            }
            break;
        }
    }

    OdbcLegacySource& source_;
    std::string table_;
    std::vector<FetchClass> classes_;
    // Raw UTF-16 of the current text value, a member so that its memory is reused from row to row.
    std::string units_;
};

// Leaves the cursor open for the returned Rows, which closes it. The column order given here fixes
// the order of the values in each row.
std::unique_ptr<ILegacyRows> OdbcLegacySource::Select(const std::string& table,
                                                      const std::vector<SourceColumn>& columns) {
    // Access names hold no "]"; the bracket form is the one its drivers read.
    std::string text = "SELECT ";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        text += (i > 0 ? ", " : "") + BracketIdentifier(columns[i].name);
    }
    text += " FROM " + BracketIdentifier(table);
    // An empty column list is never sent to the driver, as it would make no valid SELECT; it ends
    // in the same error as a refused one.
    if (columns.empty() || !SQL_SUCCEEDED(api_.ExecDirect(stmt_, text.c_str()))) {
        out_.Debug(DiagnosticOf(SQL_HANDLE_STMT, stmt_));
        api_.FreeStmt(stmt_, SQL_CLOSE);
        throw std::runtime_error("Failed to select from " + table);
    }
    return std::make_unique<Rows>(*this, table, columns);
}

}  // namespace setup::converter
