#include "fixed_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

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
        // The significand and exponent of the IEEE double, the hidden bit
        // added for normal numbers.
        uint64_t bits = 0;
        std::memcpy(&bits, &size, sizeof bits);
        const int biased = int(bits >> 52);
        uint64_t m = bits & ((uint64_t(1) << 52) - 1);
        int shift = 1074;  // subnormal: m 2^-1074
        if (biased > 0) {
            m |= uint64_t(1) << 52;
            shift = 1075 - biased;  // at least 13 below the limit
        }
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
