/*
 * Lets the user choose a migration source and checks it before the wizard goes on. The checked
 * radio button's id is the migration kind, and GetMigrationSource builds its text from the
 * controls belonging to that kind. For a server source, choosing an instance or leaving the combo
 * sets instanceName_ and calls ListSourceDatabases, which queries on a worker thread and fills the
 * database combo. ValidateTab then relies on connectionOk_ and the selected database to pick its
 * balloon. The release functions convert between database names, release numbers and display
 * names.
 */
#include "migration_tab.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <atomic>
#include <memory>
#include <thread>

#include "instance_browsing.h"
#include "setup_app.h"
#include "setup_root.h"
#include "setup_texts.h"
#include "sql_access.h"
#include "utilities.h"

namespace setup::wizard {

namespace {
// Bounds of the releases that have a database name; releases 1 to 3 have a display name only.
constexpr int kFirstDatabaseRelease = 4, kCurrentRelease = 15;
// Release n from 4 on is the year 2011 + n.
constexpr int kYearOffset = 2011;
// Limits the command on an open connection; opening it has its own, much shorter limit.
constexpr int kCommandTimeoutSeconds = 120;
}  // namespace

int ReleaseOfDatabase(const QString& name) {
    // Comparing with each name DatabaseOfRelease builds keeps the two functions exact inverses:
    // "taldrin2015" gives 4, while "Taldrin2015x" gives 0.
    for (int release = kFirstDatabaseRelease; release <= kCurrentRelease; ++release)
        if (name.compare(DatabaseOfRelease(release), Qt::CaseInsensitive) == 0) return release;
    return 0;
}

QString DatabaseOfRelease(int release) {
    if (release < kFirstDatabaseRelease || release > kCurrentRelease) return {};
    return QStringLiteral("Taldrin%1").arg(kYearOffset + release);
}

QString ReleaseName(int release) {
    // The first three names do not follow the year offset: release 3 is 2013, where the formula
    // would give 2014. From 4 on it holds, so 4 gives 2015.
    switch (release) {
    case 1: return QStringLiteral("Taldrin 2011");
    case 2: return QStringLiteral("Taldrin 2011 Release 2");
    case 3: return QStringLiteral("Taldrin 2013");
    default:
        if (release < kFirstDatabaseRelease || release > kCurrentRelease) return {};
        return QStringLiteral("Taldrin %1").arg(kYearOffset + release);
    }
}

int PreferredRelease(const std::vector<int>& releases) {
    if (releases.empty()) return -1;
    if (releases.size() == 1) return 0;
    // The result is a position, not a release number. For {4, 15} the walk skips 15 at position 1
    // and answers 0; for {15, 14} it answers 1. The last position is the fallback when the list
    // holds nothing but 15.
    for (int i = int(releases.size()) - 1; i >= 0; --i)
        if (releases[std::size_t(i)] != kCurrentRelease) return i;
    return int(releases.size()) - 1;
}

bool ListReleaseDatabases(CSetupApp& app, const QString& instance, std::vector<int>& releases) {
    releases.clear();
    try {
        // The instance is typed by the user: it reaches the connection
        // text only as a quoted value.
        auto connection = server::OpenSqlConnection(
            server::LoginConnectionText(app, instance.toStdString(), {}, {}), CMigrationTab::kConnectTimeoutSeconds);
        connection->SetCommandTimeout(kCommandTimeoutSeconds);
        // Databases with other names give 0, which the condition drops.
        for (const server::SqlRow& row : connection->Query("SELECT datname FROM pg_database"))
            if (const int release = ReleaseOfDatabase(QString::fromStdString(server::FieldText(row.at(0)))))
                releases.push_back(release);
        connection->Close();
        return true;
    } catch (const server::SqlException& e) {
        app.LogFormat("UI: Error %s", server::SqlErrorText(e.error).c_str());
        // Rows read before the failure are dropped, so false comes with an empty list.
        releases.clear();
        return false;
    }
}

CMigrationTab::CMigrationTab(WizardContext& context, server::CSQLServerFinder& finder, QWidget* parent)
    : CTabBase(kDialogId, parent), context_(context), finder_(finder) {
    QVBoxLayout* layout = AddTabLayout();
    layout->addWidget(AddTabHeading(DialogText(kDialogId, 2035)));
    layout->addWidget(AddTabStatic(0, DialogText(kDialogId, 2036)));
    choice_ = new QButtonGroup(this);
    // The position in this array is the migration kind and becomes the button's id in the group; a
    // new order would change what the options' migrationKind selects.
    const int radios[] = {2045, 2046, 2060, 2047};
    for (int kind = 0; kind < 4; ++kind) {
        auto* radio = new QRadioButton(DialogText(kDialogId, radios[kind]), this);
        Register(radios[kind], radio);
        choice_->addButton(radio, kind);
        layout->addWidget(radio);
        if (kind == 1) {
            QLabel* description = AddTabStatic(2050, QString());
            description->setContentsMargins(20, 0, 0, 0);
            layout->addWidget(description);
        } else if (kind == 2) {
            auto* row = new QHBoxLayout;
            instances_ = MakeInstanceCombo(this);
            Register(2061, instances_);
            databases_ = new QComboBox(this);
            Register(2062, databases_);
            databases_->setEnabled(false);
            row->addWidget(instances_, 1);
            row->addWidget(databases_, 1);
            layout->addLayout(row);
        } else if (kind == 3) {
            auto* row = new QHBoxLayout;
            folder_ = new QLineEdit(this);
            Register(2048, folder_);
            auto* browse = new QPushButton(DialogText(kDialogId, 2049), this);
            Register(2049, browse);
            browse->setFixedWidth(32);
            row->addWidget(folder_);
            row->addWidget(browse);
            layout->addLayout(row);
            connect(browse, &QPushButton::clicked, this, [this] { OnBrowseFolder(); });
        }
    }
    layout->addWidget(AddTabStatic(0, DialogText(kDialogId, 2037)));
    layout->addStretch();

    const SetupOptions& o = context.app.Options();
    // The group has no button for a kind outside 0 to 3, and button() would answer null, so such a
    // value falls back to 0.
    const int kind = o.migrationKind >= 0 && o.migrationKind <= 3 ? o.migrationKind : 0;
    choice_->button(kind)->setChecked(true);
    auto* description = static_cast<QLabel*>(Control(2050));
    if (o.previousRelease == 0) {
        Control(2046)->setEnabled(false);
        description->setEnabled(false);
        description->setText(Text(37));
    } else if (o.previousRelease >= 1 && o.previousRelease <= 14) {
        // Reached for releases 1 to 14; for 15, the current one, the description stays empty.
        description->setText(FormatText(Text(38), {ReleaseName(o.previousRelease)}));
    }
    finder_.DiscoverLocalInstances();
    FillInstanceCombo(*instances_, finder_);
    StartComboSearch(finder_, *instances_);
    // Filling the combo selects its first item. The selection is undone here without signals, so
    // the tab starts with no instance given.
    const QSignalBlocker block(instances_);
    instances_->setCurrentIndex(-1);
    instances_->setEditText(QString());

    // activated reports choices made by the user, not index changes made by code, so selecting an
    // item from code does not come back here.
    connect(instances_, &QComboBox::activated, this, [this] { OnInstanceSelected(); });
    connect(instances_, &CInstanceCombo::dropDown, this, [this] {
        // Only while no instance is given: the balloon asks for one.
        if (instances_->currentText().isEmpty()) ShowBalloon(2061, Text(1017), QStringLiteral("\n"), false);
    });
    instances_->installEventFilter(this);
    // textEdited fires for typing but not when a chosen item changes the edit. instanceName_
    // therefore still holds the earlier name when OnInstanceSelected runs, and a cancelled browse
    // can return to it.
    connect(instances_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) { instanceName_ = text; });
}

