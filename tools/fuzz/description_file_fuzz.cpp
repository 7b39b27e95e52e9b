// The figure description file reader on any bytes: opened and read whole
// into a calculation input, which is then freed.
#include "description_file.h"
#include "calc_state.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietPrompts();
    fw::CalcInput input{};
    {
        host::CFileCaseInformation file(input);
        if (file.OpenDescriptionFile(fuzz::WriteInput(data, size, ".txt")) == 1) file.ReadDescriptionFile();
    }
    host::FreeCalcInput(input);
    return 0;
}
