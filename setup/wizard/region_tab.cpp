/*
 * Maps between the REGION value and the position of its radio button, and builds the tab on that
 * mapping. The two orders differ, so the option has to pass through RegionIndexOf() on the way in
 * and RegionOfIndex() on the way out.
 */
#include "region_tab.h"

#include <QRadioButton>
#include <QVBoxLayout>

#include "setup_app.h"
#include "setup_texts.h"

namespace setup::wizard {

namespace {
// The radio buttons in index order.
constexpr int kRadioIds[] = {2031, 2032, 2033, 2034};
// REGION by index: Europe 0, Asia 2, North America 1, South America 3.
constexpr int kRegionByIndex[] = {0, 2, 1, 3};
}  // namespace

int RegionIndexOf(int region) {
    // Index 0 is left out of the search because it is also the fallback: REGION 2 gives index 1,
    // while 0 and 7 both give index 0.
    for (int index = 1; index < 4; ++index)
        if (kRegionByIndex[index] == region) return index;
    return 0;
}

// checkedId() is -1 when no button is checked, which the range test turns into 0.
int RegionOfIndex(int index) { return index >= 0 && index < 4 ? kRegionByIndex[index] : 0; }

CRegionTab::CRegionTab(WizardContext& context, QWidget* parent) : CTabBase(kDialogId, parent) {
    QVBoxLayout* layout = AddTabLayout();
    layout->addWidget(AddTabHeading(DialogText(kDialogId, 2035)));
    layout->addWidget(AddTabStatic(0, DialogText(kDialogId, 2036)));
    radios_ = new QButtonGroup(this);
    for (int index = 0; index < 4; ++index) {
        auto* radio = new QRadioButton(DialogText(kDialogId, kRadioIds[index]), this);
        Register(kRadioIds[index], radio);
        radios_->addButton(radio, index);
        layout->addWidget(radio);
    }
    layout->addStretch();
    radios_->button(RegionIndexOf(context.app.Options().region))->setChecked(true);
}

int CRegionTab::GetRegion() const { return RegionOfIndex(radios_->checkedId()); }

}  // namespace setup::wizard
