/*
 * Runs SQL for setup on either SQLite or PostgreSQL behind one interface, chosen by the form of
 * the connection text. OpenSqlConnection builds the backend object, whose constructor opens the
 * connection, sets a 30 second command timeout and throws if the connection cannot be made. On
 * SQLite every statement passes through Run; on PostgreSQL text with parameters goes through
 * Query, text without them can go through QueryResultSets, and Rows turns each result into fields.
 * Both backends hand back fields as text or nullopt and report failures as SqlException. Once
 * Close has run, further statements throw.
 */
#include "sql_connection.h"

#include <poll.h>

#include <cctype>
#include <chrono>
#include <cstdlib>

#include <libpq-fe.h>
#include <sqlite3.h>

#include "sqlite_handle.h"

namespace setup::server {
namespace {

// ---- SQLite ----

class SqliteConnection final : public ISqlConnection {
public:
    explicit SqliteConnection(const std::string& uri) {
        // SQLITE_OPEN_URI makes SQLite read the "file:" form, so a mode=ro in the text can narrow
        // the read-write access asked for here. Without such a mode a missing file is created.
        const int flags = SQLITE_OPEN_URI | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
        std::string message;
        const int rc = db_.Open(uri, flags, message);
        if (rc != SQLITE_OK) throw SqlException({rc, {}, std::move(message)});
        sqlite3_extended_result_codes(db_.get(), 1);
        SetCommandTimeout(30);
    }
    ~SqliteConnection() override { Close(); }

    SqlBackend Backend() const override { return SqlBackend::Sqlite; }
    // A statement waits this long for a lock another connection holds.
    void SetCommandTimeout(int seconds) override { sqlite3_busy_timeout(db_.get(), seconds > 0 ? seconds * 1000 : 0); }

    void Execute(std::string_view sql, const std::vector<SqlParameter>& parameters) override {
        Run(sql, parameters, nullptr);
    }
    SqlRows Query(std::string_view sql, const std::vector<SqlParameter>& parameters) override {
        std::vector<SqlRows> sets;
        Run(sql, parameters, &sets);
        // Only the first statement's rows are answered, though later ones have run too. Text of
        // blanks or comments alone yields no set and so an empty answer.
        return sets.empty() ? SqlRows{} : std::move(sets.front());
    }
    std::vector<SqlRows> QueryResultSets(std::string_view sql) override {
        std::vector<SqlRows> sets;
        Run(sql, {}, &sets);
        return sets;
    }
    std::string CurrentDatabase() override {
        // A database without a file, such as an in-memory one, has an empty name here.
        const char* file = sqlite3_db_filename(db_.get(), "main");
        return file ? file : "";
    }
    void Close() override { db_.Close(); }

private:
    // The argument is not used: code and message come from the connection handle, so this must be
    // called before another SQLite call replaces them. The exception is built before unwinding
    // destroys the statement.
    [[noreturn]] void Fail(int) { throw SqlException({sqlite3_extended_errcode(db_.get()), {}, sqlite3_errmsg(db_.get())}); }
    void CheckOpen() {
        if (!db_.IsOpen()) throw SqlException({SQLITE_MISUSE, {}, "The connection is closed."});
    }

    // Steps every statement of the text; with `sets`, collects the rows of
    // each.  Parameters bind to a single statement.
    void Run(std::string_view sql, const std::vector<SqlParameter>& parameters, std::vector<SqlRows>* sets) {
        CheckOpen();
        const char* tail = sql.data();
        const char* end = sql.data() + sql.size();
        while (tail < end) {
            SqliteStatement statement;
            const char* next = nullptr;
            // Compiles one statement and leaves `next` at the rest of the text. Since each
            // statement runs before the following one is compiled, a later statement can use a
            // table an earlier one created. The length is passed because a string_view need not
            // end in a NUL.
            int rc = statement.Prepare(db_.get(), tail, int(end - tail), &next);
            if (rc != SQLITE_OK) Fail(rc);
            tail = next;
            if (!statement.ok()) continue;  // blanks or a comment
            sqlite3_stmt* const stmt = statement.get();
            // SQLite treats $1 and $2 as names and numbers them by first appearance, so a
            // statement must first mention them in ascending order. The same list is bound to each
            // statement of the text; an index beyond a statement's own parameters fails with
            // SQLITE_RANGE. SQLITE_TRANSIENT makes SQLite keep its own copy of the value.
            for (std::size_t i = 0; i < parameters.size(); ++i) {
                rc = parameters[i] ? sqlite3_bind_text(stmt, int(i + 1), parameters[i]->data(),
                                                       int(parameters[i]->size()), SQLITE_TRANSIENT)
                                   : sqlite3_bind_null(stmt, int(i + 1));
                if (rc != SQLITE_OK) Fail(rc);
            }
            SqlRows rows;
            const int columns = sqlite3_column_count(stmt);
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                // Unwanted rows are still stepped through, so the statement runs to its end.
                if (!sets) continue;
                SqlRow row;
                for (int c = 0; c < columns; ++c) {
                    if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
                        row.emplace_back(std::nullopt);
                    } else {
                        // The text is fetched before its size: sqlite3_column_text may convert the
                        // value, and the byte count must be that of the converted text. Using the
                        // count also keeps embedded NULs.
                        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                        row.emplace_back(std::string(text, std::size_t(sqlite3_column_bytes(stmt, c))));
                    }
                }
                rows.push_back(std::move(row));
            }
            // Statements that finished before a failing one stay applied unless a transaction was
            // opened around them. PostgreSQL differs: it treats a text of several statements as
            // one transaction unless the text controls transactions itself.
            if (rc != SQLITE_DONE) Fail(rc);
            if (sets) sets->push_back(std::move(rows));
        }
    }

