// Every page of the wizard and every tab of the customize page, in each of
// the seven languages: no caption is cut (each text fits its control), no
// control is squeezed below its height or overlaps another or the logo,
// and a disabled control looks disabled.  A picture of each page is left
// in "screenshots/<language>/" beside the tests.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>

#include "customize_page.h"
#include "database_tab_fixture.h"
#include "pages.h"
#include "progress_page.h"
#include "server_database_tab.h"
#include "setup_texts.h"

namespace setup::wizard {
namespace {

using testing::DatabaseTabTest;

// What is wrong with the captions and controls below `root`, one line each.
class CaptionCheck {
public:
    // One checker serves one look at one page; `where`, such as "1031 102" for a language and a
    // page, starts each of its fault lines.
    explicit CaptionCheck(QString where) : where_(std::move(where)) {}

    // Visibility is asked relative to `root`, so the windows of unselected tabs and their controls
    // drop out. Widgets that are windows themselves, such as a balloon, are left out too. A null
    // `keepClear` turns the logo test off.
    void Check(QWidget& root, const QRect& keepClear = {}) {
        for (QWidget* w : root.findChildren<QWidget*>()) {
            if (w->isWindow() || !w->isVisibleTo(&root) || IsPartOfControl(*w)) continue;
            CheckOne(*w);
            // A widget's own position counts from its parent, which may be a tab window, so it is
            // mapped to `root` before it is compared with the logo's area.
            if (!keepClear.isNull() && IsControl(*w) &&
                QRect(w->mapTo(&root, QPoint(0, 0)), w->size()).intersects(keepClear))
                Fail(*w, "covers the logo");
        }
        CheckOverlaps(root);
    }
    const QStringList& Faults() const { return faults_; }

private:
    // The walk starts at the parent, so a combo, tab bar or scroll area is still checked itself,
    // while everything nested in it is left to it.
    static bool IsPartOfControl(const QWidget& w) {
        // The edit and list of a combo, the scroll buttons of a tab bar,
        // the views of a text box.
        for (QWidget* up = w.parentWidget(); up; up = up->parentWidget())
            if (qobject_cast<QComboBox*>(up) || qobject_cast<QTabBar*>(up) || qobject_cast<QAbstractScrollArea*>(up))
                return true;
        return false;
    }
    // Plain containers such as a tab window are not controls here: they may lie over the logo or
    // over a sibling without a fault.
    static bool IsControl(const QWidget& w) {
        return qobject_cast<const QLabel*>(&w) || qobject_cast<const QAbstractButton*>(&w) ||
               qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QComboBox*>(&w) ||
               qobject_cast<const QTabBar*>(&w) || qobject_cast<const QAbstractScrollArea*>(&w);
    }
    // Line feeds in the caption become "|" so that each fault stays on one line. The position is
    // the one within the widget's parent, not within the page.
    void Fail(const QWidget& w, const QString& what) {
        QString text;
        if (auto* label = qobject_cast<const QLabel*>(&w)) text = label->text();
        if (auto* button = qobject_cast<const QAbstractButton*>(&w)) text = button->text();
        faults_ << QStringLiteral("%1: %2 \"%3\" (%4x%5 at %6,%7) %8")
                       .arg(where_, w.objectName(), text.replace(QLatin1Char('\n'), QLatin1Char('|')))
                       .arg(w.width())
                       .arg(w.height())
                       .arg(w.x())
                       .arg(w.y())
                       .arg(what);
    }
    // The text as drawn, without mnemonic marks: "&Next" gives "Next", and in "A && B" only the
    // second "&" goes, giving "A & B".
    static QString Shown(QString text) { return text.remove(QRegularExpression(QStringLiteral("&(?!&)"))); }

