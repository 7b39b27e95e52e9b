#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "fixed_text.h"

namespace host {
namespace {

std::string Fast(double v, int precision) {
    char text[kFixedTextRoom];
    return std::string(text, WriteFixed(v, precision, text));
}

std::string Reference(double v, int precision) {
    char text[kFixedTextRoom];
    return std::string(text, std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, precision).ptr);
}

// Ties of the exact binary value round to even; signs stay on values that
// round to zero; the limits of the fast path and what lies beyond it.
TEST(WriteFixed, GivesPrintfsTextAtTiesSignsAndLimits) {
    struct Case {
        double v;
        int precision;
        const char* text;
    };
    const Case cases[] = {
        {0.0078125, 6, "0.007812"},     // 1/128: a tie, to the even 2
        {0.0234375, 6, "0.023438"},     // 3/128: a tie, to the even 8
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {-0.0, 6, "-0.000000"},
        {-1e-9, 6, "-0.000000"},
        {0.0, 3, "0.000"},
        {999999.9999995, 6, "999999.999999"},  // just below the tie in binary
        {1234.5678, 6, "1234.567800"},
        {-98765.4321, 3, "-98765.432"},
        {1e12, 6, "1000000000000.000000"},  // past the fast path
        {std::numeric_limits<double>::infinity(), 6, "inf"},
        {-std::numeric_limits<double>::quiet_NaN(), 6, "-nan"},
        {12.25, 8, "12.25000000"},
        {9.9999996, 6, "10.000000"},  // rounds up into one more whole digit
        {9.9999994, 6, "9.999999"},
        {-99.5, 0, "-100"},
        {99.96, 1, "100.0"},
        {999999.9999996, 6, "1000000.000000"},
        {9999999.99999996, 6, "10000000.000000"},
        {0.9999995, 6, "1.000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fast(c.v, c.precision), c.text) << c.v;
        EXPECT_EQ(Fast(c.v, c.precision), Reference(c.v, c.precision)) << c.v;
        EXPECT_EQ(FixedLength(c.v, c.precision), std::string(c.text).size()) << c.v;
    }
}

// Across magnitudes, exact binary fractions (which hold every tie) and the
// smallest numbers, at each precision of the fast path; the length counted
// without writing is that of the text.
TEST(WriteFixed, GivesToCharsTextForEveryKindOfNumber) {
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> exponent(-14, 13), unit(0, 1);
    std::uniform_int_distribution<int> precision(0, 6), bits(1, 30);
    std::uniform_int_distribution<int64_t> numerator(-(int64_t(1) << 40), int64_t(1) << 40);
    for (int i = 0; i < 300000; ++i) {
        const int p = precision(random);
        double v;
        switch (i % 5) {
            case 0: v = (unit(random) < 0.5 ? -1 : 1) * std::pow(10.0, exponent(random)); break;
            case 1: v = std::ldexp(double(numerator(random)), -bits(random)); break;
            case 2: v = std::nextafter(std::round(unit(random) * 1e6) / 1e6 + 5e-7, unit(random) < .5 ? 0.0 : 1.0); break;
            case 3:  // just below a power of ten, within a unit of the last decimal
                v = std::pow(10.0, int(unit(random) * 12)) - unit(random) * std::pow(10.0, -p);
                break;
            default: v = std::ldexp(unit(random), -int(unit(random) * 1070)); break;
        }
        const std::string text = Reference(v, p);
        ASSERT_EQ(Fast(v, p), text) << v << " " << p;
        ASSERT_EQ(FixedLength(v, p), text.size()) << v << " " << p;
    }
}

}  // namespace
}  // namespace host