    SqliteDatabase db_;
};

// ---- PostgreSQL ----

// The SQLSTATE and the message of a verbose libpq text
// ("FATAL:  28P01: password authentication failed ...\nLOCATION: ..."),
// the location lines left out.
SqlError ParseVerboseMessage(std::string text) {
    SqlError e;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    std::string kept;
    std::size_t start = 0;
    // An empty text still makes one round with an empty line and gives an empty message.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (line.rfind("LOCATION:", 0) != 0) {
            // "SEVERITY:  XXXXX: message"
            const std::size_t colon = line.find(":  ");
            // For "FATAL:  28P01: password ..." the colon is at 5, the state fills 8 to 12 and its
            // closing colon is at 13. The state is then cut out, which leaves "FATAL:  password
            // ...". Only the first state found is taken.
            if (e.state.empty() && colon != std::string::npos && line.size() >= colon + 9 && line[colon + 8] == ':') {
                const std::string state = line.substr(colon + 3, 5);
                bool plain = true;
                // Digits and capitals only, so that ordinary words in that position are not taken
                // for a state.
                for (char c : state) plain = plain && (std::isdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c)));
                if (plain) {
                    e.state = state;
                    line = line.substr(0, colon + 3) + line.substr(colon + 10);
                }
            }
            if (!kept.empty()) kept += '\n';
            kept += line;
        }
        start = end + 1;
    }
    e.message = kept;
    return e;
}

class PgConnection final : public ISqlConnection {
public:
    PgConnection(const std::string& conninfo, int connectTimeoutSeconds) {
        conn_ = PQconnectStart(conninfo.c_str());
        if (!conn_) throw SqlException({0, {}, "Out of memory."});
        // Verbose texts carry the SQLSTATE also for failures while
        // connecting, which produce no result to ask.
        PQsetErrorVerbosity(conn_, PQERRORS_VERBOSE);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(connectTimeoutSeconds);
        // libpq requires the first wait to be for writing, as if PQconnectPoll had just asked for
        // it.
        PostgresPollingStatusType status = PGRES_POLLING_WRITING;
        while (PQstatus(conn_) != CONNECTION_BAD && status != PGRES_POLLING_OK && status != PGRES_POLLING_FAILED) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                // A destructor does not run for an object whose constructor throws, so the
                // connection is released by hand here and below.
                Close();
                throw SqlException({0, "08001", "Timeout expired while connecting to the server."});
            }
            // The socket is asked for anew each round, since libpq may change it while connecting,
            // for example when it tries another address.
            pollfd fd{PQsocket(conn_), short(status == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
            // A poll that runs out of time goes back to the deadline check, which then throws.
            if (fd.fd >= 0 && poll(&fd, 1, int(left.count())) == 0) continue;
            status = PQconnectPoll(conn_);
        }
        if (PQstatus(conn_) != CONNECTION_OK) {
            SqlError e = ParseVerboseMessage(PQerrorMessage(conn_));
            // Failures such as a refused connection bring no SQLSTATE from a server; they get the
            // standard class 08 code for a connection that could not be established.
            if (e.state.empty()) e.state = "08001";
            Close();
            throw SqlException(std::move(e));
        }
        PQsetErrorVerbosity(conn_, PQERRORS_DEFAULT);
        // Without this, libpq would print server notices to stderr.
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
        SetCommandTimeout(30);
    }
    ~PgConnection() override { Close(); }

