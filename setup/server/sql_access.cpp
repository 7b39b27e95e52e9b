/*
 * Turns a server name into a libpq or SQLite connection text, and asks an open connection about
 * its databases, their sizes and their disk. ResolveServerName splits the name into host, port and
 * instance; ConnectionText builds the libpq text from that, and the public functions around it
 * differ in where server, database and login come from. The query functions choose their SQL by
 * the connection's backend, and the two size functions answer in units of 1024 bytes.
 */
#include "sql_access.h"

#include <mutex>
#include <sstream>

#include "process_output.h"
#include "setup_root.h"
#include "setup/server/sql_text.h"
#include "text_file.h"
#include "utilities.h"
#include "volumes.h"

namespace setup::server {
namespace sys = platform::sys;
namespace {

// Guards portLookup, which SetInstancePortLookup may replace while another thread resolves a name.
std::mutex lookupMutex;
InstancePortLookup portLookup;

int DefaultInstancePort(const ServerAddress& address) {
    // The cluster list covers this computer only, so an instance elsewhere gets the default port.
    if (!address.local) return kDefaultPostgresPort;
    std::vector<ClusterInfo> clusters;
    if (!ListLocalClusters(clusters)) return kDefaultPostgresPort;
    // Case is ignored because the server finder lists cluster "main" as "MAIN".
    for (const ClusterInfo& c : clusters)
        if (sys::EqualsIgnoringCase(c.name, address.instance)) return c.port;
    return kDefaultPostgresPort;
}

bool ParsePort(std::string_view text, int& port) {
    // Five digits at most keep the value below 100000, so the sum cannot overflow before the range
    // check. On failure the caller's port is left as it was.
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
    port = value;
    return true;
}

}  // namespace

// ---- Clusters ----

std::vector<ClusterInfo> ParseClusterList(std::string_view text) {
    std::vector<ClusterInfo> clusters;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string version, name, port, status;
        ClusterInfo c;
        // A line "15 main 5432 online postgres" gives version 15, name main and port 5432; further
        // columns are not read. A line with fewer than four fields or a bad port is skipped.
        if (!(fields >> version >> name >> port >> status) || !ParsePort(port, c.port)) continue;
        // Drops other output whose third word happens to be a valid port number.
        if (version.empty() || version.find_first_not_of("0123456789.") != std::string::npos) continue;
        c.version = version;
        c.name = name;
        // A prefix test, so "online,recovery" counts as online too.
        c.online = status.rfind("online", 0) == 0;
        clusters.push_back(std::move(c));
    }
    return clusters;
}

bool ListLocalClusters(std::vector<ClusterInfo>& clusters) {
    // The clusters' configuration is read below the setup root.
    sys::ProcessRequest request{"env", {"PG_CLUSTER_CONF_ROOT=" + sys::RootedPath("/etc/postgresql"), "pg_lsclusters", "--no-header"}};
    std::string output, error;
    // On failure the caller's list stays unchanged.
    if (!RunForOutput(sys::Current<sys::ProcessLauncher>(), request, output, error).Succeeded()) return false;
    clusters = ParseClusterList(output);
    return true;
}

// ---- Server names ----

bool IsLocalHostName(std::string_view host, const CSetupApp& app) {
    for (std::string_view name : {".", "(local)", "localhost", "127.0.0.1", "::1"})
        if (sys::EqualsIgnoringCase(host, name)) return true;
    return sys::EqualsIgnoringCase(host, app.GetComputerName()) ||
           (!app.Facts().hostName.empty() && sys::EqualsIgnoringCase(host, app.Facts().hostName));
}

void SetInstancePortLookup(InstancePortLookup lookup) {
    const std::lock_guard<std::mutex> lock(lookupMutex);
    portLookup = std::move(lookup);
}

