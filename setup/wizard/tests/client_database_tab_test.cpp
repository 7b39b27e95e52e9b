// The client database tab, the instance combo and the dialog "Browse for
// Servers" over the instance finder: the clusters of this computer, the
// instances the network search reports, the authentication marker, and a
// tab or dialog destroyed while the finder still reports.
#include <QRadioButton>

#include "client_database_tab.h"
#include "database_tab_fixture.h"
#include "instance_browsing.h"
#include "setup_texts.h"

namespace setup::wizard {
namespace {

using testing::DatabaseTabTest;
using testing::StreamingBrowser;
namespace sys = platform::sys;

class ClientDatabaseTabTest : public DatabaseTabTest {
protected:
    static QComboBox* Combo(CTabBase& tab) { return static_cast<QComboBox*>(tab.Control(2040)); }
    static QStringList Items(const QComboBox& combo) {
        QStringList items;
        for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
        return items;
    }
    static bool Checked(CTabBase& tab, int id) { return static_cast<QRadioButton*>(tab.Control(id))->isChecked(); }
};

TEST_F(ClientDatabaseTabTest, ListsTheClustersAndRoundTripsTheAuthenticationMarker) {
    MakeClusters({{"taldrin", "54341"}, {"second", "54342"}});
    server::CSQLServerFinder finder(*app);
    const struct {
        const char* serverName;
        QString shown;
        int radio;
        QString stored;
    } cases[] = {
        {"SRV\\TALDRIN;", QStringLiteral("SRV\\TALDRIN"), 2065, QStringLiteral("SRV\\TALDRIN;")},
        {"testhost\\taldrin", QStringLiteral("TESTHOST\\TALDRIN"), 2064, QStringLiteral("testhost\\taldrin")},
        {"", QString(), 2064, QString()},
    };
    for (const auto& c : cases) {
        app->Options().SetServerName(c.serverName);
        CClientDatabaseTab tab(*context, finder);
        EXPECT_EQ(Items(*Combo(tab)), (QStringList{QStringLiteral("TESTHOST\\SECOND"), QStringLiteral("TESTHOST\\TALDRIN"),
                                                   QStringLiteral("<Browse for more...>")}));
        EXPECT_TRUE(Checked(tab, c.radio)) << c.serverName;
        // A listed name selects its item (without regard to case), any
        // other is put into the edit as it is.
        EXPECT_EQ(Combo(tab)->currentText(), c.shown.isEmpty() ? QString() : Combo(tab)->currentIndex() >= 0
                                                                                 ? c.shown
                                                                                 : QString::fromLatin1(c.serverName).remove(QLatin1Char(';')));
        EXPECT_EQ(Combo(tab)->currentIndex() == 1, c.radio == 2064 && !c.shown.isEmpty()) << c.serverName;
        EXPECT_EQ(tab.ValidateTab(), !c.shown.isEmpty()) << c.serverName;
        if (c.shown.isEmpty()) {
            EXPECT_EQ(BalloonAt(tab, 2040), std::make_pair(QStringLiteral("Specify SQL Server instance"), QStringLiteral("\n")));
        } else {
            EXPECT_EQ(tab.GetServerName().compare(c.stored, Qt::CaseInsensitive), 0) << tab.GetServerName().toStdString();
        }
    }
    // A name typed by hand is taken as typed, never completed to a listed one.
    app->Options().SetServerName("");
    CClientDatabaseTab tab(*context, finder);
    tab.show();
    Combo(tab)->setFocus();
    QTest::keyClicks(Combo(tab), QStringLiteral("TESTHOST"));
    ASSERT_TRUE(tab.ValidateTab());
    EXPECT_EQ(tab.GetServerName(), QStringLiteral("TESTHOST"));
}

TEST_F(ClientDatabaseTabTest, InstancesFoundAppearAboveBrowseForMore) {
    browser.services = {{"db", "a.local", 5432, {"instance=ONE"}}, {"db", "b.local", 5432, {"instance=TWO"}}};
    server::CSQLServerFinder finder(*app);
    app->Options().SetServerName("typed\\name");
    CClientDatabaseTab tab(*context, finder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Combo(tab)->count() == 3; }, 5000));
    EXPECT_EQ(Items(*Combo(tab)), (QStringList{QStringLiteral("a.local\\ONE"), QStringLiteral("b.local\\TWO"),
                                               QStringLiteral("<Browse for more...>")}));
    // What was typed stays.
    EXPECT_EQ(Combo(tab)->currentText(), QStringLiteral("typed\\name"));
    EXPECT_EQ(InstanceEntry(*Combo(tab), 2), nullptr);
    ASSERT_NE(InstanceEntry(*Combo(tab), 0), nullptr);
    EXPECT_EQ(InstanceEntry(*Combo(tab), 0)->GetName(), "a.local\\ONE");
}