    SqlBackend Backend() const override { return SqlBackend::Postgres; }
    void SetCommandTimeout(int seconds) override {
        // SET takes no bound values, set_config does. The unit is milliseconds, so 30 becomes
        // "30000"; 0 turns the limit off. The final false makes the setting last for the session,
        // not just the transaction.
        Execute("SELECT set_config('statement_timeout', $1, false)", {std::to_string(seconds > 0 ? seconds * 1000 : 0)});
    }
    void Execute(std::string_view sql, const std::vector<SqlParameter>& parameters) override {
        // PQexecParams accepts a single statement, so text that may hold several has to take the
        // parameterless path.
        if (parameters.empty()) QueryResultSets(sql);
        else Query(sql, parameters);
    }
    SqlRows Query(std::string_view sql, const std::vector<SqlParameter>& parameters) override {
        CheckOpen();
        std::vector<const char*> values;
        // The pointers refer into `parameters`, which outlives the call. A null pointer is sent as
        // NULL, and the server infers the parameter types.
        for (const SqlParameter& p : parameters) values.push_back(p ? p->c_str() : nullptr);
        const std::string text(sql);
        Result result{PQexecParams(conn_, text.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0)};
        return Rows(result.r);
    }
    std::vector<SqlRows> QueryResultSets(std::string_view sql) override {
        CheckOpen();
        const std::string text(sql);
        if (!PQsendQuery(conn_, text.c_str())) throw SqlException(ConnectionError());
        std::vector<SqlRows> sets;
        std::optional<SqlException> failure;
        // libpq accepts no new command until PQgetResult has answered null, so a failure is held
        // back while the remaining results are read. The first failure is the one thrown.
        while (PGresult* r = PQgetResult(conn_)) {
            Result result{r};
            try {
                sets.push_back(Rows(r));
            } catch (const SqlException& e) {
                if (!failure) failure = e;
            }
        }
        if (failure) throw *failure;
        return sets;
    }
    std::string CurrentDatabase() override {
        CheckOpen();
        return PQdb(conn_);
    }
    void Close() override {
        if (conn_) PQfinish(conn_);
        // Makes a second Close, or the destructor after Close, do nothing.
        conn_ = nullptr;
    }

private:
    struct Result {
        PGresult* r;
        // Frees the result even when Rows throws.
        ~Result() { PQclear(r); }
    };
    void CheckOpen() {
        if (!conn_) throw SqlException({0, "08003", "The connection is closed."});
    }
    SqlError ConnectionError() {
        std::string message = PQerrorMessage(conn_);
        while (!message.empty() && message.back() == '\n') message.pop_back();
        return {0, PQstatus(conn_) == CONNECTION_BAD ? "08006" : "", message};
    }
    SqlRows Rows(PGresult* r) {
        const ExecStatusType status = PQresultStatus(r);
        // Statements without rows answer an empty set, which keeps the sets in step with the
        // statements.
        if (status == PGRES_COMMAND_OK || status == PGRES_EMPTY_QUERY) return {};
        if (status != PGRES_TUPLES_OK) {
            const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
            // With neither field present the error did not come from the server, as when libpq
            // returned no result at all; the connection's own message is used.
            if (!state && !primary) throw SqlException(ConnectionError());
            throw SqlException({0, state ? state : "", primary ? primary : PQresultErrorMessage(r)});
        }
        SqlRows rows;
        const int count = PQntuples(r), columns = PQnfields(r);
        for (int i = 0; i < count; ++i) {
            SqlRow row;
            for (int c = 0; c < columns; ++c)
                row.emplace_back(PQgetisnull(r, i, c) ? SqlField() : SqlField(std::string(PQgetvalue(r, i, c), std::size_t(PQgetlength(r, i, c)))));
            rows.push_back(std::move(row));
        }
        return rows;
    }

    PGconn* conn_ = nullptr;
};

}  // namespace

std::int64_t FieldInteger(const SqlField& field) {
    if (!field) return 0;
    const char* text = field->c_str();
    // "12 kB" gives 12, "-3" gives -3 and "abc" gives 0. Values out of range are clamped to the
    // nearest limit.
    return std::strtoll(text, nullptr, 10);
}

std::unique_ptr<ISqlConnection> OpenSqlConnection(const std::string& connectionText, int connectTimeoutSeconds) {
    // The prefix is compared with case, and the connect timeout plays no part for SQLite.
    if (connectionText.rfind("file:", 0) == 0) return std::make_unique<SqliteConnection>(connectionText);
    // An empty text names no server; libpq would take its defaults for it.
    if (connectionText.empty()) throw SqlException({0, "08001", "No database server is named."});
    return std::make_unique<PgConnection>(connectionText, connectTimeoutSeconds);
}

std::string SqlErrorText(const SqlError& error) {
    // For example "SQLSTATE 28P01: password authentication failed".
    return error.state.empty() ? error.message : "SQLSTATE " + error.state + ": " + error.message;
}

}  // namespace setup::server
