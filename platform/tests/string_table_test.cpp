/*
 * Checks how texts are looked up by number and how prompts bring them to the user. A text goes
 * from the installed table through the lookup functions into the prompts, and the real prompts
 * pass it on to the message boxes. The installed backends are shared by the whole program, so the
 * tests install theirs through scope objects, which bring the previous backend back when they end.
 */
#include "sys/message_box.h"
#include "prompts.h"
#include "string_table.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr StringEntry kTexts[] = {
    {10061, u"Error"},
    {10062, u"Die Datei mit der Information über das gewählte Makro wird nicht gefunden."},
    {10077, u"Die gewählte Makro-Datei ist nicht geschlossen."},
};
// Checked while compiling, so an entry added out of order stops the build.
static_assert(StringTable::SortedById(kTexts));
constexpr StringEntry kUnsorted[] = {{2, u"b"}, {1, u"a"}};
static_assert(!StringTable::SortedById(kUnsorted));
// Equal ids count as unsorted, so the order has to be strictly ascending and an id names one text.
constexpr StringEntry kTwice[] = {{1, u"a"}, {1, u"b"}};
static_assert(!StringTable::SortedById(kTwice));

TEST(StringsTest, LooksUpTextsByIdInTheInstalledTable) {
    const StringTable table(kTexts);
    std::u16string text = u"kept";
    EXPECT_FALSE(LoadString(10062, text));  // no table installed
    EXPECT_EQ(text, u"kept");
    {
        ScopedBackend<const StringTable> use(table);
        EXPECT_TRUE(LoadString(10062, text));
        EXPECT_EQ(text, u"Die Datei mit der Information über das gewählte Makro wird nicht gefunden.");
        text = u"kept";
        // 10063 falls into the gap between two ids, 99999999 lies above the last id and the others
        // below the first. A failed lookup must leave the caller's text as it was.
        for (int unknown : {10063, 2003, -1, 99999999, 0}) {
            EXPECT_FALSE(LoadString(unknown, text)) << unknown;
            EXPECT_EQ(text, u"kept");
        }
        EXPECT_EQ(StringText(10061), u"Error");
        EXPECT_EQ(StringText(10077), u"Die gewählte Makro-Datei ist nicht geschlossen.");
        // StringText has no way to report failure, so an unknown id gives an empty text.
        EXPECT_EQ(StringText(1), u"");
    }
    EXPECT_EQ(&Current<const StringTable>(), &RealBackend<const StringTable>());
    EXPECT_EQ(StringText(10061), u"");
}

TEST(PromptsTest, RecordingBackendRecordsAndScopeRestores) {
    const StringTable table(kTexts);
    ScopedBackend<const StringTable> use(table);
    RecordingPrompts outer;
    ScopedBackend<Prompts> useOuter(outer);
    {
        RecordingPrompts inner;
        ScopedBackend<Prompts> useInner(inner);
        Current<Prompts>().Show(10061, 10077);
        Current<Prompts>().ShowText(10081, u"frei");
        ASSERT_EQ(inner.messages.size(), 2u);
        EXPECT_EQ(inner.messages[0].captionId, 10061);
        EXPECT_EQ(inner.messages[0].text, u"Die gewählte Makro-Datei ist nicht geschlossen.");
        // ShowText is given a finished text without an id, so 0 stands in its place.
        EXPECT_EQ(inner.TextIds(), (std::vector<int>{10077, 0}));
        EXPECT_EQ(inner.messages[1].text, u"frei");
    }
    // The inner scope has ended, so this reaches `outer`. 10082 is not in the table, but its id is
    // recorded all the same.
    Current<Prompts>().Show(10081, 10082);
    EXPECT_EQ(outer.TextIds(), std::vector<int>{10082});
}

TEST(PromptsTest, RealBackendShowsAnOkWarningBoxThroughTheMessageBoxes) {
    const StringTable table(kTexts);
    ScopedBackend<const StringTable> use(table);
    sys::ScriptedMessageBoxes boxes;
    ScopedBackend<sys::MessageBoxes> useBoxes(boxes);
    Prompts& prompts = Current<Prompts>();
    // Makes sure that no recording backend is still installed, which would keep the boxes from
    // being reached.
    ASSERT_EQ(&prompts, &RealBackend<Prompts>());
    prompts.Show(10061, 10077);
    prompts.ShowText(10061, u"frei");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    EXPECT_EQ(boxes.shown[0].text, "Die gewählte Makro-Datei ist nicht geschlossen.");
    EXPECT_EQ(boxes.shown[1].text, "frei");
    for (const sys::ScriptedMessageBoxes::Box& box : boxes.shown)
        EXPECT_EQ(box.type, sys::box::kOk | sys::box::kIconWarning);
}

}  // namespace
}  // namespace platform
