// "setupctl pkg-info PACKAGE": what a package says about its product, one
// "Name: value" line each for ProductName, ProductVersion, ProductCode,
// UpgradeCode and PackageCode.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace setup::installer {

// args are the words after "pkg-info"; the process exit status (0 done, 1
// the package cannot be read, 2 a usage error).
int RunPackageInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace setup::installer