TEST_F(ClientDatabaseTabTest, TheBrowseDialog) {
    browser.services = {{"db", "a.local", 5432, {"instance=ONE"}}};
    server::CSQLServerFinder finder(*app);
    app->Options().SetServerName("");
    CClientDatabaseTab tab(*context, finder);
    tab.show();
    QComboBox* combo = Combo(tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->count() == 2; }, 5000));

    // Cancel with no name: no selection, and Next shows the balloon.
    OnModal<CBrowseForServerDialog>([](CBrowseForServerDialog& d) { d.reject(); });
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_FALSE(tab.ValidateTab());

    // OK stays disabled until a server is selected; a double click acts as
    // OK; the tab takes the choice and fills its combo again.
    bool okDisabledFirst = false;
    OnModal<CBrowseForServerDialog>([&](CBrowseForServerDialog& d) {
        okDisabledFirst = !d.OkButton()->isEnabled();
        QTest::qWaitFor([&] { return d.List()->count() == 1; }, 5000);
        d.List()->setCurrentRow(0);
        EXPECT_TRUE(d.OkButton()->isEnabled());
        d.List()->clearSelection();
        EXPECT_FALSE(d.OkButton()->isEnabled());
        d.List()->setCurrentRow(0);
        emit d.List()->itemDoubleClicked(d.List()->item(0));
    });
    combo->setCurrentIndex(combo->count() - 1);
    emit combo->activated(combo->count() - 1);
    EXPECT_TRUE(okDisabledFirst);
    EXPECT_EQ(combo->currentText(), QStringLiteral("a.local\\ONE"));
    EXPECT_EQ(combo->currentIndex(), 0);
    ASSERT_TRUE(tab.ValidateTab());
    EXPECT_EQ(tab.GetServerName(), QStringLiteral("a.local\\ONE"));

    // Cancel with a name keeps it.
    OnModal<CBrowseForServerDialog>([](CBrowseForServerDialog& d) { d.reject(); });
    combo->setCurrentIndex(combo->count() - 1);
    emit combo->activated(combo->count() - 1);
    EXPECT_EQ(combo->currentText(), QStringLiteral("a.local\\ONE"));
    ASSERT_TRUE(tab.ValidateTab());
    EXPECT_EQ(tab.GetServerName(), QStringLiteral("a.local\\ONE"));
}

TEST_F(ClientDatabaseTabTest, TheDotsCycleWhileTheSearchRuns) {
    StreamingBrowser streaming;
    sys::ScopedBackend<sys::ServiceBrowser> useStreaming(streaming);
    server::CSQLServerFinder finder(*app);
    streaming.periodMs = 50;
    CBrowseForServerDialog dialog(finder);
    const QString text = dialog.Label()->text();
    EXPECT_EQ(text, QStringLiteral("Searching for servers on the network"));
    QStringList seen;
    for (int tick = 0; tick < 5; ++tick) {
        const QString before = dialog.Label()->text();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Label()->text() != before; }, 2000));
        seen << dialog.Label()->text().mid(text.size());
    }
    // From no dot: one, two, three, none, one.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("."), QStringLiteral(".."), QStringLiteral("..."), QString(),
                                 QStringLiteral(".")}));
    EXPECT_FALSE(dialog.Label()->isHidden());
    dialog.reject();

    // A search that ends hides the label and stops the dots.
    streaming.limit = 2;
    streaming.periodMs = 1;
    CBrowseForServerDialog ended(finder);
    ended.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.Label()->isHidden(); }, 5000));
    EXPECT_EQ(ended.List()->count(), 2);
}

TEST_F(ClientDatabaseTabTest, DestroyingWhileTheFinderReportsIsSafe) {
    StreamingBrowser streaming;
    sys::ScopedBackend<sys::ServiceBrowser> useStreaming(streaming);
    server::CSQLServerFinder finder(*app);
    for (int round = 0; round < 20; ++round) {
        const int before = streaming.reported.load();
        auto tab = std::make_unique<CClientDatabaseTab>(*context, finder);
        // Some reports are queued, some still coming.
        QTest::qWaitFor([&] { return streaming.reported.load() > before + 3; }, 2000);
        QCoreApplication::processEvents();
        if (round % 2) QTest::qWait(1);
        tab.reset();
        QCoreApplication::processEvents();  // the queued reports find no tab
        auto dialog = std::make_unique<CBrowseForServerDialog>(finder);
        QTest::qWaitFor([&] { return streaming.reported.load() > before + 6; }, 2000);
        dialog.reset();
        QCoreApplication::processEvents();
    }
    // Nothing reports once they are gone.
    const int after = streaming.reported.load();
    QTest::qWait(20);
    EXPECT_EQ(streaming.reported.load(), after);
}

}  // namespace
}  // namespace setup::wizard

SETUP_TAB_TEST_MAIN
