/*
 * Offers the machine's accounts for selection and turns the choice into account paths.
 * LocalAccounts reads the id range and the allowed login shells from /etc, then walks the password
 * database and keeps the entries IsPersonAccount admits. The dialog fills its list from that
 * result once, in its constructor. SelectedPaths passes selected rows and the typed text alike
 * through AccountPath, and LoginNameOfPath goes the other way, from a path back to the bare name.
 */
#include "account_picker.h"

#include <pwd.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <mutex>

#include "setup_texts.h"

namespace setup::wizard {

namespace {

std::string ReadWhole(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        if (!line.empty() && line.front() != '#') lines.push_back(line);
    }
    return lines;
}

}  // namespace

UserIdRange ParseUserIdRange(std::string_view loginDefs) {
    UserIdRange range;
    for (const std::string& line : Lines(std::string(loginDefs))) {
        std::istringstream words(line);
        std::string key, value;
        words >> key >> value;
        // std::stoul throws on text without digits, so a key with no value or a value such as "-1"
        // is skipped and the default stays. If a key occurs twice, the last one wins.
        if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) continue;
        if (key == "UID_MIN") range.min = std::stoul(value);
        else if (key == "UID_MAX") range.max = std::stoul(value);
    }
    return range;
}

bool IsPersonAccount(unsigned long uid, const std::string& shell, const UserIdRange& range,
                     const std::vector<std::string>& shells) {
    // Both bounds are inclusive: with 1000 to 60000, 1000 passes while 999 and 65534 do not.
    if (uid < range.min || uid > range.max) return false;
    const std::string login = shell.empty() ? "/bin/sh" : shell;
    return std::find(shells.begin(), shells.end(), login) != shells.end();
}

std::vector<std::string> LocalAccounts() {
    const UserIdRange range = ParseUserIdRange(ReadWhole("/etc/login.defs"));
    std::vector<std::string> shells = Lines(ReadWhole("/etc/shells"));
    // With an empty list IsPersonAccount would reject every account, so a missing or fully
    // commented-out file falls back to the usual shells.
    if (shells.empty()) shells = {"/bin/sh", "/bin/bash", "/usr/bin/sh", "/usr/bin/bash"};
    // getpwent walks one list per process.
    static std::mutex walk;
    const std::lock_guard<std::mutex> lock(walk);
    std::vector<std::string> names;
    setpwent();
    // The entry lives in storage the next getpwent call may overwrite, so the name is copied
    // within the loop.
    while (const passwd* entry = getpwent())
        if (IsPersonAccount(entry->pw_uid, entry->pw_shell ? entry->pw_shell : "", range, shells))
            names.emplace_back(entry->pw_name);
    endpwent();
    std::sort(names.begin(), names.end());
    // std::unique removes only neighbouring duplicates and therefore relies on the sort before it.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

QString AccountPath(const QString& name, const QString& computerName) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return {};
    const qsizetype backslash = trimmed.indexOf(QLatin1Char('\\'));
    // The two-argument arg fills both places in one pass, so a "%2" within the first piece is not
    // replaced.
    if (backslash > 0) return QStringLiteral("nss://%1/%2").arg(trimmed.left(backslash), trimmed.mid(backslash + 1));
    return QStringLiteral("nss://%1/%2").arg(computerName, trimmed);
}

QString LoginNameOfPath(const QString& path) {
    // Without the scheme, "WinNT://Name" has one piece and gives no name.
    // The computer or domain piece is no part of the role: no
    // account signs in to the server as "COMPUTER\name".
    QString rest = path;
    const qsizetype scheme = rest.indexOf(QStringLiteral("://"));
    if (scheme >= 0) rest = rest.mid(scheme + 3);
    const QStringList pieces = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.size() < 2) return {};
    return pieces.last();
}

CAccountPicker::CAccountPicker(const QString& computerName, QWidget* parent)
    : QDialog(parent), computerName_(computerName) {
    setObjectName(QStringLiteral("accountPicker"));
    setWindowTitle(DialogText(120, 2056).remove(QLatin1Char('&')));
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const std::string& name : LocalAccounts()) list_->addItem(QString::fromStdString(name));
    layout->addWidget(list_);
    layout->addWidget(new QLabel(DialogText(120, 2078), this));
    typed_ = new QLineEdit(this);
    layout->addWidget(typed_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QStringList CAccountPicker::SelectedPaths() const {
    QStringList paths;
    // Walking the rows gives list order, whatever order they were clicked in.
    for (int row = 0; row < list_->count(); ++row)
        if (list_->item(row)->isSelected()) paths << AccountPath(list_->item(row)->text(), computerName_);
    const QString typed = AccountPath(typed_->text(), computerName_);
    if (!typed.isEmpty()) paths << typed;
    return paths;
}

}  // namespace setup::wizard
