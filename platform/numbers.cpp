/*
 * Formats and scans through the C library while the calling thread is switched to the "C" locale.
 * The variadic functions only set up the argument list; VFormat and VScan do the work, and the
 * UTF-16 forms convert the text after formatting or before scanning.
 */
#include "numbers.h"

#include <locale.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "text.h"

namespace platform {
namespace {

// Switches the calling thread to the "C" locale for its lifetime.
class CLocaleScope {
public:
    // uselocale affects the calling thread alone and returns the locale it had, which the
    // destructor puts back. Other threads keep theirs.
    CLocaleScope() : previous_(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t CLocale() {
        // Created once on first use and kept for the life of the process, so no scope can outlast
        // it.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        return c;
    }
    locale_t previous_;
};

std::string VFormat(const char* format, va_list args) {
    CLocaleScope scope;
    char small[128];
    va_list copy;
    // A va_list can be walked only once. The first pass uses the copy, which leaves args intact
    // for the second.
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return {};
    // n does not count the NUL: 127 characters still fit into the 128 bytes, while 128 need the
    // second pass with a buffer of 129.
    if (std::size_t(n) < sizeof small) return std::string(small, std::size_t(n));
    std::vector<char> big(std::size_t(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    return std::string(big.data(), std::size_t(n));
}

int VScan(const std::string& text, const char* format, va_list args) {
    CLocaleScope scope;
    return std::vsscanf(text.c_str(), format, args);
}

}  // namespace

std::string FormatC(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = VFormat(format, args);
    va_end(args);
    return s;
}

std::u16string FormatC16(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = VFormat(format, args);
    va_end(args);
    return Widen(s);
}

int ScanC(std::string_view text, const char* format, ...) {
    // The text is copied so that it is NUL-terminated for sscanf; an
    // embedded NUL ends it, as it would a C string.
    va_list args;
    va_start(args, format);
    const int n = VScan(std::string(text), format, args);
    va_end(args);
    return n;
}

int ScanC16(std::u16string_view text, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = VScan(Narrow(text), format, args);
    va_end(args);
    return n;
}

}  // namespace platform
