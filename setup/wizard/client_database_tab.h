// The client database tab (network client mode): the database instance
// that holds the product database and how the product signs in to it
// (SERVERNAME; a trailing ";" marks password authentication).
#pragma once

#include <QButtonGroup>
#include <QComboBox>

#include "server_finder.h"
#include "setup/wizard/tabs.h"
#include "wizard.h"

namespace setup::wizard {

class CClientDatabaseTab : public CTabBase {
    Q_OBJECT
public:
    static constexpr int kDialogId = 118;
    CClientDatabaseTab(WizardContext& context, server::CSQLServerFinder& finder, QWidget* parent = nullptr);
    // Stops the tab's network search, so no report reaches it.
    ~CClientDatabaseTab() override;
    bool ValidateTab() override;
    QString GetServerName() const;

private:
    void OnInstanceSelected();

    server::CSQLServerFinder& finder_;
    QComboBox* combo_;
    QButtonGroup* authentication_;
    QString instanceName_;
};

}  // namespace setup::wizard
