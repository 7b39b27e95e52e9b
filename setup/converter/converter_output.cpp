/*
 * Passes each line to the sink for its kind and drops it when none is set, because calling an
 * empty std::function throws.
 */
#include "converter_output.h"

#include <cstdio>

namespace setup::converter {

void ConverterOutput::Step(std::string_view text) const {
    if (progress) {
        progress(text);
    }
}

void ConverterOutput::Debug(std::string_view text) const {
    if (debug) {
        debug(text);
    }
}

ConverterOutput StandardOutput() {
    ConverterOutput out;
    out.progress = [](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    return out;
}

}  // namespace setup::converter
