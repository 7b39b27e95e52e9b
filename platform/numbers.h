// Number formatting and scanning with the semantics of the C library's
// printf and scanf families in the "C" locale, whatever the process locale:
// "." is always the decimal point and no grouping is applied.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// printf-style formatting ("%d", "%x", "%.6f", "%.3f", "%lg", ...).
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same, widened to UTF-16 (the format's own text must be ASCII).
std::u16string FormatC16(const char* format, ...) __attribute__((format(printf, 1, 2)));

// sscanf-style scanning of `text` ("%d", "%x", "%lg", "%lf", ...); returns
// what sscanf returns: the number of conversions stored, or EOF when the
// text ends before the first conversion.
int ScanC(std::string_view text, const char* format, ...) __attribute__((format(scanf, 2, 3)));
// The same over a UTF-16 text; characters above 0x7F read as '?', which no
// numeric conversion accepts.
int ScanC16(std::u16string_view text, const char* format, ...)
    __attribute__((format(scanf, 2, 3)));

}  // namespace platform