ServerAddress ResolveServerName(std::string_view serverName, const CSetupApp& app) {
    ServerAddress address;
    const std::size_t backslash = serverName.find('\\');
    const std::string_view host = serverName.substr(0, backslash);
    if (sys::EqualsIgnoringCase(host, kEmbeddedServerName)) {
        address.embedded = true;
        return address;
    }
    // An explicit port wins over an instance: "PC,5433\MAIN" gives host PC and port 5433, and the
    // instance stays empty without any lookup. A port that does not parse leaves address.port at
    // its initial value.
    const std::size_t comma = host.find(',');
    address.host = std::string(host.substr(0, comma));
    address.local = IsLocalHostName(address.host, app);
    if (comma != std::string_view::npos) {
        ParsePort(host.substr(comma + 1), address.port);
    } else if (backslash != std::string_view::npos) {
        address.instance = std::string(serverName.substr(backslash + 1));
        // The lookup is copied under the lock and called outside it, so a slow lookup holds up no
        // one and may itself call SetInstancePortLookup.
        InstancePortLookup lookup;
        {
            const std::lock_guard<std::mutex> lock(lookupMutex);
            lookup = portLookup;
        }
        address.port = lookup ? lookup(address) : DefaultInstancePort(address);
    }
    return address;
}

// ---- Connection texts ----

namespace {

// A connection to `database` on the server named; with a login when
// `login` is given, else as the OS account.
std::string ConnectionText(const CSetupApp& app, std::string_view serverName, std::string_view database,
                           const std::pair<std::string, std::string>* login) {
    // No server named is no connection: an empty host would be the client
    // library's default, this computer's own PostgreSQL, which no one chose.
    if (serverName.empty()) return {};
    const ServerAddress a = ResolveServerName(serverName, app);
    const std::string port = std::to_string(a.port);
    // PostgreSQL needs some database to connect to, and "postgres" is the usual one when none is
    // named.
    const std::string dbname = database.empty() ? std::string("postgres") : std::string(database);
    // A login to this computer names localhost, which makes libpq use TCP instead of the local
    // socket that serves the OS account.
    if (login)
        return ConnInfo({{"host", a.local ? "localhost" : a.host},
                         {"port", port},
                         {"dbname", dbname},
                         {"user", login->first},
                         {"password", login->second}});
    // The OS account: peer on the local socket (its folder from PGHOST or
    // the client's default; a cluster of a test root has its socket below
    // the root), GSSAPI to another computer.
    if (a.local && !a.instance.empty() && sys::SetupRoot() != "/") {
        std::string socket = sys::RootedPath(sys::kTestRootClusterSocketFolder);
        socket.pop_back();
        return ConnInfo({{"host", socket}, {"port", port}, {"dbname", dbname}});
    }
    if (a.local) return ConnInfo({{"port", port}, {"dbname", dbname}});
    return ConnInfo({{"host", a.host}, {"port", port}, {"dbname", dbname}, {"gssencmode", "prefer"}});
}

}  // namespace

std::string ServerConnectionText(const CSetupApp& app, std::string_view database) {
    const SetupOptions& o = app.Options();
    const std::pair<std::string, std::string> login{o.sqlLogin, o.sqlPassword};
    // A null login selects the OS account. The pair outlives the call, so passing its address is
    // enough.
    return ConnectionText(app, o.serverName, database, o.sqlAuthentication ? &login : nullptr);
}

std::string SourceConnectionText(const CSetupApp& app, std::string_view serverName, std::string_view database) {
    // For the embedded server the database argument is a file path, and mode "ro" keeps SQLite
    // from changing or creating the source file.
    if (serverName == kEmbeddedServerName) return SqliteUri(sys::RootedPath(std::string(database)), "ro");
    return ConnectionText(app, serverName, database, nullptr);
}

std::string LoginConnectionText(const CSetupApp& app, std::string_view serverName, std::string_view login,
                                std::string_view password, std::string_view database) {
    const std::pair<std::string, std::string> credentials{std::string(login), std::string(password)};
    // Without a login the password is ignored and the OS account is used.
    return ConnectionText(app, serverName, database, login.empty() ? nullptr : &credentials);
}

std::string ProductDataFilePath(const CSetupApp& app) {
    return sys::RootedPath(app.Options().programDataDir + kProductDatabaseFile);
}

std::string ProductConnectionText(const CSetupApp& app) {
    if (app.Options().installMode() == kModeSingleWorkspace) return SqliteUri(ProductDataFilePath(app));
    return ServerConnectionText(app, kProductDatabase);
}

// ---- Query operations ----

