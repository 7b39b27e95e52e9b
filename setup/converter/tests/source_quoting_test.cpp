/*
 * Checks the quoting of names and connection values, and the test that decides which declared
 * types may be copied into a statement.
 */
#include <gtest/gtest.h>

#include "setup/converter/source_quoting.h"

namespace setup::converter {
namespace {

TEST(SourceQuoting, NamesAndConnectionValuesAreQuotedWhole) {
    EXPECT_EQ(QuoteIdentifier("Process Data"), "\"Process Data\"");
    EXPECT_EQ(QuoteIdentifier("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(BracketIdentifier("a]b"), "[a]]b]");
    // A value is put in braces only when it needs them, and a closing brace inside is doubled:
    // "/srv/a}b" becomes "{/srv/a}}b}".
    struct Case {
        const char* value;
        const char* text;
    } cases[] = {
        {"/srv/old/Straight.mdb", "/srv/old/Straight.mdb"},
        {"/srv/a;Driver=evil", "{/srv/a;Driver=evil}"},
        {"/srv/a}b", "{/srv/a}}b}"},
        {" lead", "{ lead}"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OdbcAttributeValue(c.value), c.text) << c.value;
    }
}

TEST(SourceQuoting, OnlyPlainDeclaredTypesAreWrittenIntoStatements) {
    for (const char* type : {"TEXT", "INTEGER", "REAL", "BLOB", "VARCHAR(50)", "DECIMAL(10, 2)", "UNSIGNED BIG INT"}) {
        EXPECT_TRUE(IsPlainDeclaredType(type)) << type;
    }
    // Each text could end the column definition early, or lacks the type name, or has more than
    // two numbers.
    for (const char* type : {"", "TEXT)", "TEXT, x INTEGER", "INT; DROP TABLE t", "\"x\"", "(5)", "TEXT(1,2,3)"}) {
        EXPECT_FALSE(IsPlainDeclaredType(type)) << type;
    }
}

}  // namespace
}  // namespace setup::converter