CMigrationTab::~CMigrationTab() { finder_.StopSearch(); }

bool CMigrationTab::eventFilter(QObject* watched, QEvent* event) {
    // The edit's focus proxy is the combo: a real focus change reaches the
    // combo, which hands it to its edit without passing event filters.
    // Opening the combo's own list is no leaving.
    if (watched == instances_ && event->type() == QEvent::FocusOut && !listing_ &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        instanceName_ = instances_->currentText();
        ListSourceDatabases();
    }
    return CTabBase::eventFilter(watched, event);
}

void CMigrationTab::OnInstanceSelected() {
    // The name before this choice (the edit already shows the item).
    QString name = instanceName_;
    if (!ChooseInstance(*instances_, finder_, this, name)) return;
    instanceName_ = name;
    choice_->button(2)->setChecked(true);
    // A browse may have refilled the combo, and after a cancel the browse item is still current,
    // so the item is looked up again by name.
    SelectExactMatch(*instances_, instanceName_);
    ListSourceDatabases();
}

void CMigrationTab::ListSourceDatabases() {
    // The second test stops a nested call: the waiting loop below still delivers events other than
    // user input, and one of them could lead here again.
    if (instanceName_ == lastListedInstance_ || listing_) return;
    // Noted before the query, so a failed name is not asked again each time the combo loses the
    // focus; another name has to be listed in between.
    lastListedInstance_ = instanceName_;
    databases_->clear();
    if (instanceName_.isEmpty()) {
        databases_->setEnabled(false);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    listing_ = true;
    // The query runs on its own thread; the GUI thread waits in an event
    // loop that keeps painting and timers going but holds user input back
    // until the listing has ended.
    struct Listing {
        std::vector<int> releases;
        bool ok = false;
        std::atomic<bool> done{false};
    };
    auto listing = std::make_shared<Listing>();
    QEventLoop wait;
    // The worker gets the application and a copy of the name rather than the tab, which may be
    // destroyed while the loop runs.
    CSetupApp& app = context_.app;
    const QString instance = instanceName_;
    std::thread worker([listing, &app, instance, &wait] {
        listing->ok = ListReleaseDatabases(app, instance, listing->releases);
        listing->done.store(true);
        // Queued, so a quit posted just before exec starts is still delivered inside the loop and
        // cannot be missed.
        QMetaObject::invokeMethod(&wait, "quit", Qt::QueuedConnection);
    });
    const QPointer<CMigrationTab> self(this);
    // A worker that has already finished makes the wait unnecessary; its pending quit then goes
    // away with the loop object.
    if (!listing->done.load()) wait.exec(QEventLoop::ExcludeUserInputEvents);
    // The worker uses `wait` up to its last call, so it must end before that local does. After the
    // join its results can be read without a lock.
    worker.join();
    // Undone before the early return below, or the wait cursor would outlast a destroyed page.
    QApplication::restoreOverrideCursor();
    if (!self) return;  // the page went while the listing ran
    listing_ = false;

    // Lets ValidateTab tell a server without product databases (text 1028) from one that could not
    // be asked (1029).
    connectionOk_ = listing->ok;
    if (connectionOk_ && !listing->releases.empty()) {
        // The release number is stored as item data, from which GetMigrationSource rebuilds the
        // database name.
        for (int release : listing->releases) databases_->addItem(ReleaseName(release), release);
        databases_->setCurrentIndex(PreferredRelease(listing->releases));
        databases_->setEnabled(true);
        return;
    }
    databases_->setCurrentIndex(-1);
    databases_->setEnabled(false);
    // Called for its balloon; the result is not needed here.
    ValidateTab();
}

void CMigrationTab::OnBrowseFolder() {
    QString folder = folder_->text();
    if (!BrowseForFolder(28, folder, this, chooser)) return;
    // Setting the text and the radio button after the chooser means a cancel changes neither.
    folder_->setText(WithOneTrailingSlash(folder));
    choice_->button(3)->setChecked(true);
}

QString CMigrationTab::GetMigrationSource() const {
    switch (GetMigrationKind()) {
    case 2: {
        // Without a selected item the data converts to 0, which has no database name, so the
        // instance stands alone. SRV1 with release 4 gives "SRV1@Taldrin2015".
        const QString database = DatabaseOfRelease(databases_->currentData().toInt());
        return database.isEmpty() ? instanceName_ : instanceName_ + QLatin1Char('@') + database;
    }
    case 3: return folder_->text();
    default: return {};
    }
}

bool CMigrationTab::ValidateTab() {
    // Taken from the combo again, since text set by code does not pass through textEdited.
    instanceName_ = instances_->currentText();
    switch (GetMigrationKind()) {
    case 2: {
        if (instanceName_.isEmpty()) {
            ShowBalloon(2061, Text(1017));
            return false;
        }
        if (databases_->currentIndex() < 0) {
            ShowBalloon(2061, Text(connectionOk_ ? 1028 : 1029));
            return false;
        }
        // The target is the server without its authentication marker, so
        // a target signed in by password is recognised too.
        const QString target = QString::fromStdString(context_.app.Options().serverName) + QLatin1Char('@') +
                               QLatin1String(server::kProductDatabase);
        // Refuses the new installation's own database as the source; case is ignored, so another
        // spelling of the server does not get past.
        if (GetMigrationSource().compare(target, Qt::CaseInsensitive) == 0) {
            ShowBalloon(2061, Text(1030));
            return false;
        }
        return true;
    }
    case 3: {
        const QString folder = folder_->text();
        // A folder that is empty or missing gets text 1026, an existing one without process data
        // 1027.
        if (!folder.isEmpty() && QDir(QString::fromStdString(platform::sys::RootedPath(folder.toStdString()))).exists()) {
            if (IsProcessDataFolder(folder.toStdString())) return true;
            ShowBalloon(2048, Text(1012), Text(1027), false);
            return false;
        }
        ShowBalloon(2048, Text(1012), Text(1026), false);
        return false;
    }
    default: return true;
    }
}

}  // namespace setup::wizard
