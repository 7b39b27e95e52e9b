#include "numbers.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(NumbersTest, FormattingUsesThePointWhateverTheLocale) {
    EXPECT_EQ(FormatC("%.6f", 50.79999923706055), "50.799999");
    EXPECT_EQ(FormatC("%.3f|%.1f|%lg", -1.5, 90.0, 0.25), "-1.500|90.0|0.25");
    EXPECT_EQ(FormatC("%d %x %c-%d", -12, 255, 'A', 1), "-12 ff A-1");
    EXPECT_EQ(FormatC16("%.4lf", 1234567.0), u"1234567.0000");
    // Longer than any internal small buffer.
    EXPECT_EQ(FormatC("%0300d", 7).size(), 300u);
}

TEST(NumbersTest, ScanningHasCSemantics) {
    double d = 0;
    EXPECT_EQ(ScanC(" 2.5mm", "%lg", &d), 1);
    EXPECT_EQ(d, 2.5);
    // A comma ends the number; it is never a decimal separator here.
    EXPECT_EQ(ScanC("1,5", "%lf", &d), 1);
    EXPECT_EQ(d, 1.0);
    int i = 0;
    EXPECT_EQ(ScanC("-4", "%x", &i), 1);
    EXPECT_EQ(i, -4);
    EXPECT_EQ(ScanC("1a", "%x", &i), 1);
    EXPECT_EQ(i, 0x1a);
    EXPECT_EQ(ScanC("abc", "%d", &i), 0);
    EXPECT_EQ(ScanC("", "%d", &i), EOF);
    EXPECT_EQ(ScanC16(u"  -3.25e1 x", "%lg", &d), 1);
    EXPECT_EQ(d, -32.5);
    EXPECT_EQ(ScanC16(u"°5", "%d", &i), 0);
}

}  // namespace
}  // namespace platform
