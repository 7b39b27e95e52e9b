// The translation file reader on any bytes: read into a figure's input (the
// description file $PLENIX_FUZZ_DESCRIPTION, read once, copied for each
// input) and looked up.
#include <cstdlib>

#include "calc_state.h"
#include "description_file.h"
#include "fuzz_input.h"
#include "translation.h"

namespace {

std::u16string gDescription;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* description = std::getenv("PLENIX_FUZZ_DESCRIPTION"))
        gDescription = platform::FromUtf8(description);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietPrompts();
    const std::u16string path = fuzz::WriteInput(data, size, ".resx");
    fw::CalcInput input{};
    if (!gDescription.empty()) {
        host::CFileCaseInformation file(input);
        if (file.OpenDescriptionFile(gDescription) == 1) file.ReadDescriptionFile();
    }
    host::ReadTranslationFile(path, &input);
    host::TranslationDocument document;
    if (document.Load(path)) document.LookupTranslation(u"Length");
    host::FreeCalcInput(input);
    return 0;
}
