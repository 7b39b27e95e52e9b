// The region tab: four radio buttons for the REGION option.
#pragma once

#include <QButtonGroup>

#include "setup/wizard/tabs.h"
#include "wizard.h"

namespace setup::wizard {

// The radio index (0 Europe, 1 Asia, 2 North America, 3 South America) of
// a REGION value; any value other than 1 to 3 is Europe.
int RegionIndexOf(int region);
// The REGION value of a radio index; 0 when none is selected.
int RegionOfIndex(int index);

class CRegionTab : public CTabBase {
    Q_OBJECT
public:
    static constexpr int kDialogId = 112;
    explicit CRegionTab(WizardContext& context, QWidget* parent = nullptr);
    int GetRegion() const;

private:
    QButtonGroup* radios_;
};

}  // namespace setup::wizard
