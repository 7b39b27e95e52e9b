/*
 * Brings the roles and grants of a PostgreSQL server into line with the install's login table.
 * ApplyLoginTable first has QueryLoginMappings refresh each entry's state and database count, then
 * opens a second connection to the product database and carries out each entry's action. Roles and
 * the CONNECT right are handled on the server connection, rights on schema and tables on the
 * product connection. The single operations run through Statement, which turns an SqlException
 * into a log line and false, so one failing entry does not hold up the others.
 */
#include "sql_logins.h"

#include "text_file.h"
#include "sql_access.h"
#include "setup/server/sql_text.h"

namespace setup::server {
namespace sys = platform::sys;
namespace {

// "dbo" is what the mapping query calls a database's owner, not a role to grant to or revoke from.
bool IsDbo(std::string_view name) { return sys::EqualsIgnoringCase(name, "dbo"); }

// Runs the statements of one operation; a failure is logged and answers
// false.
template <class Work>
bool Statement(CSetupApp& app, Work&& work) {
    try {
        work();
        return true;
    } catch (const SqlException& e) {
        // The code is 0 for PostgreSQL failures; the SQLSTATE in the text tells them apart.
        app.LogFormat("InitDB error %i: %s", e.error.code, SqlErrorText(e.error).c_str());
        return false;
    }
}

// Covers the tables that exist when the statement runs; later ones need the default privileges.
const std::string kTables = "ALL TABLES IN SCHEMA public";
const std::string kRights = "SELECT, INSERT, UPDATE, DELETE";

}  // namespace

LoginTable CopyLoginTable(const LoginTable& source) {
    LoginTable copy;
    for (const auto& [name, login] : source)
        if (login) copy[name] = std::make_shared<CSQLLogin>(*login);
    return copy;
}

bool QueryLoginMappings(CSetupApp& app, LoginTable& table, ISqlConnection& server, std::string& errorText) {
    // Every entry must hold a record. If the query fails, the counts stay at 0.
    for (auto& [name, login] : table) login->databaseCount = 0;
    SqlRows rows;
    // The outer join keeps a login without databases as one row with a NULL database. A role that
    // owns A and is granted B gives (A, "dbo") and (B, its own name). Rights granted to PUBLIC do
    // not count as a mapping.
    try {
        // Every login with each database it may connect to: the databases
        // it owns (as "dbo") and those that grant it CONNECT by name.
        rows = server.Query(
            "SELECT r.rolname, d.datname, CASE WHEN d.datdba = r.oid THEN 'dbo' ELSE r.rolname END "
            "FROM pg_roles r LEFT JOIN pg_database d ON NOT d.datistemplate AND (d.datdba = r.oid OR EXISTS "
            "(SELECT 1 FROM aclexplode(d.datacl) a WHERE a.grantee = r.oid AND a.privilege_type = 'CONNECT')) "
            "WHERE r.rolcanlogin ORDER BY 1, 2");
    } catch (const SqlException& e) {
        errorText = SqlErrorText(e.error);
        app.LogFormat("QueryLoginMappings error %i: %s", e.error.code, errorText.c_str());
        return false;
    }
    for (const SqlRow& row : rows) {
        const std::string loginName = FieldText(row.at(0)), database = FieldText(row.at(1)),
                          userName = FieldText(row.at(2));
        const bool product = sys::EqualsIgnoringCase(database, kProductDatabase);
        // A name the table lacks is inserted here with a null record, which the next branch fills.
        std::shared_ptr<CSQLLogin>& login = table[loginName];
        if (!login) {
            login = std::make_shared<CSQLLogin>();
            login->loginName = loginName;
            login->userName = userName;
            login->state = product ? 2 : 1;
        } else if (product) {
            // A login with "Archive" and "Taldrin2026" is added with state 1 by its first row and
            // raised to 2 by the second, ending with a count of 2. Rows of other databases leave
            // an existing entry's state and user name alone.
            login->state = 2;
            login->userName = userName;
        }
        if (!database.empty()) ++login->databaseCount;
    }
    return true;
}

bool CreateLogin(CSetupApp& app, ISqlConnection& server, std::string_view loginName) {
    app.LogFormat("InitDB: Creating login \"%s\".", std::string(loginName).c_str());
    return Statement(app, [&] {
        // CREATE ROLE fails on an existing name, so a role already there counts as success and is
        // left as it is. A new role gets no password.
        if (server.Query("SELECT 1 FROM pg_roles WHERE rolname = $1", {std::string(loginName)}).empty())
            server.Execute("CREATE ROLE " + QuoteIdentifier(loginName) + " LOGIN");
    });
}

bool CreateUser(CSetupApp& app, ISqlConnection& server, std::string_view userName, std::string_view loginName) {
    app.LogFormat("InitDB: Creating user \"%s\" for login \"%s\".", std::string(userName).c_str(),
                  std::string(loginName).c_str());
    // The user of a login is the login itself, admitted to the database.
    return Statement(app, [&] {
        // The right goes to `loginName`; `userName` appears only in the log. Granting it again is
        // no error.
        server.Execute("GRANT CONNECT ON DATABASE " + QuoteIdentifier(kProductDatabase) + " TO " + QuoteIdentifier(loginName));
    });
}

bool GrantAccess(CSetupApp& app, ISqlConnection& product, std::string_view userName) {
    if (IsDbo(userName)) {
        app.LogFormat("InitDB: Cannot grant permission to %s", std::string(userName).c_str());
        // The owner already has its rights, so this counts as success.
        return true;
    }
    app.LogFormat("InitDB: Granting permission to %s", std::string(userName).c_str());
    const std::string user = QuoteIdentifier(userName);
    return Statement(app, [&] {
        // Sent as one text without parameters, the three grants succeed or fail together. The
        // default privileges reach only tables created later by the role this connection runs as.
        product.Execute("GRANT USAGE, CREATE ON SCHEMA public TO " + user + ";GRANT " + kRights + " ON " + kTables +
                        " TO " + user + ";ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT " + kRights +
                        " ON TABLES TO " + user);
    });
}

bool DropUser(CSetupApp& app, ISqlConnection& product, std::string_view userName) {
    if (IsDbo(userName)) {
        app.LogFormat("InitDB: Cannot drop user \"%s\".", std::string(userName).c_str());
        // Unlike in GrantAccess the answer is false, which keeps ApplyLoginTable from going on to
        // drop the owner's login.
        return false;
    }
    app.LogFormat("InitDB: Dropping user \"%s\".", std::string(userName).c_str());
    const std::string user = QuoteIdentifier(userName);
    return Statement(app, [&] {
        // Takes back the default privileges as well as the direct rights, because PostgreSQL
        // refuses to drop a role that such entries still mention.
        product.Execute("ALTER DEFAULT PRIVILEGES IN SCHEMA public REVOKE ALL ON TABLES FROM " + user +
                        ";REVOKE ALL ON " + kTables + " FROM " + user + ";REVOKE ALL ON SCHEMA public FROM " + user +
                        ";REVOKE ALL ON DATABASE " + QuoteIdentifier(kProductDatabase) + " FROM " + user);
    });
}

bool DropLogin(CSetupApp& app, ISqlConnection& server, std::string_view loginName) {
    app.LogFormat("InitDB: Dropping login \"%s\".", std::string(loginName).c_str());
    // Fails, and is logged, while the role still owns objects or holds rights in some database.
    return Statement(app, [&] { server.Execute("DROP ROLE " + QuoteIdentifier(loginName)); });
}

bool ApplyLoginTable(CSetupApp& app, ISqlConnection& server, const std::string& productConnection, int& resultCode,
                     std::string& errorText) {
    app.LogLine("InitDB: Setting permissions");
    LoginTable& table = app.Options().accessList;
    // Must come first: the actions below are decided by the states and counts it sets.
    if (!QueryLoginMappings(app, table, server, errorText)) {
        resultCode = 1603;
        return false;
    }
    // In place of "USE": the grants inside the product database go through
    // a connection to it.
    std::unique_ptr<ISqlConnection> product;
    try {
        // Opened before the first change, so an unreachable product database leaves the server as
        // it was.
        product = OpenSqlConnection(productConnection);
    } catch (const SqlException& e) {
        resultCode = 1603;
        errorText = SqlErrorText(e.error);
        app.LogFormat("InitDB use database error %i: %s", e.error.code, errorText.c_str());
        return false;
    }
    for (auto& [name, login] : table) {
        CSQLLogin& l = *login;
        switch (l.action) {
        case 0:
            // Grants again to users already admitted, which brings in tables added since the last
            // grant.
            if (l.state == 2) GrantAccess(app, *product, l.userName);
            break;
        case 1:
            // State 0 needs login, user and grant, state 1 user and grant, state 2 the grant
            // alone. A table entry can still be at 0 although its role exists; CreateLogin's
            // lookup covers that. A failed step skips the rest of this entry only.
            if (l.state == 0 && !CreateLogin(app, server, l.loginName)) break;
            if (l.userName.empty()) l.userName = l.loginName;
            if (l.state != 2 && !CreateUser(app, server, l.userName, l.loginName)) break;
            GrantAccess(app, *product, l.userName);
            break;
        case 2:
            // The count was taken before the drop, so 1 means the login had no database besides
            // the product's and may go. With 2 or more the role stays for the others. The login is
            // dropped only after its user was.
            if (l.state == 2 && DropUser(app, *product, l.userName) && l.databaseCount == 1)
                DropLogin(app, server, l.loginName);
            break;
        default:
            break;
        }
    }
    product->Close();
    // Failures of single entries are only in the log; the caller still gets true, with
    // `resultCode` untouched.
    return true;
}

}  // namespace setup::server
