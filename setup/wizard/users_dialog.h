// The dialog "SQL Server Users": the accounts that have or will get access
// to the product database on the chosen server.  It works on a copy of the
// server database tab's login table: accounts picked are marked for a
// grant (Action 1), removed ones for a revoke (Action 2); records are
// never deleted.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <optional>

#include "sql_logins.h"

namespace setup {
class CSetupApp;
}

namespace setup::wizard {

class CUsersDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 120;
    explicit CUsersDialog(CSetupApp& app, QWidget* parent = nullptr);

    // Set before the run: the server and the credentials (an empty login
    // signs in as the OS account), and the table to edit.
    QString server, login, password;
    server::LoginTable logins;
    // Stands for the account picker in tests: the account paths chosen, or
    // nothing when it was cancelled.
    std::function<std::optional<QStringList>(QWidget* owner)> pickAccounts;

    // Connects, reads the server's logins into the table and fills the
    // list.  false when the server refused the login (after its message):
    // the dialog then ends as cancelled.
    bool Initialize();
    int exec() override;

    QListWidget* List() const { return list_; }
    void AddUsers();
    void RemoveUsers();
    // Whether a record is shown: it has access and keeps it, or gets it.
    static bool IsListed(const CSQLLogin& login);

private:
    void AddItem(const std::string& name, bool select);
    void UpdateRemoveButton();

    CSetupApp& app_;
    QListWidget* list_;
    QPushButton* add_;
    QPushButton* remove_;
};

}  // namespace setup::wizard
