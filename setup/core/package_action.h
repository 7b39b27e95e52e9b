// What a run does with a product package: the packages, the plan, the
// server steps and the wizard's pages all speak of it.
#pragma once

namespace setup {

enum PackageAction : int {
    kPackageNone = 0,
    kPackageInstall = 1,
    kPackageUpgrade = 2,
    kPackageConfigure = 3,
    kPackageRepair = 4,
    kPackageUninstall = 5,
};

}  // namespace setup
