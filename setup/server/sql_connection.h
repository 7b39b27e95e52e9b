// Setup's database connections: one interface with two backends, SQLite for
// the embedded single-workspace database and PostgreSQL through libpq for
// network clients and servers.  A connection is opened from a connection
// text (an SQLite "file:" URI or a libpq conninfo, both built by
// sql_text.h), runs statements and queries with bound parameters, and
// reports failures as SqlException with the backend's code and message.
//
// Names never go into statement text unquoted (QuoteIdentifier), and values are
// passed as parameters ($1, $2, ... in both backends).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace setup::server {

enum class SqlBackend { Sqlite, Postgres };

// A failure: the SQLite result code (0 for PostgreSQL) or the SQLSTATE
// ("28P01" for a wrong password; empty for SQLite and for failures the
// client library finds itself), and the backend's message.
struct SqlError {
    int code = 0;
    std::string state;
    std::string message;
};

class SqlException : public std::runtime_error {
public:
    explicit SqlException(SqlError e) : std::runtime_error(e.message), error(std::move(e)) {}
    SqlError error;
};

// A field: nullopt for NULL.
using SqlField = std::optional<std::string>;
using SqlRow = std::vector<SqlField>;
using SqlRows = std::vector<SqlRow>;
// A bound parameter: nullopt binds NULL.
using SqlParameter = std::optional<std::string>;

// The text of a field, NULL read as the empty text.
inline std::string FieldText(const SqlField& field) { return field.value_or(std::string()); }
// The leading decimal integer of a field (after blanks and a sign); 0 for
// NULL or a text without digits.
std::int64_t FieldInteger(const SqlField& field);

class ISqlConnection {
public:
    virtual ~ISqlConnection() = default;
    virtual SqlBackend Backend() const = 0;
    // The longest a statement may run; 0 for no limit.
    virtual void SetCommandTimeout(int seconds) = 0;
    // Runs statement text that returns no rows.  Without parameters the text
    // may hold several statements.
    virtual void Execute(std::string_view sql, const std::vector<SqlParameter>& parameters = {}) = 0;
    // Runs one query and answers its rows.
    virtual SqlRows Query(std::string_view sql, const std::vector<SqlParameter>& parameters = {}) = 0;
    // Runs several statements and answers the rows of each, in order
    // (statements without rows give an empty set).
    virtual std::vector<SqlRows> QueryResultSets(std::string_view sql) = 0;
    // The name of the connection's current database (the database name on
    // PostgreSQL, the main file's path on SQLite).
    virtual std::string CurrentDatabase() = 0;
    virtual void Close() = 0;
};

// Opens a connection; throws SqlException.  A text that starts with
// "file:" is an SQLite URI, any other a libpq conninfo.
// `connectTimeoutSeconds` bounds the connection attempt of PostgreSQL.
std::unique_ptr<ISqlConnection> OpenSqlConnection(const std::string& connectionText, int connectTimeoutSeconds = 30);

// The one-line text of a failure: the message, with "SQLSTATE xxxxx: " in
// front when there is a state.
std::string SqlErrorText(const SqlError& error);

}  // namespace setup::server
