// The server database tab (network server mode): a new local database
// instance or an existing one, how setup signs in to it, and the accounts
// that get access to the product database (the users dialog).
#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>

#include "server_finder.h"
#include "sql_logins.h"
#include "setup/wizard/tabs.h"
#include "wizard.h"

namespace setup::wizard {

class CServerDatabaseTab : public CTabBase {
    Q_OBJECT
public:
    static constexpr int kDialogId = 116;
    CServerDatabaseTab(WizardContext& context, server::CSQLServerFinder& finder, QWidget* parent = nullptr);
    bool ValidateTab() override;

    // 0: create the local instance, 1: use an existing one.
    int GetInstanceChoice() const { return instanceChoice_->checkedId(); }
    // The instance name, with ";" for password authentication.
    QString GetServerName() const;
    bool UsesSqlAuthentication() const { return authentication_->checkedId() == 1; }
    QString GetLogin() const { return loginEdit_->text(); }
    QString GetPassword() const { return passwordEdit_->text(); }
    const server::LoginTable& GetUserAccessList() const { return accessList_; }

private:
    void OnInstanceSelected();
    void OnConfigureUserAccess();
    void UpdateLoginControls();
    // A name that differs (without regard to case) is taken and empties
    // the accounts to grant.
    void SetInstanceName(const QString& name);

    WizardContext& context_;
    server::CSQLServerFinder& finder_;
    QButtonGroup* instanceChoice_;
    QComboBox* combo_;
    QButtonGroup* authentication_;
    QLineEdit* loginEdit_;
    QLineEdit* passwordEdit_;
    QString instanceName_;
    // The combo's text before a choice: what was loaded, chosen or typed.
    QString editedName_;
    server::LoginTable accessList_;
};

}  // namespace setup::wizard
