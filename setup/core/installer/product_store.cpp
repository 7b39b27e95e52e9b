/*
 * Converts installed products to and from their record text and finds the records on disk. The
 * product code ties it together: it is normalized, gives the file name, and must match the code
 * inside the record. ProductRecordText and ParseProductRecord are inverses that share the kFields
 * table. InstalledProducts lists the folder and passes each code through ReadInstalledProduct, so
 * both ways of reading apply the same checks.
 */
#include "product_store.h"

#include <algorithm>
#include <filesystem>

#include "installer.h"
#include "setup_root.h"
#include "text_file.h"

namespace setup::installer {
namespace sys = platform::sys;
namespace {

constexpr std::string_view kRecordSuffix = ".product";

// The fields of the [Product] section.
struct ProductField {
    const char* name;
    std::string InstalledProduct::*member;
};
// Writer and parser both walk this table, so a text field added here is saved and read back
// without further changes. Language is an integer and is handled apart from it.
constexpr ProductField kFields[] = {
    {"ProductCode", &InstalledProduct::productCode},   {"UpgradeCode", &InstalledProduct::upgradeCode},
    {"ProductName", &InstalledProduct::productName},   {"VersionString", &InstalledProduct::versionString},
    {"PackageCode", &InstalledProduct::packageCode},
};

}  // namespace

std::string NormalizeGuid(std::string_view text) {
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return {};
    std::string guid(text);
    // Positions 0 and 37 are the braces, already checked. The dashes fall at 9, 14, 19 and 24,
    // after groups of 8, 4, 4 and 4 digits; the last 12 digits fill 25 to 36.
    for (std::size_t i = 1; i < 37; ++i) {
        char& c = guid[i];
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash) {
            if (c != '-') return {};
            continue;
        }
        if (c >= 'a' && c <= 'f') c = char(c - 'a' + 'A');
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return {};
    }
    return guid;
}

// The code goes into the file name as given, so callers should pass the normalized form; otherwise
// the same product could get two names.
std::string ProductRecordPath(std::string_view productCode) {
    return std::string(kInstallerFolder) + std::string(productCode) + std::string(kRecordSuffix);
}

std::string CachedPackagePath(std::string_view productCode) {
    return std::string(kInstallerFolder) + std::string(productCode) + ".pkg";
}

std::string ProductRecordText(const InstalledProduct& p) {
    std::string text = "[Product]\n";
    for (const ProductField& f : kFields) text += std::string(f.name) + "=" + sys::QuoteText(p.*f.member) + "\n";
    text += "Language=" + std::to_string(p.language) + "\n[Features]\n";
    for (const std::string& feature : p.features) text += sys::QuoteText(feature) + "\n";
    text += "[Properties]\n";
    for (const auto& [name, value] : p.properties) text += name + "=" + sys::QuoteText(value) + "\n";
    return text;
}

bool ParseProductRecord(const std::vector<std::string>& lines, InstalledProduct& p) {
    // Parsed into a local first, so a malformed record leaves the caller's product untouched.
    InstalledProduct read;
    std::string section;
    for (const std::string& raw : lines) {
        const std::string_view line = sys::Trim(raw);
        if (line.empty()) continue;
        // Feature lines begin with a quote, so a feature named "[x]" is not mistaken for a section
        // heading.
        if (line.front() == '[') {
            section = std::string(line);
            continue;
        }
        std::size_t pos = 0;
        std::string value;
        if (section == "[Features]") {
            if (!sys::UnquoteText(line, pos, value)) return false;
            read.features.insert(value);
            continue;
        }
        // Only the first "=" separates, so a value may contain more of them.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return false;
        const std::string name(line.substr(0, equals));
        const std::string_view rest = line.substr(equals + 1);
        // Must come before the unquoting below, because the language is written as a bare number.
        if (section == "[Product]" && name == "Language") {
            read.language = std::atoi(std::string(rest).c_str());
            continue;
        }
        if (!sys::UnquoteText(rest, pos, value)) return false;
        if (section == "[Properties]") {
            read.properties[name] = value;
        } else if (section == "[Product]") {
            // An unknown name in this section is skipped, provided its value is properly quoted.
            for (const ProductField& f : kFields)
                if (name == f.name) read.*f.member = value;
        } else {
            // Reached by settings before the first heading or under an unknown one.
            return false;
        }
    }
    if (NormalizeGuid(read.productCode).empty()) return false;
    p = std::move(read);
    return true;
}

bool ReadInstalledProduct(std::string_view productCode, InstalledProduct& product) {
    const std::string code = NormalizeGuid(productCode);
    if (code.empty()) return false;
    std::vector<std::string> lines;
    sys::FileError error;
    if (sys::ReadTextLines(sys::RootedPath(ProductRecordPath(code)), lines, error) != sys::ReadStatus::Ok) return false;
    // The comparison rejects a record stored under another product's name. In that case product
    // has already been overwritten, so its contents count only when the result is true.
    return ParseProductRecord(lines, product) && product.productCode == code;
}

std::vector<InstalledProduct> InstalledProducts() {
    std::vector<std::string> codes;
    std::error_code ec;
    // With an error code given, a missing folder yields an empty iteration instead of an
    // exception, and so an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(sys::RootedPath(kInstallerFolder), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > kRecordSuffix.size() && name.ends_with(kRecordSuffix))
            codes.push_back(name.substr(0, name.size() - kRecordSuffix.size()));
    }
    // Directory iteration has no defined order, so sorting makes the result repeatable.
    std::sort(codes.begin(), codes.end());
    std::vector<InstalledProduct> products;
    for (const std::string& code : codes) {
        InstalledProduct p;
        if (ReadInstalledProduct(code, p)) products.push_back(std::move(p));
    }
    return products;
}

}  // namespace setup::installer
