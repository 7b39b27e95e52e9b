/*
 * Checks the text conversions and the fixed-size buffer helpers, mostly at their edges: undefined
 * bytes, surrogate pairs, malformed sequences, truncation and null pointers.
 */
#include "text.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TextTest, Windows1252DecodesLatin1AndTheHighControlRange) {
    // "Maß 5€ „x“" in Windows-1252, plus an undefined position (0x81).
    const std::string bytes = "Ma\xDF 5\x80 \x84x\x93\x81\xFF";
    EXPECT_EQ(FromWindows1252(bytes), u"Maß 5€ „x“\u0081ÿ");
}

TEST(TextTest, Utf8RoundTripsIncludingSurrogatePairs) {
    // The last character takes two UTF-16 units and four UTF-8 bytes, so both directions have to
    // handle the pair.
    const std::u16string text = u"Knickwinkel ° ü € \U0001F600";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(ToUtf8(u"ä°"), "\xC3\xA4\xC2\xB0");
}

TEST(TextTest, MalformedUtf8BecomesReplacementCharacters) {
    // A broken sequence gives one replacement character however many bytes it has, as with the
    // three bytes of the surrogate. Decoding goes on at the first byte outside it, so the "(" and
    // the "x" survive.
    struct Case {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"a\xC3", u"a\uFFFD"},                // truncated sequence at the end
        {"\xC3(b", u"\uFFFD(b"},              // continuation missing
        {"\xC0\xAF", u"\uFFFD"},              // overlong '/'
        {"\xED\xA0\x80x", u"\uFFFDx"},        // encoded surrogate
        {"\xFFok", u"\uFFFDok"},              // invalid lead byte
    };
    for (const Case& c : cases) EXPECT_EQ(FromUtf8(c.in), c.out) << c.in;
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(TextTest, BuffersTruncateAndTerminate) {
    // A capacity of 4 holds three characters and the terminator.
    char16_t* t = NewText(4, u"abcdef");
    EXPECT_EQ(TextView(t), u"abc");
    CopyText(t, 4, u"x");
    EXPECT_EQ(TextView(t), u"x");
    EXPECT_EQ(TextLength(t), 1u);
    FreeText(t);
    EXPECT_EQ(TextView(nullptr), u"");
    EXPECT_EQ(TextLength(nullptr), 0u);
    CopyText(nullptr, 10, u"ignored");  // no crash
}

TEST(TextTest, NarrowKeepsOnlyAscii) {
    EXPECT_EQ(Narrow(u"1,5°"), "1,5?");
    EXPECT_EQ(Widen("4097"), u"4097");
}

}  // namespace
}  // namespace platform
