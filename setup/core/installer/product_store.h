// The record of the installed products: one file per product in the
// installer folder, "<ProductCode>.product", beside its cached package
// "<ProductCode>.pkg".  The record keeps what maintenance and removal need:
// the codes, name and version, the language, the installed features and the
// properties the product was installed with.
//
// Record form (values quoted as in setup's other stores):
//   [Product]
//   ProductCode="{...}"
//   ...
//   [Features]
//   "Program"
//   [Properties]
//   INSTALLDIR="/opt/Kelvaran/Taldrin 2026/"
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace setup::installer {

struct InstalledProduct {
    std::string productCode, upgradeCode, productName, versionString, packageCode;
    int language = 0;
    std::set<std::string> features;
    std::map<std::string, std::string> properties;
};

// A GUID text "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case; empty
// when the text is not one.
std::string NormalizeGuid(std::string_view text);

// Machine paths of a product's record and cached package.
std::string ProductRecordPath(std::string_view productCode);
std::string CachedPackagePath(std::string_view productCode);

std::string ProductRecordText(const InstalledProduct& product);
bool ParseProductRecord(const std::vector<std::string>& lines, InstalledProduct& product);

// Reads the record of a product; false when it is not installed or its
// record cannot be read.
bool ReadInstalledProduct(std::string_view productCode, InstalledProduct& product);
// Every installed product whose record can be read, by product code.
std::vector<InstalledProduct> InstalledProducts();

}  // namespace setup::installer
