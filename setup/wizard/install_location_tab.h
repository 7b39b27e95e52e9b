// The install location tab: the program folder (INSTALLDIR), typed or
// browsed, which must be an absolute folder on a fixed local drive.
#pragma once

#include <QLineEdit>

#include "setup/wizard/tabs.h"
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
    // one trailing "/", then the name `nameFor` gives for it (none when
    // empty), which is selected in the edit.  false on cancel.
    bool BrowseAndAppend(int titleId, const std::function<QString(const QString& folder)>& nameFor);
    // The absolute form of the folder typed; when it has none, or not the
    // folder's own root, the balloon `titleId` / `textId` and false.
    bool QualifyTypedFolder(int titleId, int textId, QString& qualified);
    // The drive check on the absolute form of a folder.
    bool IsFixedDriveFolder(const QString& qualified) const;
    bool SameRootFolders(const QString& a, const QString& b) const;

    WizardContext& context_;
    QLineEdit* edit_ = nullptr;
    int editId_ = 0;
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
