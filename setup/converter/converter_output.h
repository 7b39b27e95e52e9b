// Where the process-database converter writes.  The converter logs nothing
// itself: it writes progress lines (standard output by default) and
// diagnostics (dropped by default).  The setup log can plug in its own
// sinks; the migration step logs the error texts the converter raises.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace setup::converter {

using LineSink = std::function<void(std::string_view line)>;

struct ConverterOutput {
    LineSink progress;  // one call per line, without the line break
    LineSink debug;     // "PK"/"FK" lines, CREATE TABLE texts, driver messages

    // A progress line (LogConversionStep).
    void Step(std::string_view text) const;
    // A diagnostic line; nothing depends on it.
    void Debug(std::string_view text) const;
};

// Progress lines to standard output, diagnostics dropped.
ConverterOutput StandardOutput();

// The separator line written between the phases of a conversion.
inline constexpr std::string_view kHyphenLine =
    "-----------------------------------------------------------";

}  // namespace setup::converter