    // Takes the first type that matches and returns, so the special types are asked before the
    // general ones. The colour test stands ahead of them because it applies to several types and
    // must not end the check.
    void CheckOne(QWidget& w) {
        // A disabled control is drawn in another colour than an enabled one.
        if (!w.isEnabled() && IsControl(w) && !qobject_cast<QAbstractScrollArea*>(&w) &&
            w.palette().color(QPalette::Disabled, w.foregroundRole()) ==
                w.palette().color(QPalette::Active, w.foregroundRole()))
            Fail(w, "looks enabled while disabled");
        if (auto* label = qobject_cast<QLabel*>(&w)) return CheckLabel(*label);
        // Asked before the plain buttons, since this one judges its title and description itself.
        if (auto* button = qobject_cast<CSetupButton*>(&w)) {
            if (!button->CaptionFits()) Fail(w, "cuts its title or description");
            return;
        }
        if (qobject_cast<QCheckBox*>(&w) || qobject_cast<QRadioButton*>(&w)) {
            // The size hint takes in the indicator beside the caption, so comparing the text's
            // width alone would pass a caption that is cut.
            const QSize needed = w.sizeHint();
            if (needed.width() > w.width() || needed.height() > w.height())
                Fail(w, QStringLiteral("needs %1x%2").arg(needed.width()).arg(needed.height()));
            return;
        }
        if (auto* button = qobject_cast<QPushButton*>(&w)) {
            // With a margin of 6, a caption of 80 pixels needs a button 86 wide; a font 15 pixels
            // high needs one 19 high.
            const int margin = w.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &w);
            const QFontMetrics metrics(w.font());
            if (metrics.horizontalAdvance(Shown(button->text())) + margin > w.width() ||
                metrics.height() + 4 > w.height())
                Fail(w, "cuts its caption");
            return;
        }
        // Only the height counts for fields: a text longer than its field can be scrolled, so its
        // width is no fault.
        if (qobject_cast<QLineEdit*>(&w) || qobject_cast<QComboBox*>(&w)) {
            if (w.height() < w.minimumSizeHint().height())
                Fail(w, QStringLiteral("is squeezed below %1 pixels").arg(w.minimumSizeHint().height()));
            return;
        }
        if (auto* bar = qobject_cast<QTabBar*>(&w)) {
            for (int i = 0; i < bar->count(); ++i) {
                const QRect tab = bar->tabRect(i);
                // right() is the last pixel inside the tab. In a bar 400 wide, a tab ending at
                // pixel 399 fits exactly and one ending at 400 is a fault.
                if (tab.right() >= bar->width() || tab.left() < 0)
                    Fail(w, QStringLiteral("shows tab \"%1\" only by its scroll arrows").arg(bar->tabText(i)));
                else if (QFontMetrics(bar->font()).horizontalAdvance(Shown(bar->tabText(i))) > tab.width())
                    Fail(w, QStringLiteral("cuts tab \"%1\"").arg(bar->tabText(i)));
            }
        }
    }

    void CheckLabel(QLabel& label) {
        if (label.text().isEmpty() || !label.pixmap().isNull()) return;
        const QRect area = label.contentsRect();
        QSize needed;
        // The same guess a label makes by itself for automatic text; rich text must be laid out as
        // a document, or its tags would be measured as words.
        if (Qt::mightBeRichText(label.text())) {
            QTextDocument document;
            document.setDefaultFont(label.font());
            document.setHtml(label.text());
            if (label.wordWrap()) document.setTextWidth(area.width());
            // The document counts its margin on both sides, and the label does not draw it: with a
            // margin of 4, a document of 208 by 48 needs 200 by 40.
            needed = document.size().toSize() - QSize(2 * int(document.documentMargin()), 2 * int(document.documentMargin()));
        } else {
            // With word wrap a long text grows in height, and only an unbreakable word can exceed
            // the width; without it the width grows. Both directions are therefore compared below.
            const int flags = int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
            needed = label.fontMetrics().boundingRect(area, flags, label.text()).size();
        }
        if (needed.width() > area.width() || needed.height() > area.height())
            Fail(label, QStringLiteral("needs %1x%2").arg(needed.width()).arg(needed.height()));
    }

    // Controls side by side never overlap.
    void CheckOverlaps(QWidget& root) {
        // Geometries can be compared only between children of the same parent, so every parent is
        // taken in turn. findChildren leaves out `root` itself, which is added by hand.
        std::vector<QWidget*> all = {&root};
        for (QWidget* w : root.findChildren<QWidget*>()) all.push_back(w);
        for (QWidget* parent : all) {
            std::vector<QWidget*> shown;
            for (QObject* child : parent->children())
                if (auto* w = qobject_cast<QWidget*>(child);
                    w && !w->isWindow() && w->isVisibleTo(&root) && !IsPartOfControl(*w) && IsControl(*w))
                    shown.push_back(w);
            // Each pair is met once. Controls that merely touch pass: one covering pixels 0 to 9
            // does not intersect one that starts at 10.
            for (std::size_t i = 0; i < shown.size(); ++i)
                for (std::size_t j = i + 1; j < shown.size(); ++j)
                    if (shown[i]->geometry().intersects(shown[j]->geometry()))
                        Fail(*shown[i], QStringLiteral("overlaps %1").arg(shown[j]->objectName()));
        }
    }

