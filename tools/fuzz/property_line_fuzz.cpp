// The package engine's property command line on any text; the settings it
// reads, written again with quoted values, must read back the same.
#include "property_line.h"
#include "setup_fuzz.h"

using setup::installer::Properties;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::WriteSeed("line", "TRANSFORMS=:1031 INSTALLDIR=\"/opt/a \"\"b\"\"/\" ADDLOCAL=ALL REMOVE=Server");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    Properties properties;
    std::string error;
    if (!setup::installer::ParsePropertyLine(line, properties, error)) return 0;
    std::string written;
    for (const auto& [name, value] : properties)
        written += name + "=" + setup::installer::QuoteDoubled(value) + " ";
    Properties again;
    fuzz::RoundTrip(setup::installer::ParsePropertyLine(written, again, error), "a written line is refused");
    fuzz::RoundTrip(again == properties, "the line reads back otherwise");
    setup::installer::FormatProperties(line, properties);
    return 0;
}
