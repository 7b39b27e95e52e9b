// The migration tab (single workspace and network server modes): what the
// migration step brings into the new installation - nothing, the earlier
// release found on this computer, a product database of a release from
// 2015 on on a database server, or an old process data folder.
#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <vector>

#include "server_finder.h"
#include "setup/wizard/tabs.h"
#include "wizard.h"

namespace setup::wizard {

class CInstanceCombo;

// The release number of a product database's name (ignoring case):
// "Taldrin2015" 4 ... "Taldrin2026" 15; 0 for any other name.
int ReleaseOfDatabase(const QString& name);
// "Taldrin2015" ... for 4 ... 15; empty for any other number.
QString DatabaseOfRelease(int release);
// The name a release is shown by: 1 "Taldrin 2011", 2 "Taldrin 2011
// Release 2", 3 "Taldrin 2013", 4 ... 15 "Taldrin 2015" ... "Taldrin 2026";
// empty for any other number.
QString ReleaseName(int release);
// The item to select among the listed releases: the only one, else the
// last that is not the current release (15), else the last; -1 for none.
int PreferredRelease(const std::vector<int>& releases);

// The release numbers of the product databases on a server, in the
// server's order, as the OS account with a connect time-out of 3 seconds.
// false (and "UI: Error %s" in the log) when the server cannot be asked.
bool ListReleaseDatabases(CSetupApp& app, const QString& instance, std::vector<int>& releases);

class CMigrationTab : public CTabBase {
    Q_OBJECT
public:
    static constexpr int kDialogId = 114;
    static constexpr int kConnectTimeoutSeconds = 3;
    CMigrationTab(WizardContext& context, server::CSQLServerFinder& finder, QWidget* parent = nullptr);
    // Stops the tab's network search, so no report reaches it.
    ~CMigrationTab() override;
    bool ValidateTab() override;
    int GetMigrationKind() const { return choice_->checkedId(); }
    // Kind 2: "instance@database" (the instance alone without a listed
    // database); kind 3: the folder; otherwise empty.
    QString GetMigrationSource() const;
    // Lists the databases of the instance typed or chosen (once per
    // name).  The query runs on a thread of its own; the GUI thread keeps
    // painting and running its timers meanwhile, and user input waits.
    void ListSourceDatabases();
    // Stands for the folder chooser in tests.
    std::function<QString(const QString& title, const QString& start)> chooser;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInstanceSelected();
    void OnBrowseFolder();
    void FillInstances();

    WizardContext& context_;
    server::CSQLServerFinder& finder_;
    QButtonGroup* choice_;
    CInstanceCombo* instances_;
    QComboBox* databases_;
    QLineEdit* folder_;
    QString instanceName_, lastListedInstance_;
    bool connectionOk_ = false;
    bool listing_ = false;
};

}  // namespace setup::wizard
