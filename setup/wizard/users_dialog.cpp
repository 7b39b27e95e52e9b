/*
 * Edits a table of SQL logins through a list of account names. exec() first calls Initialize(),
 * which refreshes the table over a database connection and fills the list, and only then runs the
 * modal loop. Adding and removing change just the action field of the shared records and the rows
 * on screen, so nothing here is granted or revoked on the server. IsListed() decides from a
 * record's state and action whether it has a row, and the other methods keep the list in step with
 * that rule.
 */
#include "users_dialog.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QHBoxLayout>

#include "account_picker.h"
#include "message_box.h"
#include "setup_app.h"
#include "setup_texts.h"
#include "sql_access.h"
#include "wizard.h"

namespace setup::wizard {

namespace sys = platform::sys;

namespace {
// The state of a failed sign-in (wrong password or unknown login).
constexpr const char* kAuthenticationFailed = "28P01";
constexpr int kConnectTimeoutSeconds = 15;
}  // namespace

CUsersDialog::CUsersDialog(CSetupApp& app, QWidget* parent) : QDialog(parent), app_(app) {
    setObjectName(QStringLiteral("dialog120"));
    setWindowTitle(DialogText(kDialogId, 0));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(DialogText(kDialogId, 2036), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("c2055"));
    list_->setSortingEnabled(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(list_);
    auto* row = new QHBoxLayout;
    add_ = new QPushButton(DialogText(kDialogId, 2056), this);
    add_->setObjectName(QStringLiteral("c2056"));
    remove_ = new QPushButton(DialogText(kDialogId, 2057), this);
    remove_->setObjectName(QStringLiteral("c2057"));
    row->addWidget(add_);
    row->addWidget(remove_);
    row->addStretch();
    auto* ok = new QPushButton(DialogText(kDialogId, 1), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(DialogText(kDialogId, 2), this);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(add_, &QPushButton::clicked, this, [this] { AddUsers(); });
    connect(remove_, &QPushButton::clicked, this, [this] { RemoveUsers(); });
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { UpdateRemoveButton(); });
    // Cancelling gives nullopt, which AddUsers() tells apart from an accepted but empty choice. As
    // a public member this can be replaced after construction, and AddUsers() opens the picker
    // only through it.
    pickAccounts = [this](QWidget* owner) -> std::optional<QStringList> {
        CAccountPicker picker(QString::fromStdString(app_.GetComputerName()), owner);
        if (picker.exec() != QDialog::Accepted) return std::nullopt;
        return picker.SelectedPaths();
    };
}

// State 2 with action 0 is shown and with action 2 hidden; state 0 is shown only with action 1. An
// account added and then removed again therefore disappears from the list although its record
// stays in the table.
bool CUsersDialog::IsListed(const CSQLLogin& login) {
    return (login.state == 2 && login.action != 2) || (login.state != 2 && login.action == 1);
}

bool CUsersDialog::Initialize() {
    app_.LogFormat("Users dialog: Establishing connection (%s)", server.toStdString().c_str());
    try {
        auto connection = server::OpenSqlConnection(
            server::LoginConnectionText(app_, server.toStdString(), login.toStdString(), password.toStdString()),
            kConnectTimeoutSeconds);
        std::string errorText;
        // A failed query is reported but does not end the dialog; the list is still filled from
        // the table below.
        if (!server::QueryLoginMappings(app_, logins, *connection, errorText))
            SetupMessageBox(QString::fromStdString(errorText), sys::box::kOk);
        connection->Close();
    } catch (const server::SqlException& e) {
        const std::string errorText = server::SqlErrorText(e.error);
        app_.LogFormat("Users dialog error %i: %s", e.error.code, errorText.c_str());
        if (e.error.state == kAuthenticationFailed) {
            SetupMessageBox(QString::fromStdString(errorText), sys::box::kOk);
            return false;
        }
        // Any other failure: the dialog works on the table it was given.
    }
    list_->clear();
    for (const auto& [name, record] : logins)
        if (IsListed(*record)) AddItem(name, false);
    UpdateRemoveButton();
    return true;
}

int CUsersDialog::exec() {
    // The result is set by hand because the modal loop, which would otherwise set it, is not
    // entered.
    if (!Initialize()) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void CUsersDialog::AddItem(const std::string& name, bool select) {
    auto* item = new QListWidgetItem(QString::fromStdString(name));
    item->setData(Qt::UserRole, QString::fromStdString(name));
    list_->addItem(item);
    // Selecting must follow addItem(), since an item that belongs to no list ignores
    // setSelected().
    item->setSelected(select);
}

void CUsersDialog::AddUsers() {
    const std::optional<QStringList> paths = pickAccounts(this);
    if (!paths) return;
    QStringList names;
    for (const QString& path : *paths)
        if (const QString name = LoginNameOfPath(path); !name.isEmpty()) names << name;
    list_->clearSelection();
    for (const QString& text : names) {
        const std::string name = text.toStdString();
        // The lookup inserts an empty pointer for an unknown name, which marks the account as new.
        // It must be filled at once, because Initialize() dereferences each record.
        std::shared_ptr<CSQLLogin>& record = logins[name];
        if (!record) {
            record = std::make_shared<CSQLLogin>();
            record->loginName = record->userName = name;
            record->state = 0;
            record->databaseCount = 0;
            record->action = 1;
            AddItem(name, true);
            continue;
        }
        // Read before the action changes, since action 1 makes any record count as listed. Only a
        // hidden record gets a row here, so picking a listed account, or the same name twice,
        // makes no duplicate.
        const bool listed = IsListed(*record);
        record->action = 1;
        if (!listed) AddItem(name, true);
    }
}

void CUsersDialog::RemoveUsers() {
    QList<int> rows;
    for (QListWidgetItem* item : list_->selectedItems()) rows << list_->row(item);
    std::sort(rows.begin(), rows.end());
    // Rows are taken from the highest down, so the indexes still waiting stay valid: with rows 1
    // and 3, taking 1 first would move the other item to 2. takeItem() hands over ownership, hence
    // the delete.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        QListWidgetItem* item = list_->takeItem(*it);
        const auto found = logins.find(item->data(Qt::UserRole).toString().toStdString());
        if (found != logins.end()) found->second->action = 2;
        delete item;
    }
    add_->setFocus(Qt::OtherFocusReason);
    UpdateRemoveButton();
}

void CUsersDialog::UpdateRemoveButton() { remove_->setEnabled(!list_->selectedItems().isEmpty()); }

}  // namespace setup::wizard
