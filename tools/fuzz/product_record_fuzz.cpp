// The installed-product record's reader on any bytes; a record it reads is
// written again and must read back to the same product.
#include "product_store.h"
#include "setup_fuzz.h"
#include "text_file.h"

namespace sys = platform::sys;
using setup::installer::InstalledProduct;

namespace {

// Compares field by field, so a field left out here could be lost in the round trip without a
// finding.
bool Same(const InstalledProduct& a, const InstalledProduct& b) {
    return a.productCode == b.productCode && a.upgradeCode == b.upgradeCode && a.productName == b.productName &&
           a.versionString == b.versionString && a.packageCode == b.packageCode && a.language == b.language &&
           a.features == b.features && a.properties == b.properties;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InstalledProduct seed;
    seed.productCode = "{10000000-0000-0000-0000-000000000001}";
    seed.upgradeCode = "{11111111-2222-3333-4444-555555555555}";
    seed.productName = "Taldrin 2026";
    seed.versionString = "26.1.0389.7";
    seed.language = 1031;
    // The quote in a feature name and the tab in a property value let mutation start from a record
    // whose text must carry such characters.
    seed.features = {"Program", "Server \"x\""};
    seed.properties = {{"INSTALLDIR", "/opt/Kelvaran/Taldrin 2026/"}, {"SERVERURL", "a\tb"}};
    fuzz::WriteSeed("record.product", setup::installer::ProductRecordText(seed));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> lines;
    sys::FileError error;
    // Bytes that cannot be read as lines, like lines the parser refuses below, are a normal
    // outcome and end the run without a finding.
    if (sys::ReadTextLines(fuzz::WriteSetupFile("record.product", data, size), lines, error) != sys::ReadStatus::Ok)
        return 0;
    InstalledProduct product;
    if (!setup::installer::ParseProductRecord(lines, product)) return 0;
    InstalledProduct again;
    // The written text is split in memory, so this second parse needs no file. It must come before
    // the comparison because it fills `again`, and a refusal aborts here.
    fuzz::RoundTrip(setup::installer::ParseProductRecord(fuzz::Lines(setup::installer::ProductRecordText(product)), again),
                    "a written record is refused");
    fuzz::RoundTrip(Same(again, product), "the record reads back otherwise");
    return 0;
}
