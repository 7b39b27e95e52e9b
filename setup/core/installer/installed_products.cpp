#include "installed_products.h"

#include "installer.h"
#include "product_store.h"
#include "setup_root.h"

namespace setup::installer {
namespace sys = platform::sys;

// Product queries only read: an unfinished installation is settled by the
// setup that holds the setup lock, never by a query that may run beside it.
bool EnumRelatedProducts(std::string_view upgradeCode, int index, std::string& productCode) {
    const std::string code = NormalizeGuid(upgradeCode);
    if (code.empty() || index < 0) return false;
    int at = 0;
    for (const InstalledProduct& p : InstalledProducts())
        if (NormalizeGuid(p.upgradeCode) == code && at++ == index) {
            productCode = p.productCode;
            return true;
        }
    return false;
}

bool GetProductInfo(std::string_view productCode, std::string_view property, std::string& value) {
    InstalledProduct p;
    if (!ReadInstalledProduct(productCode, p)) return false;
    if (property == "ProductName") value = p.productName;
    else if (property == "VersionString") value = p.versionString;
    else if (property == "PackageCode") value = p.packageCode;
    else if (property == "UpgradeCode") value = p.upgradeCode;
    else if (property == "Language") value = std::to_string(p.language);
    else if (property == "LocalPackage") value = sys::RootedPath(CachedPackagePath(p.productCode));
    else if (const auto it = p.properties.find(std::string(property)); it != p.properties.end()) value = it->second;
    else return false;
    return true;
}

}  // namespace setup::installer
