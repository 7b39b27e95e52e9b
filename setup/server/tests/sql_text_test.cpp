// Quoting of names and connection values, and the server names of the
// options resolved to addresses and connection texts.
#include <gtest/gtest.h>

#include "server_fixture.h"
#include "sql_access.h"
#include "setup/server/sql_text.h"

namespace setup::server {
namespace {

// Checks the texts that reach PostgreSQL and SQLite: quoted identifiers, libpq connection strings
// and SQLite file URIs, first alone and then as the connection functions assemble them from the
// options. A server name is resolved to an address with host, port and the embedded and local
// flags, and that address decides the form of the connection text. The port of a named instance
// comes from a lookup shared by the whole process, so a test that replaces it sets it back to
// nullptr at its end.
TEST(SqlTextTest, NamesAndValuesStayWhole) {
    struct Case {
        std::string in, name, conninfo;
    } cases[] = {
        {"plain", "\"plain\"", "'plain'"},
        {"a\"b", "\"a\"\"b\"", "'a\"b'"},
        {"x' password='y", "\"x' password='y\"", "'x\\' password=\\'y'"},
        {"back\\slash]", "\"back\\slash]\"", "'back\\\\slash]'"},
        {"", "\"\"", "''"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuoteIdentifier(c.in), c.name) << c.in;
        EXPECT_EQ(ConnInfoValue(c.in), c.conninfo) << c.in;
    }
    // An empty value is left out with its key, so no user='' appears.
    EXPECT_EQ(ConnInfo({{"host", "h"}, {"user", ""}, {"password", "p w'"}}), "host='h' password='p w\\''");
}

TEST(SqlTextTest, SqliteUrisRoundTrip) {
    for (const std::string path : {"/var/opt/a/DB/taldrin.db", "/tmp/O'Neil/x y/#1?%.db", "/tmp/\xC3\xA4/t.db"}) {
        const std::string uri = SqliteUri(path);
        // The search starts at 5, behind "file:". Equal positions mean that no raw quote, # or
        // space comes before the first "?"; without a query both are npos.
        EXPECT_EQ(uri.find_first_of("'# ?", 5), uri.find('?')) << uri;  // only the query's "?"
        EXPECT_EQ(SqliteUriPath(uri), path);
    }
    EXPECT_EQ(SqliteUri("/a b/c.db", "rw"), "file:/a%20b/c.db?mode=rw");
}

class ServerNameTest : public testing::ServerTest {};

TEST_F(ServerNameTest, ServerNamesResolveToAddresses) {
    // Two different answers show in the port whether the lookup was asked, and whether the address
    // was already marked local when it was.
    SetInstancePortLookup([](const ServerAddress& a) { return a.local ? 5433 : 6000; });
    struct Case {
        const char* name;
        bool embedded, local;
        std::string host;
        int port;
    } cases[] = {
        {"(localdb)", true, false, "", 5432},
        {"(LocalDB)\\MSSQLLocalDB", true, false, "", 5432},
        {"TESTHOST\\TALDRIN", false, true, "TESTHOST", 5433},
        {"testhost", false, true, "testhost", 5432},
        {"localhost,6543", false, true, "localhost", 6543},
        {"db.example\\TALDRIN", false, false, "db.example", 6000},
        {"db.example,99999", false, false, "db.example", 5432},  // no such port: the default
    };
    // A port after the comma is taken as given, an instance after the backslash asks the lookup,
    // and a bare host gets 5432. So TESTHOST\TALDRIN is local and gives 5433, while
    // db.example\TALDRIN gives 6000. An embedded name leaves the host empty whatever its instance.
    for (const Case& c : cases) {
        const ServerAddress a = ResolveServerName(c.name, *app);
        EXPECT_EQ(a.embedded, c.embedded) << c.name;
        EXPECT_EQ(a.local, c.local) << c.name;
        EXPECT_EQ(a.host, c.host) << c.name;
        EXPECT_EQ(a.port, c.port) << c.name;
    }
    SetInstancePortLookup(nullptr);
}

TEST_F(ServerNameTest, ConnectionTextsByAuthentication) {
    SetupOptions& o = app->Options();
    // The semicolon at the end is not part of the port: 5444 is expected below.
    o.SetServerName("db.example,5444;");
    o.sqlLogin = "ad'min";
    o.sqlPassword = "p\\w' host='evil";
    EXPECT_EQ(ServerConnectionText(*app),
              "host='db.example' port='5444' dbname='postgres' user='ad\\'min' password='p\\\\w\\' host=\\'evil'");
    // A server on this computer gets no host key, which leaves libpq to its default, the local
    // socket. The second argument replaces postgres as the database.
    o.SetServerName("TESTHOST,5444");
    EXPECT_EQ(ServerConnectionText(*app, kProductDatabase), "port='5444' dbname='Taldrin2026'");
    o.SetServerName("db.example");
    EXPECT_EQ(ServerConnectionText(*app), "host='db.example' port='5432' dbname='postgres' gssencmode='prefer'");
    // This computer's cluster on a test root: its socket is below the root,
    // never the machine's.
    SetInstancePortLookup([](const ServerAddress&) { return 5433; });
    // Unlike the explicit port above, the instance's port comes from the lookup, and the host is
    // then the socket's folder.
    o.SetServerName("TESTHOST\\TALDRIN");
    EXPECT_EQ(ServerConnectionText(*app), "host='" + Root() + "run/postgresql' port='5433' dbname='postgres'");
    SetInstancePortLookup(nullptr);
    // In this mode the product database is a SQLite file, so the text is a URI and no longer key
    // and value pairs.
    o.SetInstallMode(kModeSingleWorkspace);
    EXPECT_EQ(ProductConnectionText(*app), SqliteUri(Root() + "var/opt/Kelvaran/Taldrin ProcessData 2026/DB/taldrin.db"));
}

TEST_F(ServerNameTest, AMigrationSourceIsReachedAsTheOsAccountWithItsNamesQuoted) {
    // The run's login is not the source's.
    app->Options().sqlAuthentication = true;
    app->Options().sqlLogin = "admin";
    // The source's name is used whole, semicolon included, and the quote in the database name is
    // escaped, so user='evil stays part of dbname.
    EXPECT_EQ(SourceConnectionText(*app, "host;x", "Taldrin2025' user='evil"),
              "host='host;x' port='5432' dbname='Taldrin2025\\' user=\\'evil' gssencmode='prefer'");
    // For an embedded source the database is a file path, placed below the test root and opened
    // with mode "ro", so that reading the source cannot change it.
    EXPECT_EQ(SourceConnectionText(*app, "(localdb)", "/old 'x'/DB/taldrin.db"),
              SqliteUri(Root() + "old 'x'/DB/taldrin.db", "ro"));
}

TEST(ClusterListTest, PgLsclustersLines) {
    // Two of the four lines count: the heading and the line whose port is not a number are passed
    // over without an error.
    const auto clusters = ParseClusterList(
        "15  main    5432 down   postgres /var/lib/postgresql/15/main /var/log/postgresql/postgresql-15-main.log\n"
        "15  taldrin 5433 online postgres /var/lib/postgresql/15/taldrin /var/log/x.log\n"
        "Ver Cluster Port Status Owner Data directory Log file\n"
        "16  broken  port online\n");
    // Fatal on a mismatch, because the lines below index into the list.
    ASSERT_EQ(clusters.size(), 2u);
    EXPECT_EQ(clusters[1].name, "taldrin");
    EXPECT_EQ(clusters[1].port, 5433);
    EXPECT_TRUE(clusters[1].online);
    EXPECT_FALSE(clusters[0].online);
}

}  // namespace
}  // namespace setup::server
