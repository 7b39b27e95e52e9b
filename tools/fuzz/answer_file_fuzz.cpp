// Setup's answer-file reader on any bytes; a file it reads is written again
// by its own writer and must read back to the same text.
#include "profile.h"
#include "setup_fuzz.h"

namespace sys = platform::sys;

namespace {

// The text without the carriage returns at line ends: a line is kept as it
// was read, and reading takes one CR before the line feed as the line end,
// so the CRs a line ends with are no part of any key or value.
std::string WithoutLineEndCRs(const std::string& text) {
    std::string out;
    for (const std::string& line : fuzz::Lines(text)) {
        std::size_t end = line.size();
        while (end > 0 && line[end - 1] == '\r') --end;
        out.append(line, 0, end);
        out += '\n';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sys::Profile seed;
    std::string error;
    seed.Set("OPTIONS", "LANGUAGE", "1031", error);
    seed.Set("OPTIONS", "INSTALLMODE", "3", error);
    seed.Set("OPTIONS", "INSTALLDIR", " /opt/Kelvaran/Taldrin 2026/ ", error);
    seed.Set("OPTIONS", "SQLEXPRESS", "0", error);
    seed.Set("OPTIONS", "SERVERNAME", "db\\main;", error);
    fuzz::WriteSeed("config.ini", "; answers\n" + seed.Text());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sys::Profile profile;
    sys::FileError error;
    if (profile.Load(fuzz::WriteSetupFile("config.ini", data, size), error) != sys::ReadStatus::Ok) return 0;
    // The text Save writes (without its flush to the disk, which would
    // make each run slow).
    const std::string text = profile.Text();
    sys::Profile again;
    fuzz::RoundTrip(again.Load(fuzz::WriteSetupFile("saved.ini", text), error) == sys::ReadStatus::Ok,
                    "a written answer file is refused");
    fuzz::RoundTrip(WithoutLineEndCRs(again.Text()) == WithoutLineEndCRs(text), "the answer file reads back otherwise");
    return 0;
}
