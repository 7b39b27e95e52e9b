// The server tab: the SERVERADDRESS text, the port check, the URL kept in
// step with the port, and the addresses offered by the adapters.
#include "network.h"
#include "server_tab.h"
#include "setup_texts.h"
#include "tab_fixture.h"

namespace setup::wizard {
namespace {

using testing::TabTest;
namespace sys = platform::sys;

TEST(ServerAddressList, ParseAndJoin) {
    const struct {
        const char* text;
        std::vector<ServerEndpoint> endpoints;
        const char* joined;
    } cases[] = {
        {"0.0.0.0:5115", {{"0.0.0.0", "5115"}}, "0.0.0.0:5115"},
        {"10.0.0.1:5115;;192.168.1.2:6000", {{"10.0.0.1", "5115"}, {"192.168.1.2", "6000"}}, "10.0.0.1:5115;192.168.1.2:6000"},
        {"::10.0.0.1:80:90", {{"10.0.0.1", "80:90"}}, "10.0.0.1:80:90"},
        {"host", {{"host", ""}}, "host:"},
        {"host:", {{"host", ""}}, "host:"},
        {";:;", {}, ""},
        {"", {}, ""},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseServerAddressList(QString::fromLatin1(c.text));
        EXPECT_EQ(parsed, c.endpoints) << c.text;
        EXPECT_EQ(JoinServerAddressList(parsed), QString::fromLatin1(c.joined)) << c.text;
    }
}

// The result 0 means no valid port, which works because 0 is itself out of range. The text is read
// as decimal, so 05115 is 5115, and blanks around it are ignored; a number too long for the
// integer type is refused, not cut down.
TEST(ServerAddressList, PortsFrom1To65535) {
    const struct {
        const char* text;
        int port;
    } cases[] = {{"5115", 5115}, {"05115", 5115}, {" 80 ", 80}, {"1", 1}, {"65535", 65535},
                 {"0", 0},       {"65536", 0},    {"", 0},      {"-1", 0}, {"51a", 0}, {"99999999999999999999", 0}};
    for (const auto& c : cases) EXPECT_EQ(ParsePort(QString::fromLatin1(c.text)), c.port) << c.text;
}

class ServerTabTest : public TabTest {
protected:
    void SetUp() override {
        TabTest::SetUp();
        network.fullyQualifiedName = "srv.example.org";
        sys::NetworkAdapterInfo eth0{"eth0", "eth0", {"10.0.0.12", "10.0.0.13"}, false, 2, 20};
        sys::NetworkAdapterInfo eth1{"eth1", "eth1", {"192.168.5.7"}, false, 3, 10};
        network.adapters = {eth0, eth1};
    }
    // Marks the default adapter as the route table names it.
    void Routes(const std::string& table) {
        const std::string name = sys::DefaultRouteInterface(table);
        // Sets the flag on every adapter, so a second call clears the earlier default; a table
        // without a default route leaves none marked.
        for (sys::NetworkAdapterInfo& a : network.adapters) a.isDefault = a.name == name;
    }
    static QComboBox* Combo(CTabBase& tab) { return static_cast<QComboBox*>(tab.Control(2070)); }
    // Must stay above useNetwork, which is built on it: members are destroyed in reverse order, so
    // the backend goes before the object it refers to.
    sys::FixedNetworkInfo network;
    sys::ScopedBackend<sys::NetworkInfo> useNetwork{network};
};

TEST_F(ServerTabTest, DefaultsProposeTheDefaultRouteAdapter) {
    // Two default routes: metric 10 (eth1) beats metric 20 (eth0).
    Routes("Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
           "eth0\t00000000\t0100000A\t0003\t0\t0\t20\t00000000\t0\t0\t0\n"
           "eth1\t00000000\t0105A8C0\t0003\t0\t0\t10\t00000000\t0\t0\t0\n");
    // The tab reads the adapters while it is built, so the routes are set before it, and the other
    // table below needs a second tab.
    CServerTab tab(*context);
    EXPECT_EQ(Combo(tab)->count(), 4);
    EXPECT_EQ(Combo(tab)->itemText(0), QStringLiteral("<any address>"));
    EXPECT_EQ(Combo(tab)->currentText(), QStringLiteral("192.168.5.7"));
    EXPECT_EQ(Edit(tab, 2071)->text(), QStringLiteral("5115"));
    EXPECT_EQ(Edit(tab, 2072)->text(), QStringLiteral("srv.example.org:5115"));
    ASSERT_TRUE(tab.ValidateTab());
    EXPECT_EQ(tab.GetServerAddress(), QStringLiteral("192.168.5.7:5115"));

    // No default route: no proposal, and Next is refused.
    Routes("Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n");
    CServerTab none(*context);
    EXPECT_EQ(Combo(none)->currentText(), QString());
    EXPECT_FALSE(none.ValidateTab());
    EXPECT_EQ(BalloonAt(none, 2070), std::make_pair(QStringLiteral("Specify a valid IP address."), QStringLiteral("\n")));
}

TEST_F(ServerTabTest, AnAddressLoadsAsItselfBesideALongerListedOne) {
    app->Options().SetServerAddress("10.0.0.1:6000");
    CServerTab tab(*context);
    EXPECT_EQ(Combo(tab)->currentIndex(), -1);
    EXPECT_EQ(Combo(tab)->currentText(), QStringLiteral("10.0.0.1"));
    ASSERT_TRUE(tab.ValidateTab());
    EXPECT_EQ(tab.GetServerAddress(), QStringLiteral("10.0.0.1:6000"));

    app->Options().SetServerAddress("10.0.0.13:6000");
    CServerTab listed(*context);
    EXPECT_EQ(Combo(listed)->currentIndex(), 2);
}

TEST_F(ServerTabTest, AnyAddressAndFurtherEntriesRoundTrip) {
    // The tab shows only the first entry; the second is carried along and appended again, also
    // after the first is edited.
    app->Options().SetServerAddress("0.0.0.0:5115;10.0.0.13:7000");
    app->Options().SetServerUrl("srv:5115");
    CServerTab tab(*context);
    EXPECT_EQ(Combo(tab)->currentIndex(), 0);
    ASSERT_TRUE(tab.ValidateTab());
    EXPECT_EQ(tab.GetServerAddress(), QStringLiteral("0.0.0.0:5115;10.0.0.13:7000"));
    // Blanks around a typed address go; leading zeros of the port too.
    Combo(tab)->setEditText(QStringLiteral("  10.0.0.99 "));
    Edit(tab, 2071)->setText(QStringLiteral("05115"));
    ASSERT_TRUE(tab.ValidateTab());
    EXPECT_EQ(tab.GetServerAddress(), QStringLiteral("10.0.0.99:5115;10.0.0.13:7000"));
    // 05115 is the same port as before, so the URL keeps its 5115.
    EXPECT_EQ(tab.GetServerUrl(), QStringLiteral("srv:5115"));
}

TEST_F(ServerTabTest, ThePortDrivesTheUrlAndIsChecked) {
    app->Options().SetServerAddress("10.0.0.12:5115");
    app->Options().SetServerUrl("srv.example.org:5115");
    CServerTab tab(*context);
    const struct {
        const char* port;
        const char* url;
        bool valid;
    } cases[] = {{"6000", "srv.example.org:6000", true}, {"0", "srv.example.org:---", false},
                 {"65536", "srv.example.org:---", false}, {"", "srv.example.org:---", false},
                 {"05115", "srv.example.org:5115", true}};
    // One tab runs through the rows in order: each edit rewrites the part after the colon, with
    // --- for a port that is not valid. The last row follows a bad one and shows that the host
    // survives and the port comes back.
    for (const auto& c : cases) {
        Edit(tab, 2071)->setText(QString::fromLatin1(c.port));
        EXPECT_EQ(Edit(tab, 2072)->text(), QString::fromLatin1(c.url)) << c.port;
        EXPECT_EQ(tab.ValidateTab(), c.valid) << c.port;
        if (!c.valid)
            EXPECT_EQ(BalloonAt(tab, 2071), std::make_pair(QStringLiteral("Specify a valid port number (1-65535)."),
                                                          QStringLiteral("\n")));
    }
    EXPECT_EQ(tab.GetServerAddress(), QStringLiteral("10.0.0.12:5115"));
}

}  // namespace
}  // namespace setup::wizard

SETUP_TAB_TEST_MAIN
