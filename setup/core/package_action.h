// What a run does with a product package: the packages, the plan, the
// server steps and the wizard's pages all speak of it.
#pragma once

#include <optional>

namespace setup {

enum PackageAction : int {
    kPackageNone = 0,
    kPackageInstall = 1,
    kPackageUpgrade = 2,
    kPackageConfigure = 3,
    kPackageRepair = 4,
    kPackageUninstall = 5,
};

// The action a stored number names (0 to 5); none for any other number.
// Every reader of a stored action converts here.
constexpr std::optional<PackageAction> PackageActionFromNumber(long long number) {
    if (number < kPackageNone || number > kPackageUninstall) return std::nullopt;
    return static_cast<PackageAction>(number);
}

// The actions of a repair, as the maintenance page's Repair button sets
// them: every installed product whose package file can be had.  With the
// family's package on the medium the product is repaired, and the option
// too when it is installed and its package is on the medium; without it,
// the product is repaired unless only the option's package is there, and
// an installed option is repaired.
struct RepairActions {
    PackageAction primary = kPackageNone, option = kPackageNone;
};
constexpr RepairActions ChooseRepairActions(bool primarySourcePresent, bool optionSourcePresent, bool optionInstalled) {
    if (primarySourcePresent)
        return {kPackageRepair, optionSourcePresent && optionInstalled ? kPackageRepair : kPackageNone};
    return {optionSourcePresent ? kPackageNone : kPackageRepair, optionInstalled ? kPackageRepair : kPackageNone};
}

}  // namespace setup
