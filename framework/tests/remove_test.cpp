// Shortening and clearing lists.
#include "remove.h"

#include <gtest/gtest.h>

#include <vector>

#include "lists.h"
#include "model_fixtures.h"
#include "results.h"

namespace fw {
namespace {

// One row of the single-record removal table. When done is true the call has to return 1 and
// shorten the list by one; when false it has to return -1 and leave the list as it was. The text
// in why is printed with a failed check.
struct RemoveCase {
    int count;
    int index;
    bool done;
    const char* why;
};

// The accepted indexes run from 0 to count - 1, so with three records 2 is the last one taken,
// while 3 and -1 are refused. The row with a single record stands apart because removing it has to
// give up the array as well.
const RemoveCase kRemoveCases[] = {
    {0, 0, false, "empty list"},
    {1, 0, true, "the only record"},
    {3, 0, true, "the first"},
    {3, 1, true, "a middle one"},
    {3, 2, true, "index count - 1: the last"},
    {3, 3, false, "index count"},
    {3, -1, false, "negative index"},
};

// Gives the x values expected after a removal. The tests store each record's own position in x, so
// what survives is 0 to count - 1 without first..last, both ends included: Remaining(5, 1, 3)
// gives 0 and 4. With first 0 and last -1 no position is dropped, which stands for an untouched
// list.
std::vector<double> Remaining(int count, int first, int last) {
    std::vector<double> out;
    for (int i = 0; i < count; ++i)
        if (i < first || i > last) out.push_back(i);
    return out;
}

// Reads nothing but x, so one template serves vertices, Point2 and Point3. With n of 0 the pointer
// is not read, and an emptied list may pass null.
template <class T> std::vector<double> Xs(const T* a, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) out.push_back(a[i].x);
    return out;
}

class RemovesOne : public ::testing::TestWithParam<RemoveCase> {};

// Removes one annotation group from a sheet or a part and checks what is left.
template <class Owner, class Remove>
void CheckGroupRemoval(const RemoveCase& c, Remove remove) {
    // Value initialization gives the list a null array and a count of 0, the state the first
    // append starts from.
    Owner owner{};
    for (int i = 0; i < c.count; ++i) {
        AnnotationGroup* g = detail::AppendOne(owner.annotationGroups, (const AnnotationGroup*)nullptr);
        // The kind records the original position, which tells after the removal which record ended
        // up in which slot.
        g->kind = i;
        g->name = testing::NewName(u"g");
        testing::AddLines(*g, 2);
    }
    // Addresses of the line arrays, taken before the removal. A record that moves down has to
    // bring its pointer along, not a fresh copy of the lines.
    std::vector<const LineRecord*> lines;
    for (int i = 0; i < c.count; ++i) lines.push_back(owner.annotationGroups.items[i].lines.items);
    // A refused removal must not even reallocate, so the array address is compared too.
    const AnnotationGroup* before = owner.annotationGroups.items;

    EXPECT_EQ(remove(&owner, c.index), c.done ? 1 : -1) << c.why;
    if (!c.done) {
        EXPECT_EQ(owner.annotationGroups.items, before);
        EXPECT_EQ(owner.annotationGroups.count, c.count);
    } else {
        // This has to stop the function on a mismatch, because the loop below indexes the
        // shortened array up to count - 2.
        ASSERT_EQ(owner.annotationGroups.count, c.count - 1);
        // Removing the only record must also release the array and set it to null, not leave an
        // empty block behind.
        if (c.count == 1) {
            EXPECT_EQ(owner.annotationGroups.items, nullptr);
        }
        // The records that moved keep their blocks.
        for (int i = 0, j = 0; i < c.count; ++i) {
            // i walks the old positions and j the new ones. With three records and index 1, old 0
            // and 2 are compared with new 0 and 1.
            if (i == c.index) continue;
            EXPECT_EQ(owner.annotationGroups.items[j].kind, i);
            EXPECT_EQ(owner.annotationGroups.items[j].lines.items, lines[i]);
            ++j;
        }
    }
    // The remaining groups still own their names and lines, so they are freed one by one before
    // the array that holds them.
    for (int i = 0; i < owner.annotationGroups.count; ++i)
        FreeAnnotationGroup(&owner.annotationGroups.items[i]);
    ReleaseArray(owner.annotationGroups.items);  // the removed group is already gone (leak check)
}

TEST_P(RemovesOne, OwnerListFreesTheRemovedRecord) {
    CheckGroupRemoval<TechSheet>(GetParam(), RemoveAnnotationGroup);
    CheckGroupRemoval<TechPart>(GetParam(), RemovePartAnnotationGroup);
}

// These forms take the addresses of the array pointer and of the count, because a removal may
// change both for the caller.
TEST_P(RemovesOne, ByReferenceVertexAndPoints) {
    const RemoveCase& c = GetParam();
    ContourVertex* v = nullptr;
    Point2* p2 = nullptr;
    Point3* p3 = nullptr;
    int32_t nv = 0, n2 = 0, n3 = 0;
    for (int i = 0; i < c.count; ++i) {
        AppendVertexXY(&v, &nv, i, 0);
        AppendPoint2XY(&p2, &n2, i, 0);
        const Point3 q{double(i), 0, 0};
        // Opening one slot at the current count appends q, so the Point3 list grows in step with
        // the other two.
        detail::OpenSlots(p3, n3, n3, &q, 1);
    }
    const int expected = c.done ? 1 : -1;
    EXPECT_EQ(RemoveVertex(&v, &nv, c.index), expected) << c.why;
    EXPECT_EQ(RemovePoint2(&p2, &n2, c.index), expected) << c.why;
    EXPECT_EQ(RemovePoint3(&p3, &n3, c.index), expected) << c.why;
    // A refused removal has to leave the full sequence, written here as the empty range 0 to -1.
    const auto rest = c.done ? Remaining(c.count, c.index, c.index) : Remaining(c.count, 0, -1);
    EXPECT_EQ(Xs(v, nv), rest);
    EXPECT_EQ(Xs(p2, n2), rest);
    EXPECT_EQ(Xs(p3, n3), rest);
    if (c.count == 1 && c.done) {
        EXPECT_TRUE(!v && !p2 && !p3);
    }
    ReleaseArray(v);
    ReleaseArray(p2);
    ReleaseArray(p3);
}

INSTANTIATE_TEST_SUITE_P(Table, RemovesOne, ::testing::ValuesIn(kRemoveCases));

// A range removal on a list of `count` records; the vertex and Point2 forms
// and the Point3 form differ only for a range of one record.
struct RangeCase {
    int count;
    // Both ends belong to the range, so first equal to last names one record and last may be at
    // most count - 1.
    int first;
    int last;
    bool done;
    bool donePoint3;
    const char* why;
};

// The two expected results differ just in the rows where first equals last within the list: the
// vertex and Point2 forms remove that record, the Point3 form returns -1 and keeps it.
const RangeCase kRangeCases[] = {
    {0, 0, 0, false, false, "empty list"},
    {5, 1, 3, true, true, "a middle range"},
    {5, 2, 2, true, false, "one record: the Point3 form refuses it"},
    {5, 0, 4, true, true, "the whole chain"},
    {5, 0, 0, true, false, "the first alone"},
    {5, 3, 4, true, true, "the tail"},
    {5, 3, 5, false, false, "last = count"},
    {5, -1, 2, false, false, "negative first"},
    {5, 3, 2, false, false, "last before first"},
    {1, 0, 0, true, false, "the only record"},
};

class RemovesRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RemovesRange, FollowsItsRules) {
    const RangeCase& c = GetParam();
    ContourVertex* v = nullptr;
    Point2* p2 = nullptr;
    Point3* p3 = nullptr;
    int32_t nv = 0, n2 = 0, n3 = 0;
    for (int i = 0; i < c.count; ++i) {
        AppendVertexXY(&v, &nv, i, 0);
        AppendPoint2XY(&p2, &n2, i, 0);
        const Point3 q{double(i), 0, 0};
        detail::OpenSlots(p3, n3, n3, &q, 1);
    }
    EXPECT_EQ(RemoveVertexRange(&v, &nv, c.first, c.last), c.done ? 1 : -1) << c.why;
    EXPECT_EQ(RemovePoint2Range(&p2, &n2, c.first, c.last), c.done ? 1 : -1) << c.why;
    EXPECT_EQ(RemovePoint3Range(&p3, &n3, c.first, c.last), c.donePoint3 ? 1 : -1) << c.why;
    const auto all = Remaining(c.count, 0, -1);
    // For a refused row this value means nothing, for example 3 to 5 of five records would give 0,
    // 1, 2. The checks below then compare with the full list instead.
    const auto rest = Remaining(c.count, c.first, c.last);
    EXPECT_EQ(Xs(v, nv), c.done ? rest : all) << c.why;
    EXPECT_EQ(Xs(p2, n2), c.done ? rest : all) << c.why;
    EXPECT_EQ(Xs(p3, n3), c.donePoint3 ? rest : all) << c.why;
    // Applies to the whole chain and to the only record: a range that empties the list has to
    // leave a null array.
    if (c.done && rest.empty()) {
        EXPECT_EQ(v, nullptr);
    }
    ReleaseArray(v);
    ReleaseArray(p2);
    ReleaseArray(p3);
}

