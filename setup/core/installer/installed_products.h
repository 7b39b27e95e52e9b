// What the package engine answers about installed products.
#pragma once

#include <string>
#include <string_view>

namespace setup::installer {

// The product code of the related product number `index` of an upgrade
// code (in the order of the product codes); false past the last one.
bool EnumRelatedProducts(std::string_view upgradeCode, int index, std::string& productCode);
// "ProductName", "VersionString", "LocalPackage" (a file-system path),
// "PackageCode", "Language", "UpgradeCode", or a property the product was
// installed with ("INSTALLDIR" ...).  false for an unknown product or
// property.
bool GetProductInfo(std::string_view productCode, std::string_view property, std::string& value);

}  // namespace setup::installer
