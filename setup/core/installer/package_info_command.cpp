/*
 * Checks the argument count, opens the package and prints its identity from single lookups,
 * without loading the tables.
 */
#include "package_info_command.h"

#include "package_file.h"

namespace setup::installer {

int RunPackageInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "usage: setupctl pkg-info PACKAGE\n";
        return 2;
    }
    PackageFile package;
    std::string error;
    if (!package.Open(args[0], error)) {
        err << "setupctl pkg-info: " << error << "\n";
        return 1;
    }
    for (const char* name : {"ProductName", "ProductVersion", "ProductCode", "UpgradeCode"}) {
        // Declared inside the loop so that a missing property prints an empty value instead of
        // repeating the previous one; the exit status stays 0.
        std::string value;
        package.GetProperty(name, value);
        out << name << ": " << value << "\n";
    }
    std::string code;
    package.GetSummary(9, code);
    out << "PackageCode: " << code << "\n";
    return 0;
}

}  // namespace setup::installer
