// The parameter file reader on any bytes, reading into the calculation input
// of a figure (the description file $PLENIX_FUZZ_DESCRIPTION, read once).
// With $PLENIX_FUZZ_SEEDS set to a folder, the start writes that figure's
// parameter file there as a seed.
#include <cstdlib>
#include <string>

#include "calc_state.h"
#include "description_file.h"
#include "fuzz_input.h"
#include "parameter_file.h"

namespace {

fw::CalcInput gFigure{};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietPrompts();
    const char* description = std::getenv("PLENIX_FUZZ_DESCRIPTION");
    if (description) {
        host::CFileCaseInformation file(gFigure);
        if (file.OpenDescriptionFile(platform::FromUtf8(description)) == 1) file.ReadDescriptionFile();
    }
    if (const char* seeds = std::getenv("PLENIX_FUZZ_SEEDS")) {
        host::CFileGeometryTechnology out(gFigure);
        if (out.Open(std::string(seeds) + "/figure.QMinf", platform::File::Mode::Create))
            out.WriteParameterValues();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietPrompts();
    const std::u16string path = fuzz::WriteInput(data, size, ".QMinf");
    host::CFileGeometryTechnology file(gFigure);
    if (file.Open(platform::ToUtf8(path), platform::File::Mode::Read)) file.ReadParameterValues();
    return 0;
}
