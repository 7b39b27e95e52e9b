#include "fixed_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace host {

namespace {

constexpr uint64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
constexpr int kFastPrecision = 6;
// Below this, the rounded value times 10^6 fits in 64 bits.
constexpr double kFastLimit = 1e12;

}  // namespace

char* WriteFixed(double v, int precision, char* out) {
    const double size = std::fabs(v);
    if (precision < 0 || precision > kFastPrecision || !(size < kFastLimit))
        return std::to_chars(out, out + kFixedTextRoom, v, std::chars_format::fixed, precision).ptr;
    // v = m 2^-shift with an integer significand m, so v 10^p is the
    // integer m 10^p shifted right, which 128 bits hold exactly.
    uint64_t q = 0;
    if (size > 0) {
        int exponent = 0;
        const double fraction = std::frexp(size, &exponent);  // in [0.5, 1)
        const auto m = uint64_t(std::ldexp(fraction, 53));
        const int shift = 53 - exponent;  // at least 13 below the limit
        const unsigned __int128 scaled = (unsigned __int128)m * kPowers[precision];
        if (shift < 128) {
            q = uint64_t(scaled >> shift);
            const unsigned __int128 rest = scaled & ((((unsigned __int128)1) << shift) - 1);
            const unsigned __int128 half = ((unsigned __int128)1) << (shift - 1);
            if (rest > half || (rest == half && (q & 1))) ++q;
        }
        // A shift of 128 or more leaves less than a half: the value is 0.
    }
    char* p = out;
    if (std::signbit(v)) *p++ = '-';
    const uint64_t whole = q / kPowers[precision], digits = q % kPowers[precision];
    p = std::to_chars(p, p + 24, whole).ptr;
    if (precision > 0) {
        *p++ = '.';
        uint64_t rest = digits;
        for (int i = precision - 1; i >= 0; --i) {
            p[i] = char('0' + rest % 10);
            rest /= 10;
        }
        p += precision;
    }
    return p;
}

}  // namespace host
