// What the database steps, the migration and the wizard pages share: the
// product database's names and files, the server names and the connection
// texts built from setup's options, the small query operations (each
// written for both backends with the same effect) and the text of an
// updater failure code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "setup_app.h"
#include "sql_connection.h"

namespace setup::server {

inline constexpr const char* kProductDatabase = "Taldrin2026";
// Below PROGRAMDATADIR.
inline constexpr const char* kProductDatabaseFile = "DB/taldrin.db";
inline constexpr int kDefaultPostgresPort = 5432;
// The server name of the embedded database.
inline constexpr const char* kEmbeddedServerName = "(localdb)";

// ---- PostgreSQL clusters of this computer (pg_lsclusters) ----

struct ClusterInfo {
    std::string version;  // "15"
    std::string name;     // "taldrin"
    int port = 0;
    bool online = false;
};
// The lines of `pg_lsclusters --no-header`; lines that are not of its form
// are left out.
std::vector<ClusterInfo> ParseClusterList(std::string_view text);
// Runs pg_lsclusters (its configuration under the setup root); false when
// it cannot be run.
bool ListLocalClusters(std::vector<ClusterInfo>& clusters);

// ---- Server names ----
// "(localdb)" the embedded database; "host\instance" a cluster (its port
// from pg_lsclusters when the host is this computer, else 5432); "host" on
// port 5432; "host,port".
struct ServerAddress {
    bool embedded = false;
    bool local = false;  // this computer: reached on the local socket
    std::string host;
    std::string instance;
    int port = kDefaultPostgresPort;
};

// The names of this computer: ".", "(local)", "localhost", the loopback
// addresses, the computer name and the host name (without regard to case).
bool IsLocalHostName(std::string_view host, const CSetupApp& app);
// The port of a named instance; the default looks the cluster up in
// pg_lsclusters for a local host and answers 5432 otherwise.  Replaceable
// for tests.
using InstancePortLookup = std::function<int(const ServerAddress& address)>;
void SetInstancePortLookup(InstancePortLookup lookup);
ServerAddress ResolveServerName(std::string_view serverName, const CSetupApp& app);

// ---- Connection texts ----
// The chosen server (SERVERNAME, its authentication, SQLLOGIN and
// SQLPASSWORD), connected to `database`: OS-account authentication on the
// local socket for this computer (GSSAPI elsewhere), else the login and
// its password over TCP.  Empty `database`: the server's "postgres"
// database.
std::string ServerConnectionText(const CSetupApp& app, std::string_view database = {});
// The product database for the updater: the SQLite file below
// PROGRAMDATADIR in single workspace (under the setup root), else the
// chosen server's "Taldrin2026".
std::string ProductConnectionText(const CSetupApp& app);
// A migration source: `database` on the server named, as the OS account;
// on the embedded server `database` is the data file (below the setup
// root), opened read-only.
std::string SourceConnectionText(const CSetupApp& app, std::string_view serverName, std::string_view database);
// `database` on the server named: with a login and its password when
// `login` is not empty, else as the OS account (as the wizard's dialogs
// connect with what the user typed).  Empty `database`: "postgres".
std::string LoginConnectionText(const CSetupApp& app, std::string_view serverName, std::string_view login,
                                std::string_view password, std::string_view database = {});
// The file-system path of the single-workspace data file.
std::string ProductDataFilePath(const CSetupApp& app);

// ---- Query operations (all throw SqlException) ----

// Whether the server lists a database of that name, compared without
// regard to case.  SQLite lists the connection's schema names and files.
bool DatabaseExists(ISqlConnection& connection, std::string_view name);
// The "Client"/"ProcessDataLocation" value of the Config table; false
// when there is no such row, true with an empty text for NULL.
bool GetProcessDataLocation(ISqlConnection& connection, std::string& location);
// Kilobytes of the connection's current database: its files, and the part
// of them in use.
std::int64_t GetDatabaseFilesSize(ISqlConnection& connection);
std::int64_t GetDatabaseReservedSize(ISqlConnection& connection);
// Free and total bytes of the volume that holds the named database
// (compared exactly); false when the server lists no such database or its
// volume cannot be read, as for a server on another computer.  An SQLite
// connection holds one database: its file's volume is answered.
bool GetVolumeSpace(ISqlConnection& connection, std::string_view databaseName, std::uint64_t& available,
                    std::uint64_t& total);

// "StoreUpdater error: %i." for the codes 1 to 15; empty for any other.
std::string GetStoreUpdaterErrorText(int code);

}  // namespace setup::server