INSTANTIATE_TEST_SUITE_P(Table, RemovesRange, ::testing::ValuesIn(kRangeCases));

TEST(RemovesNull, NullOwnersAndArrays) {
    EXPECT_EQ(RemovePart(nullptr, 0), -1);
    EXPECT_EQ(ClearParts(nullptr), -1);
    EXPECT_EQ(ClearContours(nullptr), -1);
    EXPECT_EQ(RemoveDrawingBody(nullptr, 0), -1);
    EXPECT_EQ(RemoveVertex(nullptr, nullptr, 0), -1);
    ContourVertex* none = nullptr;
    int32_t three = 3;  // a count without an array is refused, not read
    EXPECT_EQ(RemoveVertex(&none, &three, 0), -1);
    EXPECT_EQ(RemoveVertexRange(&none, &three, 0, 1), -1);
    // A refused call must not correct the caller's count either.
    EXPECT_EQ(three, 3);
}

// Every owner-list remove and clear frees what it drops (the leak check of
// the sanitizer and valgrind runs sees anything left over).
TEST(RemovesOwnerLists, EveryListRemovesAndClears) {
    TechResult tech{};
    testing::BuildSampleTech(tech);
    // The reference points into the array of sheets, so it is used only up to the removal from
    // that array further down.
    TechSheet& sheet = tech.sheets.items[0];
    EXPECT_EQ(RemovePartContour(&sheet.parts.items[0], 0), 1);
    EXPECT_EQ(ClearPartContours(&sheet.parts.items[0]), 1);
    EXPECT_EQ(RemovePart(&sheet, 1), -1) << "index = count";
    EXPECT_EQ(RemovePart(&sheet, 0), 1);
    EXPECT_EQ(sheet.parts.items, nullptr);
    EXPECT_EQ(RemoveContour(&sheet, 0), 1);
    EXPECT_EQ(ClearContours(&sheet), 1) << "an empty list is left as it is";
    EXPECT_EQ(ClearAnnotationGroups(&sheet), 1);
    EXPECT_EQ(sheet.annotationGroups.count, 0);
    EXPECT_EQ(sheet.annotationGroups.items, nullptr);
    EXPECT_EQ(RemoveTechSheet(&tech, 1), 1);
    EXPECT_EQ(tech.sheets.count, 1);
    EXPECT_EQ(ClearTechSheets(&tech), 1);
    EXPECT_EQ(tech.sheets.items, nullptr);
    EXPECT_NE(tech.name, nullptr) << "clearing the sheets leaves the root's names";
    FreeTechResult(&tech);

    PlaneResult plane{};
    testing::BuildSamplePlane(plane);
    // Refers to slot 0 of the array, so its lists are emptied before RemovePlaneSheet moves
    // another sheet into that slot.
    PlaneSheet& ps = plane.sheets.items[0];
    EXPECT_EQ(RemoveGroupPolyline(&ps.groups.items[0], 0), 1);
    EXPECT_EQ(ClearGroupPolylines(&ps.groups.items[0]), 1);
    EXPECT_EQ(RemovePlaneGroup(&ps, 0), 1);
    EXPECT_EQ(ClearPlaneGroups(&ps), 1);
    EXPECT_EQ(RemoveSegmentList(&ps, 0), 1);
    EXPECT_EQ(ClearSegmentLists(&ps), 1);
    EXPECT_EQ(RemovePolyline(&ps, 0), 1);
    EXPECT_EQ(ClearPolylines(&ps), 1);
    EXPECT_EQ(RemovePlaneSheet(&plane, 0), 1);
    // An outline of three points belongs to the second sample sheet, so this shows that it moved
    // down to slot 0.
    EXPECT_EQ(plane.sheets.items[0].outline.count, 3);
    EXPECT_EQ(ClearPlaneSheets(&plane), 1);
    EXPECT_TRUE(testing::IsZero(plane));

    SpaceResult space{};
    testing::BuildSampleSpace(space);
    SpaceDrawing drawing{};
    SpaceResultToDrawing(&drawing, &space);
    // The conversion leaves body names null. Setting one here gives RemoveDrawingBody a name to
    // free along with the faces.
    drawing.bodies.items[1].name = testing::NewName(u"body");
    EXPECT_EQ(RemoveSpaceBody(&space, 0), 1);
    // The -1 marks the body that used to be second; it has to be in slot 0 now with its triangles
    // still reachable.
    EXPECT_EQ(space.bodies.items[0].surfaces.items[0].triangles.items[0].a.x, -1);
    EXPECT_EQ(ClearSpaceBodies(&space), 1);
    EXPECT_EQ(RemoveDrawingBody(&drawing, 1), 1);
    EXPECT_EQ(drawing.bodies.count, 1);
    EXPECT_EQ(ClearDrawingBodies(&drawing), 1);
    EXPECT_TRUE(testing::IsZero(space));
    EXPECT_TRUE(testing::IsZero(drawing));
}

