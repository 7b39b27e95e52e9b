/*
 * Lets the user choose the database instance, the way to sign in and the accounts to grant. The
 * constructor fills the controls from the setup options. ValidateTab() then carries the choice
 * into instanceName_, which GetServerName() and the users dialog read, so it has to run before
 * either. The accounts belong to one instance: each later change of name goes through
 * SetInstanceName(), which drops them when the instance is another one.
 */
#include "server_database_tab.h"

#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "instance_browsing.h"
#include "setup_app.h"
#include "setup_texts.h"
#include "users_dialog.h"

namespace setup::wizard {

namespace {
// The name of the product's own local instance on this computer.
QString LocalInstanceName(const CSetupApp& app) {
    return QString::fromStdString(app.GetComputerName()) + QStringLiteral("\\TALDRIN");
}
}  // namespace

CServerDatabaseTab::CServerDatabaseTab(WizardContext& context, server::CSQLServerFinder& finder, QWidget* parent)
    : CTabBase(kDialogId, parent), context_(context), finder_(finder) {
    QVBoxLayout* layout = AddTabLayout();
    layout->addWidget(AddTabHeading(DialogText(kDialogId, 2035)));
    layout->addWidget(AddTabStatic(0, DialogText(kDialogId, 2036)));
    instanceChoice_ = new QButtonGroup(this);
    auto* create = new QRadioButton(DialogText(kDialogId, 2038), this);
    Register(2038, create);
    instanceChoice_->addButton(create, 0);
    layout->addWidget(create);
    layout->addWidget(AddTabStatic(2043, DialogText(kDialogId, 2043)));
    auto* existing = new QRadioButton(DialogText(kDialogId, 2039), this);
    Register(2039, existing);
    instanceChoice_->addButton(existing, 1);
    layout->addWidget(existing);
    layout->addWidget(AddTabStatic(0, DialogText(kDialogId, 2037)));
    combo_ = MakeInstanceCombo(this);
    Register(2040, combo_);
    layout->addWidget(combo_);
    // The two ways to sign in side by side, then login and password in one
    // row, so that the tab fits the page's display area.
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    authentication_ = new QButtonGroup(this);
    for (int choice = 0; choice < 2; ++choice) {
        auto* radio = new QRadioButton(DialogText(kDialogId, 2064 + choice), this);
        Register(2064 + choice, radio);
        authentication_->addButton(radio, choice);
        // Each radio button spans two of the four columns: choice 0 takes columns 0 and 1, above
        // the login, and choice 1 takes columns 2 and 3, above the password.
        grid->addWidget(radio, 0, 2 * choice, 1, 2);
    }
    QLabel* login = AddTabStatic(2066, DialogText(kDialogId, 2066));
    login->setWordWrap(false);
    grid->addWidget(login, 1, 0);
    loginEdit_ = new QLineEdit(this);
    Register(2067, loginEdit_);
    grid->addWidget(loginEdit_, 1, 1);
    QLabel* password = AddTabStatic(2069, DialogText(kDialogId, 2069));
    password->setWordWrap(false);
    grid->addWidget(password, 1, 2);
    passwordEdit_ = new QLineEdit(this);
    passwordEdit_->setEchoMode(QLineEdit::Password);
    Register(2068, passwordEdit_);
    grid->addWidget(passwordEdit_, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    auto* access = new QPushButton(DialogText(kDialogId, 2054), this);
    Register(2054, access);
    layout->addWidget(access, 0, Qt::AlignLeft);
    layout->addStretch();

    // Discovery comes first because the combo is filled from the finder.
    finder_.DiscoverLocalInstances();
    FillInstanceCombo(*combo_, finder_);

    // The operating-system version test of the original has no Linux
    // counterpart: the system always qualifies.
    const SetupOptions& o = context.app.Options();
    // The same choice a headless run makes.
    const ServerChoice offered = DefaultServerChoice(o, context.app.GetComputerName());
    const int choice = offered.createInstance ? 0 : 1;
    const bool canCreate = offered.canCreate;
    // When a new instance is offered the name stays empty here; ValidateTab() sets it.
    if (!offered.createInstance) instanceName_ = QString::fromStdString(offered.serverName);
    create->setEnabled(canCreate);
    Control(2043)->setEnabled(canCreate);
    int authenticationChoice = 0;
    // A trailing ";" stands for password sign-in. "PC1\DB;" is kept as "PC1\DB" with choice 1
    // checked, and GetServerName() puts the ";" back.
    if (instanceName_.endsWith(QLatin1Char(';'))) {
        authenticationChoice = 1;
        instanceName_.chop(1);
    }
    accessList_ = server::CopyLoginTable(o.accessList);
    instanceChoice_->button(choice)->setChecked(true);
    authentication_->button(authenticationChoice)->setChecked(true);
    SelectExactMatch(*combo_, instanceName_);
    editedName_ = instanceName_;
    // setChecked() does not emit idClicked, so the first state of the login controls has to be set
    // by hand.
    UpdateLoginControls();

    connect(authentication_, &QButtonGroup::idClicked, this, [this] { UpdateLoginControls(); });
    connect(combo_, &QComboBox::activated, this, [this] { OnInstanceSelected(); });
    // textEdited reports typing only, not text the combo sets itself. editedName_ therefore still
    // holds the former text when an entry is picked from the list.
    connect(combo_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) { editedName_ = text; });
    connect(access, &QPushButton::clicked, this, [this] { OnConfigureUserAccess(); });
}

void CServerDatabaseTab::UpdateLoginControls() {
    const bool sql = UsesSqlAuthentication();
    // These are the labels and edits of login and password; they are of use only with password
    // sign-in.
    for (int id : {2066, 2067, 2068, 2069}) Control(id)->setEnabled(sql);
}

void CServerDatabaseTab::SetInstanceName(const QString& name) {
    // "pc1\db" and "PC1\DB" are the same instance, so the accounts stay, and so does the earlier
    // spelling.
    if (name.compare(instanceName_, Qt::CaseInsensitive) == 0) return;
    instanceName_ = name;
    accessList_.clear();
}

void CServerDatabaseTab::OnInstanceSelected() {
    // The combo already shows the picked entry at this point, so the name from before the choice
    // is taken from editedName_.
    QString name = editedName_;
    if (!ChooseInstance(*combo_, finder_, this, name)) return;
    SetInstanceName(name);
    // Picking an instance from the list also selects the "existing instance" choice, so that
    // ValidateTab() reads the combo.
    instanceChoice_->button(1)->setChecked(true);
    SelectExactMatch(*combo_, instanceName_);
    editedName_ = instanceName_;
}

void CServerDatabaseTab::OnConfigureUserAccess() {
    // The dialog needs a server name and, for password sign-in, a login and password.
    // ValidateTab() makes sure of these and brings instanceName_ up to date.
    if (!ValidateTab()) return;
    CUsersDialog dialog(context_.app, this);
    dialog.server = instanceName_;
    if (UsesSqlAuthentication()) {
        dialog.login = GetLogin();
        dialog.password = GetPassword();
    }
    // The dialog works on a copy, so leaving it without accepting keeps the accounts as they were.
    dialog.logins = server::CopyLoginTable(accessList_);
    if (dialog.exec() == QDialog::Accepted) accessList_ = std::move(dialog.logins);
}

bool CServerDatabaseTab::ValidateTab() {
    if (GetInstanceChoice() == 0) {
        // The instance setup will create (its name is not shown).  The
        // empty combo is not read here: the accounts chosen for the new
        // instance would otherwise be dropped by the next check.
        SetInstanceName(LocalInstanceName(context_.app));
        return true;
    }
    // This comes before the checks below, so a changed name empties the accounts even when the
    // login or password is then refused.
    SetInstanceName(combo_->currentText());
    if (instanceName_.isEmpty()) {
        ShowBalloon(2040, Text(1017));
        return false;
    }
    // Only password sign-in needs the two fields; with the other choice their contents are
    // ignored.
    if (!UsesSqlAuthentication()) return true;
    if (GetLogin().isEmpty()) {
        ShowBalloon(2067, Text(1031));
        return false;
    }
    if (GetPassword().isEmpty()) {
        ShowBalloon(2068, Text(1032));
        return false;
    }
    return true;
}

QString CServerDatabaseTab::GetServerName() const {
    return UsesSqlAuthentication() ? instanceName_ + QLatin1Char(';') : instanceName_;
}

}  // namespace setup::wizard
