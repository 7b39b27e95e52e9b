#include <gtest/gtest.h>

#include "doubled_quotes.h"

namespace setup::installer {
namespace {

TEST(DoubledQuotes, ReadsUpToTheClosingQuote) {
    const struct {
        const char* text;
        std::size_t pos;
        bool read;
        const char* value;  // when read
        std::size_t end;    // pos after a read
    } cases[] = {
        {R"("")", 0, true, "", 2},
        {R"("""")", 0, true, R"(")", 4},
        {R"("""a""")", 0, true, R"("a")", 7},
        {R"("a b"c)", 0, true, "a b", 5},  // what follows is the caller's
        {R"(x="v" y)", 2, true, "v", 5},
        {R"(")", 0, false, "", 0},      // a lone quote
        {R"("abc)", 0, false, "", 0},   // unterminated
        {R"("a"")", 0, false, "", 0},   // the last quote is doubled, not closing
        {R"(abc)", 0, false, "", 0},    // no quote where the text should start
        {R"("a")", 3, false, "", 0},    // past the end
    };
    for (const auto& c : cases) {
        std::size_t pos = c.pos;
        std::string out = "unchanged";
        EXPECT_EQ(ReadDoubledQuoted(c.text, pos, out), c.read) << c.text;
        EXPECT_EQ(out, c.read ? c.value : "unchanged") << c.text;
        EXPECT_EQ(pos, c.read ? c.end : c.pos) << c.text;
    }
}

TEST(DoubledQuotes, WhatIsWrittenIsReadBackWhole) {
    for (const char* value : {"", "\"", "\"\"", "plain", " blanks at the ends ", "\"at both ends\"", "a\"\"b\"",
                              "x\" REMOVE=ALL Y=\""}) {
        const std::string quoted = QuoteDoubled(value);
        std::size_t pos = 0;
        std::string out;
        ASSERT_TRUE(ReadDoubledQuoted(quoted, pos, out)) << quoted;
        EXPECT_EQ(out, value);
        EXPECT_EQ(pos, quoted.size()) << quoted;
    }
    EXPECT_EQ(QuoteDoubled("a\"b"), "\"a\"\"b\"");
}

}  // namespace
}  // namespace setup::installer
