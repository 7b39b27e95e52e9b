// The install location tab: the program folder (INSTALLDIR), typed or
// browsed, which must be an absolute folder on a fixed local drive.
#pragma once

#include <QLineEdit>

#include "tabs.h"
#include "wizard.h"

namespace setup::wizard {

// What the folder tabs share: the edit of the folder, its "..." button
// and the browse that appends the product's own folder name.
class CFolderTab : public CTabBase {
    Q_OBJECT
public:
    QString GetFolder() const { return edit_->text(); }
    // Stands for the folder chooser in tests.
    std::function<QString(const QString& title, const QString& start)> chooser;

protected:
    CFolderTab(int dialogId, WizardContext& context, QWidget* parent);
    // Adds the edit and its button; the heading and texts come first.
    void AddFolderRow(int editId, int buttonId);
    // Browses with the chooser's title `titleId`.  On OK the folder gets
    // one trailing "/"; when `appendName` is not empty it is appended and
    // selected in the edit.  false on cancel.
    bool BrowseAndAppend(int titleId, const QString& appendName);
    // The drive and root checks on the absolute form of a folder.
    bool IsFixedDriveFolder(const QString& qualified) const;
    bool SameRootFolders(const QString& a, const QString& b) const;

    WizardContext& context_;
    QLineEdit* edit_ = nullptr;
};

// The file-system path of a machine path; a "//" network path stays as it
// is.
std::string FileSystemPath(const QString& machinePath);

class CInstallLocationTab : public CFolderTab {
    Q_OBJECT
public:
    static constexpr int kDialogId = 113;
    explicit CInstallLocationTab(WizardContext& context, QWidget* parent = nullptr);
    bool ValidateTab() override;
};

}  // namespace setup::wizard
