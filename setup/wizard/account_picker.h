// The account picker of the users dialog: the local accounts of this
// computer (from the name service) and a name typed by hand, answered as
// account paths "nss://COMPUTER/name" ("nss://DOMAIN/name" for a typed
// "DOMAIN\name").
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <string>
#include <string_view>
#include <vector>

namespace setup::wizard {

// The user ids of people's accounts: UID_MIN and UID_MAX of login.defs
// (1000 and 60000 where it sets none).
struct UserIdRange {
    unsigned long min = 1000, max = 60000;
};
UserIdRange ParseUserIdRange(std::string_view loginDefs);
// An account of a person: a user id in the range and a login shell (one of
// `shells`, the lines of /etc/shells; an empty shell is /bin/sh), as
// opposed to a system account (_apt, bin, nobody ...).
bool IsPersonAccount(unsigned long uid, const std::string& shell, const UserIdRange& range,
                     const std::vector<std::string>& shells);
// The accounts of people in the name service (getpwent), in name order:
// those IsPersonAccount admits, by the machine's /etc/login.defs and
// /etc/shells.
std::vector<std::string> LocalAccounts();
// The account path of a name: "nss://" + computer + "/" + name, or for
// "DOMAIN\name" "nss://DOMAIN/name"; empty for an empty name.
QString AccountPath(const QString& name, const QString& computerName);
// The login name of an account path: the scheme dropped, the rest split at
// "/" (empty pieces skipped) and its last piece, the account's own name,
// which is the role the account signs in as (peer and ident connect with
// the bare name); empty when fewer than two pieces are left.
QString LoginNameOfPath(const QString& path);

class CAccountPicker : public QDialog {
    Q_OBJECT
public:
    CAccountPicker(const QString& computerName, QWidget* parent = nullptr);
    // The account paths chosen, in list order, then the typed one.
    QStringList SelectedPaths() const;
    QListWidget* List() const { return list_; }
    QLineEdit* TypedName() const { return typed_; }

private:
    QString computerName_;
    QListWidget* list_;
    QLineEdit* typed_;
};

}  // namespace setup::wizard