bool DatabaseExists(ISqlConnection& connection, std::string_view name) {
    // SQLite lists its attached databases as number, name and file. The name matches in any case,
    // while the file path must match exactly.
    if (connection.Backend() == SqlBackend::Sqlite) {
        for (const SqlRow& row : connection.Query("PRAGMA database_list"))
            if (sys::EqualsIgnoringCase(FieldText(row.at(1)), name) || FieldText(row.at(2)) == name) return true;
        return false;
    }
    // Names are compared here, not in the SQL, so that a database is found whatever the case of
    // its name.
    for (const SqlRow& row : connection.Query("SELECT datname FROM pg_database"))
        if (sys::EqualsIgnoringCase(FieldText(row.at(0)), name)) return true;
    return false;
}

bool GetProcessDataLocation(ISqlConnection& connection, std::string& location) {
    const SqlRows rows =
        connection.Query("SELECT \"Value\" FROM \"Config\" WHERE \"Section\"='Client' AND \"Name\"='ProcessDataLocation'");
    // Without the row the answer is false and location keeps its value.
    if (rows.empty()) return false;
    location = FieldText(rows.front().at(0));
    return true;
}

std::int64_t GetDatabaseFilesSize(ISqlConnection& connection) {
    // 1000 pages of 4096 bytes give 4000.
    const char* query = connection.Backend() == SqlBackend::Sqlite
                            ? "SELECT p.page_count * s.page_size / 1024 FROM pragma_page_count() p, pragma_page_size() s"
                            : "SELECT pg_database_size(current_database()) / 1024";
    const SqlRows rows = connection.Query(query);
    return rows.empty() ? 0 : FieldInteger(rows.front().at(0));
}

std::int64_t GetDatabaseReservedSize(ISqlConnection& connection) {
    // Leaves out free pages: of 1000 pages of 4096 bytes, 250 free ones bring the result to 3000.
    // On PostgreSQL only tables and materialized views are summed, because pg_total_relation_size
    // already includes their indexes and TOAST data; adding indexes would count them twice.
    const char* query =
        connection.Backend() == SqlBackend::Sqlite
            ? "SELECT (p.page_count - f.freelist_count) * s.page_size / 1024 "
              "FROM pragma_page_count() p, pragma_freelist_count() f, pragma_page_size() s"
            : "SELECT COALESCE(SUM(pg_total_relation_size(oid)), 0) / 1024 FROM pg_class WHERE relkind IN ('r', 'm') AND NOT relisshared";
    const SqlRows rows = connection.Query(query);
    return rows.empty() ? 0 : FieldInteger(rows.front().at(0));
}

bool GetVolumeSpace(ISqlConnection& connection, std::string_view databaseName, std::uint64_t& available,
                    std::uint64_t& total) {
    std::string folder;
    if (connection.Backend() == SqlBackend::Sqlite) {
        folder = connection.CurrentDatabase();
        if (folder.empty()) return false;  // an in-memory database
    } else {
        // The server's data folder, when the server runs on this computer
        // (reached on the local socket or a loopback address) and tells it.
        const SqlRows rows = connection.Query(
            "SELECT d.datname, inet_server_addr() IS NULL OR host(inet_server_addr()) IN ('127.0.0.1', '::1'), "
            "(SELECT setting FROM pg_settings WHERE name = 'data_directory') "
            "FROM pg_database d WHERE d.datname = $1",
            {std::string(databaseName)});
        // Fails when no database has this name, when the server runs on another computer, whose
        // folder would be measured on the wrong disk here, or when the data folder is null because
        // the account may not read that setting.
        if (rows.empty() || FieldText(rows.front().at(1)) != "t" || !rows.front().at(2)) return false;
        folder = *rows.front().at(2);
    }
    sys::VolumeSpace space;
    // Both results are written only after the volume has answered.
    if (!sys::Current<sys::VolumeInfo>().Space(folder, space)) return false;
    available = space.freeBytes;
    total = space.totalBytes;
    return true;
}

std::string GetStoreUpdaterErrorText(int code) {
    // Code 7 gives "StoreUpdater error: 7."; a code outside 1 to 15 gives an empty text.
    return code >= 1 && code <= 15 ? FormatString("StoreUpdater error: %i.", code) : std::string();
}

}  // namespace setup::server