TEST(RemovesRelease, ReleasesFlatListsOnly) {
    Contour contour{};
    contour.name = testing::NewName(u"c");
    testing::AddVertices(contour.vertices, 3, 0);
    testing::AddPoints(contour.points, 3, 0);
    // For a contour this releases the vertices and nothing else. The name and the points stay
    // owned by the record, so FreeContour is still needed at the end.
    EXPECT_EQ(ReleaseElementList(&contour), 1);
    EXPECT_EQ(contour.vertices.items, nullptr);
    EXPECT_EQ(contour.vertices.count, 0);
    EXPECT_EQ(contour.points.count, 3) << "only the list after the header";
    EXPECT_EQ(ReleaseElementList(&contour), 1) << "again: nothing to do";
    FreeContour(&contour);

    AnnotationGroup group{};
    testing::AddLines(group, 2);
    // The lines are the one block this group was given, so no further free follows.
    EXPECT_EQ(ReleaseElementList(&group), 1);
    EXPECT_EQ(group.lines.items, nullptr);

    Polyline polyline{};
    testing::AddPoints(polyline.points, 2, 0);
    SegmentList segments{};
    AppendSegment(&segments);
    SpaceSurface surface{};
    detail::AppendOne(surface.triangles, static_cast<Triangle*>(nullptr));
    EXPECT_EQ(ReleaseList(&polyline), 1);
    EXPECT_EQ(ReleaseList(&segments), 1);
    EXPECT_EQ(ReleaseList(&surface), 1);
    // Each of these three records is zero throughout once its list is released, which a leftover
    // count or pointer would break.
    EXPECT_TRUE(testing::IsZero(polyline) && testing::IsZero(segments) &&
                testing::IsZero(surface));
    // A bare null carries no record type, so the cast picks the form of the function to call.
    EXPECT_EQ(ReleaseList(static_cast<Polyline*>(nullptr)), -1);
    EXPECT_EQ(ReleaseElementList(static_cast<Contour*>(nullptr)), -1);
}

}  // namespace
}  // namespace fw
