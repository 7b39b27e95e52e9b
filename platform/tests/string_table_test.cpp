#include "prompts.h"
#include "string_table.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(StringsTest, LooksUpTextsByIdAndFailsForUnknownIds) {
    std::u16string text = u"kept";
    EXPECT_TRUE(LoadString(10062, text));
    EXPECT_EQ(text, u"Die Datei mit der Information über das gewählte Makro wird nicht gefunden.");
    text = u"kept";
    EXPECT_FALSE(LoadString(2003, text));  // a toolbar command without a text
    EXPECT_EQ(text, u"kept");
    EXPECT_FALSE(LoadString(-1, text));
    EXPECT_FALSE(LoadString(99999999, text));
    EXPECT_EQ(StringText(10061), u"Error");
    EXPECT_EQ(StringText(1), u"");
}

TEST(PromptsTest, RecordingBackendRecordsAndScopeRestores) {
    RecordingPrompts outer;
    ScopedPrompts useOuter(outer);
    {
        RecordingPrompts inner;
        ScopedPrompts useInner(inner);
        CurrentPrompts().Show(10061, 10077);
        CurrentPrompts().ShowText(10081, u"frei");
        ASSERT_EQ(inner.messages.size(), 2u);
        EXPECT_EQ(inner.messages[0].captionId, 10061);
        EXPECT_EQ(inner.messages[0].text, u"Die gewählte Makro-Datei ist nicht geschlossen.");
        EXPECT_EQ(inner.TextIds(), (std::vector<int>{10077, 0}));
        EXPECT_EQ(inner.messages[1].text, u"frei");
    }
    CurrentPrompts().Show(10081, 10082);
    EXPECT_EQ(outer.TextIds(), std::vector<int>{10082});
}

}  // namespace
}  // namespace platform
