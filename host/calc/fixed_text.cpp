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

// v (finite, |v| below kFastLimit) times 10^precision, rounded to the
// nearest integer, ties to even: v = m 2^-shift with an integer significand
// m, so v 10^p is the integer m 10^p shifted right, which 128 bits hold
// exactly.
uint64_t Scaled(double size, int precision) {
    if (!(size > 0)) return 0;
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
    // A shift of 128 or more leaves less than a half: the value is 0.
    if (shift >= 128) return 0;
    const unsigned __int128 scaled = (unsigned __int128)m * kPowers[precision];
    uint64_t q = uint64_t(scaled >> shift);
    const unsigned __int128 rest = scaled & ((((unsigned __int128)1) << shift) - 1);
    const unsigned __int128 half = ((unsigned __int128)1) << (shift - 1);
    if (rest > half || (rest == half && (q & 1))) ++q;
    return q;
}

bool Fast(double v, int precision) {
    return precision >= 0 && precision <= kFastPrecision && std::fabs(v) < kFastLimit;
}

// The digits of a whole number.
size_t Digits(uint64_t n) {
    size_t d = 1;
    for (; n >= 10000; n /= 10000) d += 4;
    for (; n >= 10; n /= 10) ++d;
    return d;
}

constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The fast path at a precision known to the compiler, whose divisions by
// 10^P become multiplications.
template <int P>
char* WriteFast(double v, char* out) {
    const uint64_t q = Scaled(std::fabs(v), P);
    char* p = out;
    if (std::signbit(v)) *p++ = '-';
    const uint64_t whole = q / kPowers[P];
    uint64_t rest = q % kPowers[P];
    p = std::to_chars(p, p + 24, whole).ptr;
    if constexpr (P > 0) {
        *p++ = '.';
        // The digits after the point from the last, two at a time.
        int i = P;
        for (; i >= 2; i -= 2) {
            std::memcpy(p + i - 2, kTwoDigits + 2 * (rest % 100), 2);
            rest /= 100;
        }
        if (i == 1) p[0] = char('0' + rest % 10);
        p += P;
    }
    return p;
}

constexpr double kPowersOfTen[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13};

template <int P>
size_t FastLength(double v) {
    const size_t rest = (std::signbit(v) ? 1 : 0) + (P > 0 ? size_t(P) + 1 : 0);
    const double size = std::fabs(v);
    // Rounding to P decimals carries into the whole part only from within
    // half a unit of the last decimal below the next whole number, which
    // adds a digit only below a power of ten: elsewhere the truncated whole
    // part has the digits of the rounded one.
    const size_t digits = Digits(uint64_t(size));
    if (size + 1.0 / double(kPowers[P]) < kPowersOfTen[digits]) return rest + digits;
    return rest + Digits(Scaled(size, P) / kPowers[P]);
}

}  // namespace

char* WriteFixed(double v, int precision, char* out) {
    if (!Fast(v, precision))
        return std::to_chars(out, out + kFixedTextRoom, v, std::chars_format::fixed, precision).ptr;
    switch (precision) {
    case 0: return WriteFast<0>(v, out);
    case 1: return WriteFast<1>(v, out);
    case 2: return WriteFast<2>(v, out);
    case 3: return WriteFast<3>(v, out);
    case 4: return WriteFast<4>(v, out);
    case 5: return WriteFast<5>(v, out);
    default: return WriteFast<6>(v, out);
    }
}

size_t FixedLength(double v, int precision) {
    if (!Fast(v, precision)) {
        char text[kFixedTextRoom];
        return size_t(WriteFixed(v, precision, text) - text);
    }
    switch (precision) {
    case 0: return FastLength<0>(v);
    case 1: return FastLength<1>(v);
    case 2: return FastLength<2>(v);
    case 3: return FastLength<3>(v);
    case 4: return FastLength<4>(v);
    case 5: return FastLength<5>(v);
    default: return FastLength<6>(v);
    }
}

}  // namespace host
