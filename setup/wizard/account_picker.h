// The account picker of the users dialog: the local accounts of this
// computer (from the name service) and a name typed by hand, answered as
// account paths "nss://COMPUTER/name" ("nss://DOMAIN/name" for a typed
// "DOMAIN\name").
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <string>
#include <vector>

namespace setup::wizard {

// The user accounts of the name service (getpwent), in name order.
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
