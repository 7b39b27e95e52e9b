// The process data location tab: the process data folder (PROGRAMDATADIR),
// with a warning when it already holds files and, in network server mode,
// the question before an existing share of another folder is replaced.
#pragma once

#include "install_location_tab.h"

namespace setup::wizard {

class CProcessDataLocationTab : public CFolderTab {
    Q_OBJECT
public:
    static constexpr int kDialogId = 115;
    explicit CProcessDataLocationTab(WizardContext& context, QWidget* parent = nullptr);
    bool ValidateTab() override;
    // Whether the warning "not empty" is shown.
    bool IsWarningShown() const;

private:
    void UpdateWarning();
    bool shareConfirmed_ = false;
    bool warning_ = false;
};

}  // namespace setup::wizard
