// Setup's language table reader on any bytes (the tables have no writer).
#include "setup_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setup::wizard::ParseLanguageTable(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