    QString where_;
    QStringList faults_;
};

// Faults are gathered over all languages instead of failing at the first, so one run lists
// everything there is to correct.
class CaptionTest : public DatabaseTabTest {
protected:
    // Shows a page (or a tab on its page) as the wizard does, keeps its
    // picture and checks it.
    void Look(CBaseWizardPage& page, const QString& name) {
        // The events must run before the check: until the layouts have been applied, the controls
        // do not have the sizes the user sees.
        page.show();
        QCoreApplication::processEvents();
        CaptionCheck check(QStringLiteral("%1 %2").arg(language_).arg(name));
        // Only picture pages carry the logo; the others pass a null area.
        const auto* picture = qobject_cast<CPicturePage*>(&page);
        check.Check(page, picture ? LogoArea() : QRect());
        faults << check.Faults();
        // Every page's heading in the headings' one size: a title that had
        // to be set smaller to fit stands out beside the others.
        if (auto* heading = qobject_cast<QLabel*>(page.Control(2008)); heading && heading->font().pointSize() != 18)
            faults << QStringLiteral("%1 %2: the heading \"%3\" is set at %4 pt, not 18")
                          .arg(language_)
                          .arg(name, heading->text())
                          .arg(heading->font().pointSize());
        // The folder is relative to the working directory, and a picture of the same name is
        // replaced, so each look in a language needs a name of its own.
        const QString folder = QStringLiteral("screenshots/%1").arg(language_);
        QDir().mkpath(folder);
        page.grab().save(QStringLiteral("%1/%2.png").arg(folder, name));
        page.hide();
    }
    // SelectTab does not ask the current tab to validate, unlike a click or a key, so tabs with
    // missing input can be passed too. A failed ASSERT leaves only this function; the caller goes
    // on.
    void LookAtTabs(CCustomizePage& page, const QString& mode) {
        ASSERT_TRUE(page.OnSetActive());
        for (int i = 0; i < page.TabCtrl()->count(); ++i) {
            page.TabCtrl()->SelectTab(i);
            Look(page, QStringLiteral("111-%1-%2").arg(mode).arg(i));
        }
    }
    // The language is loaded before the wizard and its pages are built, so that texts they read
    // while being built come from its table.
    void LookAtEveryPage(int language) {
        language_ = language;
        LoadSatellite(language, 1033);
        CSetupWizard w(*context);
        std::vector<std::unique_ptr<QWidget>> pages;  // before the wizard they use goes
        // Takes ownership of a new page and returns it by its own type, so that members such as
        // the upgrade page's OnSetActive can be called on it.
        const auto made = [&pages](auto* page) -> decltype(*page)& {
            pages.emplace_back(page);
            return *page;
        };
        // Set anew for each language, because the previous round ends with action[0] at
        // kPackageConfigure.
        products->action[0] = kPackageInstall;
        products->action[1] = kPackageInstall;
        Look(made(new CInitializationPage(*context, w)), QStringLiteral("100"));
        Look(made(new CLicensePage(*context, w)), QStringLiteral("102"));
        Look(made(new CReadmePage(*context, w)), QStringLiteral("121"));
        Look(made(new CInstallModePage(*context, w)), QStringLiteral("103"));
        {
            // The upgrade page with its warning.
            products->action[0] = kPackageUpgrade;
            app->Options().SetInstallMode(kModeSingleWorkspace);
            app->Options().SetProgramDataDir("/var/opt/data/");
            WriteFile("var/opt/data/file", "x");
            auto& upgrade = made(new CUpgradePage(*context, w));
            upgrade.OnSetActive();
            Look(upgrade, QStringLiteral("119"));
        }
        // The maintenance page with Remove Plenix, and with Install Plenix.
        products->action[0] = kPackageConfigure;
        for (bool installed : {true, false}) {
            products->installed[1] = installed;
            Look(made(new CMaintenancePage(*context, w)), QStringLiteral("104-%1").arg(installed ? 2014 : 2015));
        }
        // The customize page in each mode, installing and configuring.
        for (PackageAction action : {kPackageInstall, kPackageConfigure}) {
            products->action[0] = action;
            for (InstallMode mode : {kModeSingleWorkspace, kModeNetworkClient, kModeNetworkServer}) {
                app->Options().SetInstallMode(mode);
                // Built after the action and mode are set, and gone before the next mode; it is
                // not kept in `pages` like the others.
                CCustomizePage page(*context, w);
                LookAtTabs(page, QStringLiteral("%1%2").arg(action == kPackageInstall ? "install" : "configure").arg(mode));
                page.OnKillActive();
            }
        }
        // The progress page with each heading, the finish page with each
        // result.
        auto& progress = made(new CProgressPage(*context, w));
        // The heading is set directly, so all five texts are seen on one page without an
        // installation having to reach each state.
        for (int heading = 40; heading <= 44; ++heading) {
            progress.Heading()->setText(Text(heading));
            Look(progress, QStringLiteral("105-%1").arg(heading));
        }
        auto& finish = made(new CFinishPage(*context, w));
        for (int result = 11; result <= 25; ++result) {
            // The product's name is filled in first, so that the label is measured with the text
            // the user reads. The cast is unchecked: control 2013 must be a label.
            static_cast<QLabel*>(finish.Control(2013))->setText(ProductText(result));
            Look(finish, QStringLiteral("106-%1").arg(result));
        }
    }
    QStringList faults;

private:
    int language_ = 0;
};

TEST_F(CaptionTest, EveryCaptionFitsOnEveryPageAndTabInEveryLanguage) {
    for (const LanguageEntry& entry : kLanguages) LookAtEveryPage(entry.language);
    // The active table outlives the test: without this, later tests in the same process would read
    // the texts of the last language, 2052.
    UnloadSatellite();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// Next finds the login missing on the database tab while another tab is
// shown: the balloon points at the login's field once the tab is selected.
TEST_F(CaptionTest, TheBalloonOfAHiddenTabStandsAtItsField) {
    // The address, URL and instance are given but no login, so the login is what Next stops at.
    products->action[0] = kPackageInstall;
    app->Options().SetInstallMode(kModeNetworkServer);
    app->Options().SetServerAddress("0.0.0.0:5115");
    app->Options().SetServerUrl("srv.example.org:5115");
    app->Options().sqlExpress = false;
    app->Options().SetServerName("SRV\\INST;");
    CSetupWizard w(*context);
    CCustomizePage page(*context, w);
    ASSERT_TRUE(page.OnSetActive());
    page.show();
    QCoreApplication::processEvents();
    // The premise of the test: the database tab, at index 1, is still hidden and has not been laid
    // out when Next is pressed.
    ASSERT_EQ(page.TabCtrl()->currentIndex(), 0);
    // click() runs the page's handler before it returns, so the selection and the balloon can be
    // checked at once.
    static_cast<QAbstractButton*>(page.Control(2021))->click();
    ASSERT_EQ(page.TabCtrl()->currentIndex(), 1);
    CTabBase* tab = page.TabWindow(CustomizeTab::ServerDatabase);
    ASSERT_TRUE(tab->LastBalloon());
    // The record alone does not prove the place: ShowBalloon writes it before it looks for the
    // control. The balloon's window is therefore checked separately.
    EXPECT_EQ(tab->LastBalloon()->controlId, 2067);
    QWidget* balloon = BalloonAtItsControl(*tab);
    ASSERT_NE(balloon, nullptr);
    QImage shot = page.grab().toImage();
    // The balloon is a window of its own and missing from the page's picture, so it is drawn in at
    // its place, turned from screen to page coordinates. The temporary painter ends with this
    // statement, before the image is saved.
    QPainter(&shot).drawPixmap(page.mapFromGlobal(balloon->geometry().topLeft()), balloon->grab());
    QDir().mkpath(QStringLiteral("screenshots"));
    shot.save(QStringLiteral("screenshots/111-balloon.png"));
}

}  // namespace
}  // namespace setup::wizard

SETUP_TAB_TEST_MAIN
