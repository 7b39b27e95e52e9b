// Growing lists: the insert position rules, the exact new length and the
// unchanged list after a refused operation, for owner lists, by-reference
// lists and the n-record forms alike.
#include <gtest/gtest.h>

#include <vector>

#include "lists.h"
#include "results.h"

namespace fw {
namespace {

// An insert: list length, flags and index, and where the new record lands
// (-1: refused, the list stays as it was).
struct InsertCase {
    // The test records carry the numbers 1 to count, so a new record marked 0 can be told from the
    // old ones.
    int count;
    int flags;
    // Zero-based. With flag 1 the record goes in front of this one and 0 to count are valid; with
    // flag 2 it goes behind, so only 0 to count - 1 are.
    int index;
    // Equal to index for flag 1 and to index + 1 for flag 2: in the row {3, 2, 2, 3} the record
    // behind index 2 lands at 3, the old count.
    int expected;
    const char* why;
};

// The rows sit on both sides of each index limit. Flag values 4 and 8 come with an index that
// would be valid, so only the flags can cause the refusal.
const InsertCase kInsertCases[] = {
    {0, 1, 0, 0, "before index 0 of an empty list appends"},
    {0, 2, 0, -1, "after index 0 of an empty list: there is no record 0"},
    {0, 1, -1, -1, "negative index, empty list"},
    {0, 0, 0, -1, "no flag bit"},
    {3, 1, 0, 0, "before the first"},
    {3, 1, 2, 2, "before the last"},
    {3, 1, 3, 3, "before index count appends"},
    {3, 1, 4, -1, "before index count + 1"},
    {3, 2, 0, 1, "after the first"},
    {3, 2, 2, 3, "after the last appends"},
    {3, 2, 3, -1, "after index count"},
    {3, 2, -1, -1, "negative index after"},
    {3, 1, -1, -1, "negative index before"},
    {3, 0, 1, -1, "no flag bit"},
    {3, 4, 1, -1, "neither flag bit"},
    {3, 8, 0, -1, "neither flag bit"},
};

// Builds a vertex list 1, 2, ... count (in x).
std::vector<double> Xs(const ContourVertex* a, int n) {
    // With n = 0 the array is not read, so a list that is still null gives an empty result.
    std::vector<double> out;
    for (int i = 0; i < n; ++i) out.push_back(a[i].x);
    return out;
}

// The x values after inserting `n` records with marker x = 0 at pos.
std::vector<double> Expected(int count, int pos, int n) {
    std::vector<double> out;
    for (int i = 1; i <= count; ++i) out.push_back(i);
    // A refused insert passes -1 and gets the plain 1 to count back, so one comparison serves both
    // outcomes. Expected(3, 1, 3) gives 1, 0, 0, 0, 2, 3; pos == count inserts at the end.
    if (pos >= 0) out.insert(out.begin() + pos, size_t(n), 0.0);
    return out;
}

// The fixture holds no state: each test builds its own list from the current row.
class ListsInsert : public ::testing::TestWithParam<InsertCase> {};

TEST_P(ListsInsert, OwnerListZeroedAndCopy) {
    const InsertCase& c = GetParam();
    for (bool copy : {false, true}) {
        TechSheet sheet{};
        for (int i = 1; i <= c.count; ++i) AppendPart(&sheet)->kind = i;
        const TechPart* before = sheet.parts.items;
        TechPart source{};
        source.kind = 0;
        // The marker kind is 0 in both rounds, so goodSide is what tells a copied record (77) from
        // a zeroed one (0).
        source.goodSide = 77;
        TechPart* slot = copy ? InsertPartCopy(&sheet, c.flags, c.index, &source)
                              : InsertPart(&sheet, c.flags, c.index);
        if (c.expected < 0) {
            EXPECT_EQ(slot, nullptr) << c.why;
            // The address is compared as well as the count: a refused insert must not even
            // reallocate the array.
            EXPECT_EQ(sheet.parts.items, before) << c.why;
            EXPECT_EQ(sheet.parts.count, c.count) << c.why;
        } else {
            // parts.items is read after the call because growing may move the array. The
            // assertions stop the test before slot is dereferenced or the loop walks a wrong
            // count.
            ASSERT_EQ(slot, sheet.parts.items + c.expected) << c.why;
            ASSERT_EQ(sheet.parts.count, c.count + 1) << c.why;
            EXPECT_EQ(slot->goodSide, copy ? 77 : 0);
            std::vector<double> kinds;
            for (int i = 0; i < sheet.parts.count; ++i) kinds.push_back(sheet.parts.items[i].kind);
            EXPECT_EQ(kinds, Expected(c.count, c.expected, 1)) << c.why;
        }
        FreeTechSheet(&sheet);
    }
}

TEST_P(ListsInsert, ByReferenceSingleAndNRecords) {
    const InsertCase& c = GetParam();
    for (int n : {1, 3}) {
        ContourVertex* array = nullptr;
        int32_t count = 0;
        for (int i = 1; i <= c.count; ++i) AppendVertexXY(&array, &count, i, -i);
        const ContourVertex* before = array;
        int expectedCount = c.count;
        if (n == 1) {
            ContourVertex source{};
            source.flags = kVertexLeadIn;
            ContourVertex* slot = InsertVertexAt(&array, &count, c.flags, c.index, &source);
            EXPECT_EQ(slot, c.expected < 0 ? nullptr : array + c.expected) << c.why;
            if (slot) {
                EXPECT_EQ(slot->flags, kVertexLeadIn);
            }
        } else {
            const ContourVertex source[3] = {};
            const int r = InsertVertices(&array, &count, c.flags, c.index, source, n);
            EXPECT_EQ(r, c.expected < 0 ? -1 : 1) << c.why;
            // Runs on the list the call above left, three longer or unchanged, so the index is
            // valid or refused as before. n = 0 reports 1 but adds nothing, which the count check
            // below confirms.
            EXPECT_EQ(InsertBlankVertices(&array, &count, c.flags, c.index, 0),
                      c.expected < 0 ? -1 : 1)
                << "n = 0 follows the same index rules";
        }
        if (c.expected >= 0)
            expectedCount += n;
        else
            EXPECT_EQ(array, before);
        ASSERT_EQ(count, expectedCount) << c.why;
        EXPECT_EQ(Xs(array, count), Expected(c.count, c.expected, n)) << c.why;
        ReleaseArray(array);
    }
}

TEST_P(ListsInsert, PointForms) {
    const InsertCase& c = GetParam();
    Point2* array = nullptr;
    int32_t count = 0;
    for (int i = 1; i <= c.count; ++i) AppendPoint2XY(&array, &count, i, 0);
    Point2* slot = InsertPoint2XY(&array, &count, c.flags, c.index, 0, 5);
    EXPECT_EQ(slot, c.expected < 0 ? nullptr : array + c.expected) << c.why;
    if (slot) {
        EXPECT_EQ(slot->y, 5);
    }
    // The same index is used on the longer list: 3 points become 4 and then 6. If the first insert
    // was refused the list has not changed, so this one is refused too.
    const int n = InsertBlankPoints2(&array, &count, c.flags, c.index, 2);
    EXPECT_EQ(n, c.expected < 0 ? -1 : 1) << c.why;
    EXPECT_EQ(count, c.count + (c.expected < 0 ? 0 : 3)) << c.why;
    ReleaseArray(array);
}

INSTANTIATE_TEST_SUITE_P(Table, ListsInsert, ::testing::ValuesIn(kInsertCases));

TEST(ListsAppend, ToEmptyListGivesOneRecord) {
    AnnotationGroup group{};
    LineRecord* line = AppendBlankLineRecord(&group);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(group.lines.count, 1);
    // line is checked before the next append, which may move the array and leave it dangling.
    EXPECT_EQ(line, group.lines.items);
    EXPECT_EQ(line->value, 0);
    LineRecord source{};
    source.value = 45;
    LineRecord* copy = AppendLineRecord(&group, &source);
    EXPECT_EQ(group.lines.count, 2);
    EXPECT_EQ(copy, group.lines.items + 1);
    EXPECT_EQ(copy->value, 45);
    // A null source and a null group both give a null result, and the count stays at 2.
    EXPECT_EQ(AppendLineRecord(&group, nullptr), nullptr);
    EXPECT_EQ(AppendBlankLineRecord(nullptr), nullptr);
    EXPECT_EQ(group.lines.count, 2);
    FreeAnnotationGroup(&group);
}

TEST(ListsAppend, VertexXYHasZeroFlagsAndAux) {
    ContourVertex* array = nullptr;
    int32_t count = 0;
    ContourVertex* v = AppendVertexXY(&array, &count, 3, 4);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->flags, 0);
    EXPECT_EQ(v->aux1 + v->aux2 + v->aux3 + v->aux4, 0);
    EXPECT_EQ(v->x, 3);
    EXPECT_EQ(v->y, 4);
    ReleaseArray(array);
}

TEST(ListsAppend, NRecords) {
    ContourVertex* array = nullptr;
    int32_t count = 0;
    const ContourVertex source[2] = {{0, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 2, 2}};
    // Zero records count as success even on a null list, and nothing is allocated.
    EXPECT_EQ(AppendVertices(&array, &count, source, 0), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(AppendVertices(&array, &count, nullptr, 2), -1);
    EXPECT_EQ(AppendVertices(&array, &count, source, 2), 1);
    EXPECT_EQ(AppendBlankVertices(&array, &count, 2), 1);
    EXPECT_EQ(AppendVertices(&array, &count, source, 2), 1);
    EXPECT_EQ(Xs(array, count), (std::vector<double>{1, 2, 0, 0, 1, 2}));
    EXPECT_EQ(AppendBlankVertices(&array, &count, -1), -1);
    EXPECT_EQ(count, 6);

    Point2* points = nullptr;
    int32_t n = 0;
    const Point2 ps[2] = {{1, 1}, {2, 2}};
    EXPECT_EQ(AppendPoints2(&points, &n, ps, 2), 1);
    EXPECT_EQ(InsertPoints2(&points, &n, kInsertAfter, 0, ps, 2), 1);
    EXPECT_EQ(InsertPoints2(&points, &n, kInsertAfter, 0, nullptr, 2), -1);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(points[1].x, 1);
    EXPECT_EQ(points[2].x, 2);
    EXPECT_EQ(points[3].x, 2);
    ReleaseArray(points);
    ReleaseArray(array);
}

TEST(ListsAppend, CopyOfSurfaceSharesItsTriangles) {
    SpaceSurface surface{};
    for (int i = 0; i < 10; ++i) detail::AppendOne(surface.triangles, static_cast<Triangle*>(nullptr));
    SpaceBody body{};
    SpaceSurface* entry = AppendSpaceSurfaceCopy(&body, &surface);
    ASSERT_NE(entry, nullptr);
    // Equal addresses show that only the list header was copied. Surface and entry must therefore
    // not both be freed.
    EXPECT_EQ(entry->triangles.items, surface.triangles.items);
    EXPECT_EQ(entry->triangles.count, 10);
    FreeSpaceBody(&body);  // the body now owns the triangles; the source is dropped
}

TEST(ListsAppend, InsertAfterKeepsOrderAroundTheNewVertex) {
    ContourVertex* array = nullptr;
    int32_t count = 0;
    for (int i = 0; i < 4; ++i) AppendVertexXY(&array, &count, i, 0);
    ContourVertex source{};
    source.x = 100;
    // Index 1 is the vertex with x = 1, so the new one lands at 2 and the vertices 2 and 3 move up
    // by one.
    ContourVertex* slot = InsertVertexAt(&array, &count, kInsertAfter, 1, &source);
    EXPECT_EQ(slot, array + 2);
    EXPECT_EQ(Xs(array, count), (std::vector<double>{0, 1, 100, 2, 3}));
    ReleaseArray(array);
}

}  // namespace
}  // namespace fw
