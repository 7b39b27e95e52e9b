/*
 * Lets the user type or browse for the installation folder and checks it before the page accepts
 * it. The general folder handling sits in CFolderTab: AddFolderRow creates the edit field that
 * browsing, validation and balloons then use, so a derived constructor has to call it before any
 * of them. Validation first qualifies the typed text and then asks which kind of drive the result
 * is on.
 */
#include "install_location_tab.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "setup_app.h"
#include "setup_root.h"
#include "setup_strings.h"
#include "setup_texts.h"
#include "volumes.h"

namespace setup::wizard {

namespace sys = platform::sys;

std::string FileSystemPath(const QString& machinePath) {
    const std::string path = machinePath.toStdString();
    // A path such as //srv/share is passed on unchanged; any other, such as /opt/app, goes through
    // RootedPath.
    return path.rfind("//", 0) == 0 ? path : sys::RootedPath(path);
}

// ---- CFolderTab ----

CFolderTab::CFolderTab(int dialogId, WizardContext& context, QWidget* parent)
    : CTabBase(dialogId, parent), context_(context) {}

void CFolderTab::AddFolderRow(int editId, int buttonId) {
    auto* row = new QHBoxLayout;
    edit_ = new QLineEdit(this);
    Register(editId, edit_);
    editId_ = editId;
    auto* browse = new QPushButton(DialogText(DialogId(), buttonId), this);
    Register(buttonId, browse);
    browse->setFixedWidth(32);
    row->addWidget(edit_);
    row->addWidget(browse);
    // The cast relies on AddTabLayout having given the tab its QVBoxLayout, so that call has to
    // come first.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

bool CFolderTab::BrowseAndAppend(int titleId, const std::function<QString(const QString& folder)>& nameFor) {
    QString folder = edit_->text();
    // A cancelled choice returns before the edit field is touched.
    if (!BrowseForFolder(titleId, folder, this, chooser)) return false;
    folder = WithOneTrailingSlash(folder);
    const QString appendName = nameFor(folder);
    // The length is taken before the name is appended, so only the suggestion gets selected and
    // typing replaces it. For /opt/ with app/ the selection starts at 5 and covers 4 characters.
    const int n = int(folder.size());
    edit_->setText(folder + appendName);
    if (!appendName.isEmpty()) {
        edit_->setFocus(Qt::OtherFocusReason);
        edit_->setSelection(n, int(appendName.size()));
    }
    return true;
}

bool CFolderTab::QualifyTypedFolder(int titleId, int textId, QString& qualified) {
    const QString folder = edit_->text();
    // Qualifying must not move the folder to another root than the one typed. Blanks are trimmed
    // for the comparison because a leading one would hide the "//" that SameRootFolders looks for.
    if (QualifyFolder(folder, qualified) && SameRootFolders(qualified, folder.trimmed())) return true;
    ShowBalloon(editId_, Text(titleId), Text(textId));
    return false;
}

bool CFolderTab::IsFixedDriveFolder(const QString& qualified) const {
    return sys::IsFixedDrive(sys::Current<sys::VolumeInfo>(), FileSystemPath(qualified));
}

bool CFolderTab::SameRootFolders(const QString& a, const QString& b) const {
    // A "//" path has no mount of this computer: its root is its server
    // and share, compared exactly.
    if (a.startsWith(QStringLiteral("//")) || b.startsWith(QStringLiteral("//"))) {
        // The two leading slashes give two empty fields, so fields 0 to 3 of //srv/share/a/b are
        // //srv/share. A local path never equals such a root.
        const auto root = [](const QString& path) { return path.section(QLatin1Char('/'), 0, 3); };
        return root(a) == root(b);
    }
    return sys::SameRoot(sys::Current<sys::VolumeInfo>(), FileSystemPath(a), FileSystemPath(b));
}

// ---- CInstallLocationTab ----

CInstallLocationTab::CInstallLocationTab(WizardContext& context, QWidget* parent)
    : CFolderTab(kDialogId, context, parent) {
    QVBoxLayout* layout = AddTabLayout();
    layout->addWidget(AddTabHeading(DialogText(kDialogId, 2035)));
    layout->addWidget(AddTabStatic(0, DialogText(kDialogId, 2036)));
    // Creates edit_ and the button that the lines below fill and connect.
    AddFolderRow(2023, 2025);
    layout->addStretch();
    edit_->setText(QString::fromStdString(context.app.Options().installDir));
    connect(static_cast<QPushButton*>(Control(2025)), &QPushButton::clicked, this,
            [this] { BrowseAndAppend(27, [](const QString&) { return QStringLiteral("%1/").arg(QLatin1String(kProductFamily)); }); });
}

bool CInstallLocationTab::ValidateTab() {
    QString q;
    if (!QualifyTypedFolder(1010, 1011, q)) return false;
    // The drive is looked up for the qualified path, not for the raw text, and a refusal has its
    // own message under the same title.
    if (!IsFixedDriveFolder(q)) {
        ShowBalloon(2023, Text(1010), Text(1009));
        return false;
    }
    return true;
}

}  // namespace setup::wizard
