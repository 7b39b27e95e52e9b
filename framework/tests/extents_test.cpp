/*
 * Checks how nested geometry records are measured, translated, centred and rotated, from single
 * points up to whole results. Small records with hand-worked numbers pin the rules for empty, null
 * and missing lists, and a long list of sheets is put through the same checks with one thread and
 * with several. The whole-tree tests build two identical trees, send one through the library call
 * and the other through the same formula pair by pair, then compare flattened snapshots. Return
 * codes matter throughout: 1 means the call went through, -1 that the record was null or had
 * nothing usable.
 */
#include "extents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>
#include <vector>

#include "parallel.h"
#include "plane_fixtures.h"
#include "record_tree.h"

namespace fw {
namespace {

using testing::L;
using testing::P;
using testing::PairVisitor;
using testing::Store;
using testing::V;

// ---- extents ---------------------------------------------------------------------------

struct Extents {
    // The order of the fields is the order of the braced expectations below: {8, 9, -10, -3} means
    // x from -10 to 8 and y from -3 to 9.
    double maxX, maxY, minX, minY;
};

// Calls the four getters of one level on the same record. They share one signature, so two swapped
// arguments still compile and show up only as wrong numbers; keep them in the field order of
// Extents.
template <typename Rec>
Extents ExtentsOf(const Rec* r, double (*maxX)(const Rec*), double (*maxY)(const Rec*),
                  double (*minX)(const Rec*), double (*minY)(const Rec*)) {
    return {maxX(r), maxY(r), minX(r), minY(r)};
}

void ExpectExtents(const Extents& got, const Extents& want) {
    // EXPECT_DOUBLE_EQ accepts a difference of a few units in the last place and takes 0.0 and
    // -0.0 as equal. A test that cares about the sign of a zero has to look at the sign bit
    // itself.
    EXPECT_DOUBLE_EQ(got.maxX, want.maxX);
    EXPECT_DOUBLE_EQ(got.maxY, want.maxY);
    EXPECT_DOUBLE_EQ(got.minX, want.minX);
    EXPECT_DOUBLE_EQ(got.minY, want.minY);
}

// The two simplest levels: an empty or null polyline measures 0 on each side, while a filled one
// gets no such 0 mixed in, so its largest x can stay at -3.
TEST(Extents, PolylinesAndSegmentLists) {
    Store st;
    Polyline pl{st.Make({P(-5, 0), P(-3, 1)})};
    ExpectExtents(ExtentsOf(&pl, GetPolylineMaxX, GetPolylineMaxY, GetPolylineMinX,
                            GetPolylineMinY),
                  {-3, 1, -5, 0});
    Polyline empty{};
    ExpectExtents(ExtentsOf(&empty, GetPolylineMaxX, GetPolylineMaxY, GetPolylineMinX,
                            GetPolylineMinY),
                  {0, 0, 0, 0});
    EXPECT_EQ(GetPolylineMaxX(nullptr), 0);
    // Both ends of a segment count. The x values are 1, -4, 3 and 0, giving -4 to 3; the y values
    // are 2, 7, -1 and 0, giving -1 to 7.
    SegmentList sl{st.Make({Segment{1, 2, -4, 7}, Segment{3, -1, 0, 0}})};
    ExpectExtents(ExtentsOf(&sl, GetSegmentListMaxX, GetSegmentListMaxY, GetSegmentListMinX,
                            GetSegmentListMinY),
                  {3, 7, -4, -1});
}

// Empty nested members count as the value 0; points lists of technology
// elements are not part of their extent.
TEST(Extents, NestedLevelsCountEmptyMembersAsZero) {
    Store st;
    // A part wholly at negative x, with one annotation group without lines.
    TechPart part{};
    part.outline = st.Make({V(-10, -3), V(-5, -3), V(-5, -1), V(-10, -3)});
    // The group has no lines and so adds the value 0. The outline alone would end at x = -5 and y
    // = -1; with the group both maxima become 0, while the minima -10 and -3 are already below 0
    // and stay.
    part.annotationGroups = st.Make({AnnotationGroup{}});
    // These points lie far outside the outline on both sides, so the expected extent fails at once
    // if a getter starts to include them.
    part.points = st.Make({P(-100, -100), P(100, 100)});
    ExpectExtents(ExtentsOf<TechPart>(&part, GetTechPartMaxX, GetTechPartMaxY, GetTechPartMinX,
                                      GetTechPartMinY),
                  {0, 0, -10, -3});

    // A part with points only is empty.
    TechPart pointsOnly{};
    pointsOnly.points = st.Make({P(4, 4)});
    ExpectExtents(ExtentsOf<TechPart>(&pointsOnly, GetTechPartMaxX, GetTechPartMaxY,
                                      GetTechPartMinX, GetTechPartMinY),
                  {0, 0, 0, 0});
    // Points do not make a part non-empty for translation either: the call reports -1 and must
    // leave the point at x = 4.
    EXPECT_EQ(TranslateTechPart(&pointsOnly, 1, 1), -1);
    EXPECT_EQ(pointsOnly.points.items[0].x, 4);

    // A sheet at positive coordinates holding an empty contour and that part.
    TechSheet sheet{};
    sheet.outline = st.Make({V(2, 3), V(8, 9)});
    sheet.contours = st.Make({Contour{}});
    // The part brings the extent worked out above, 0, 0, -10, -3. Merged with the outline (2 to 8,
    // 3 to 9) and the 0 of the empty contour, the maxima come from the outline and the minima from
    // the part.
    sheet.parts = st.Make({part});
    ExpectExtents(ExtentsOf<TechSheet>(&sheet, GetTechSheetMaxX, GetTechSheetMaxY,
                                       GetTechSheetMinX, GetTechSheetMinY),
                  {8, 9, -10, -3});

    // A non-empty level whose members are all empty yields 0.
    TechSheet hollow{};
    hollow.contours = st.Make({Contour{}, Contour{}});
    EXPECT_EQ(GetTechSheetMinX(&hollow), 0);

    TechResult result{};
    // The copy brings the contour and the part along, so both lists are cleared again. What is
    // left is the single vertex (50, 60), which supplies both maxima of the result while the first
    // sheet supplies the minima.
    TechSheet far = sheet;
    far.outline = st.Make({V(50, 60)});
    far.parts = {0, nullptr};
    far.contours = {0, nullptr};
    result.sheets = st.Make({sheet, TechSheet{}, far});
    ExpectExtents(ExtentsOf<TechResult>(&result, GetTechResultMaxX, GetTechResultMaxY,
                                        GetTechResultMinX, GetTechResultMinY),
                  {50, 60, -10, -3});

    // Plane side: a sheet with a group at negative y and an empty polyline.
    PlaneGroup g{};
    g.points = st.Make({P(1, -7)});
    // Together with the point (1, -7) this segment gives the group x from 1 to 4 and y from -7 to
    // -1.
    g.segmentLists = st.Make({SegmentList{st.Make({Segment{3, -2, 4, -1}})}});
    PlaneSheet ps{};
    ps.outline = st.Make({P(2, -5), P(3, -4)});
    // Without this empty polyline the sheet would have a largest y of -1 and a smallest x of 1,
    // both from its group. The 0 it adds replaces both.
    ps.polylines = st.Make({Polyline{}});
    ps.groups = st.Make({g});
    ExpectExtents(ExtentsOf<PlaneSheet>(&ps, GetPlaneSheetMaxX, GetPlaneSheetMaxY,
                                        GetPlaneSheetMinX, GetPlaneSheetMinY),
                  {4, 0, 0, -7});
    // The group's own list of polylines has no members at all, which adds nothing. That differs
    // from a list holding an empty member, so the largest y stays -1 and the smallest x stays 1.
    ExpectExtents(ExtentsOf<PlaneGroup>(&g, GetPlaneGroupMaxX, GetPlaneGroupMaxY,
                                        GetPlaneGroupMinX, GetPlaneGroupMinY),
                  {4, -1, 1, -7});
    // The second sheet is empty and counts as 0, which is also the largest y of the first; the
    // smallest y still comes through two levels from the group's point at -7.
    PlaneResult pr{st.Make({ps, PlaneSheet{}})};
    EXPECT_EQ(GetPlaneResultMaxY(&pr), 0);
    EXPECT_EQ(GetPlaneResultMinY(&pr), -7);

    AnnotationGroup ag{};
    ag.lines = st.Make({L(1, 2, 3, 4)});
    // Points of an annotation group, and of the contour below, are left out of the measure: -50
    // would win each minimum if they were read.
    ag.points = st.Make({P(-50, -50)});
    EXPECT_EQ(GetAnnotationGroupMinX(&ag), 1);
    Contour c{};
    c.vertices = st.Make({V(5, 6)});
    c.points = st.Make({P(-50, -50)});
    EXPECT_EQ(GetContourMinX(&c), 5);
}

// A sheet group is the set of sheets in a result that carry the same group number; measuring and
// moving go by that number, not by position in the list.
TEST(Extents, SheetGroups) {
    Store st;
    TechSheet a{}, b{}, empty{};
    a.group = 1;
    a.outline = st.Make({V(1, 1), V(4, 5)});
    b.group = 2;
    b.outline = st.Make({V(10, -2), V(12, 3)});
    empty.group = 2;
    TechResult r{};
    r.sheets = st.Make({a, b, empty});
    EXPECT_EQ(GetSheetGroupMaxX(&r, 1), 4);
    EXPECT_EQ(GetSheetGroupMinX(&r, 2), 0);  // the empty sheet counts with 0
    EXPECT_EQ(GetSheetGroupMaxY(&r, 2), 3);
    // With sheets present but none in the group, the getters give 1e30 for a minimum and -1e30 for
    // a maximum. A result without sheets, or a null one, gives 0 instead, so callers must tell the
    // two cases apart.
    EXPECT_EQ(GetSheetGroupMinX(&r, 7), 1e30);
    EXPECT_EQ(GetSheetGroupMaxX(&r, 7), -1e30);
    EXPECT_EQ(GetSheetGroupMinY(&r, 7), 1e30);
    TechResult none{};
    EXPECT_EQ(GetSheetGroupMaxX(&none, 1), 0);
    EXPECT_EQ(GetSheetGroupMaxX(nullptr, 1), 0);

    // Moves and centring of a group that no sheet has change nothing.
    EXPECT_EQ(MoveSheetGroupToMinX(&r, 7, 0), 1);
    EXPECT_EQ(MoveSheetGroupToMinY(&r, 7, 0), 1);
    EXPECT_EQ(CenterSheetGroupOnY(&r, 7, 0), 1);
    EXPECT_EQ(CenterSheetGroupOnX(&r, 7, 0), 1);
    EXPECT_EQ(r.sheets.items[0].outline.items[0].x, 1);
    EXPECT_EQ(r.sheets.items[1].outline.items[0].x, 10);

    // Group 1 starts at x = 1, so it moves by 19 and spans 20 to 23. Group 2 must not follow.
    EXPECT_EQ(MoveSheetGroupToMinX(&r, 1, 20), 1);
    EXPECT_EQ(GetSheetGroupMinX(&r, 1), 20);
    EXPECT_EQ(GetSheetGroupMinX(&r, 2), 0);
    // Centring group 2 on y = 0: its extent is -2 .. 3 (the empty sheet adds 0).
    EXPECT_EQ(CenterSheetGroupOnY(&r, 2, 0), 1);
    // The middle of -2 to 3 is 0.5, so the group moves by -0.5 and its lowest vertex goes from -2
    // to -2.5. The sheet of group 1 keeps y = 1.
    EXPECT_DOUBLE_EQ(r.sheets.items[1].outline.items[0].y, -2.5);
    EXPECT_EQ(r.sheets.items[0].outline.items[0].y, 1);
    EXPECT_EQ(CenterSheetGroupOnX(&r, 1, 0), 1);
    // The group spans 20 to 23 beforehand, with its middle at 21.5; afterwards it spans -1.5 to
    // 1.5, whose ends add up to 0.
    EXPECT_DOUBLE_EQ(GetSheetGroupMaxX(&r, 1) + GetSheetGroupMinX(&r, 1), 0);

    EXPECT_EQ(TranslateSheetGroup(&none, 1, 1, 1), -1);
    EXPECT_EQ(MoveSheetGroupToMinY(nullptr, 1, 0), -1);
    EXPECT_EQ(CenterSheetGroupOnY(&none, 1, 0), -1);
}

// A long list of sheets is measured and moved in ranges on several threads:
// the extents are those of one run (of equal values the first, so the sign
// of a zero tells which sheet gave it), and a group's move touches every
// sheet of that group, first to last, and no other.
TEST(Extents, LongListsOfSheetsOnSeveralThreads) {
    constexpr int kSheets = 3000;
    Store st;
    std::vector<TechSheet> sheets(kSheets);
    for (int i = 0; i < kSheets; ++i) {
        // Sheets at even positions are in group 1 and those at odd positions in group 2, so
        // neighbours belong to different groups and any split of the list into long ranges
        // contains both.
        sheets[size_t(i)].group = 1 + i % 2;
        // Sheet i spans x from i to i + 0.5 and y from -i to 1. The last sheet, 2999, therefore
        // gives the largest x, 2999.5, and the smallest y, -2999; the last of group 1 is sheet
        // 2998.
        sheets[size_t(i)].outline = st.Make({V(i, -i), V(i + 0.5, 1)});
    }
    TechResult r{};
    r.sheets = st.Make(sheets);
    // A reference into the first sheet's array, kept across the moves. It relies on the moves
    // changing coordinates in place, and it belongs to group 1, which the moves of group 2 must
    // not touch.
    ContourVertex& firstX = r.sheets.items[0].outline.items[0];
    // The same expectations hold for both settings, and the data is put back at the end of each
    // round so that the second starts from the same numbers.
    for (int threads : {1, 8}) {
        SetMostThreads(threads);
        EXPECT_EQ(GetTechResultMaxX(&r), kSheets - 0.5) << threads;
        EXPECT_EQ(GetTechResultMinY(&r), -(kSheets - 1)) << threads;
        EXPECT_EQ(GetSheetGroupMaxX(&r, 1), kSheets - 1.5) << threads;
        EXPECT_EQ(GetSheetGroupMinX(&r, 2), 1) << threads;
        EXPECT_EQ(GetSheetGroupMinY(&r, 1), -(kSheets - 2)) << threads;
        // The smallest x in a middle sheet and in the last one.
        for (int at : {kSheets / 2, kSheets - 1}) {
            ContourVertex& v = r.sheets.items[at].outline.items[0];
            const double was = v.x;
            v.x = -7;
            EXPECT_EQ(GetTechResultMinX(&r), -7) << at << ", " << threads;
            EXPECT_EQ(GetSheetGroupMinX(&r, 1 + at % 2), -7) << at << ", " << threads;
            // Has to be put back before the next position is tried, or the old -7 would still be
            // the smallest and hide a miss.
            v.x = was;
        }
        // Every sheet's largest y is 1 but the first's, which is a zero of
        // either sign: the largest y of all is the first sheet's zero.
        for (double zero : {-0.0, 0.0}) {
            // The first sheet gets one sign of zero and the other sheets the opposite one. The two
            // compare equal, so only a merge that keeps the earlier value on a tie returns the
            // first sheet's sign.
            for (int i = 0; i < kSheets; ++i) r.sheets.items[i].outline.items[1].y = i == 0 ? zero : -zero;
            // Pushes the other vertex of each sheet below zero, so that the largest y is decided
            // among the zeros alone.
            for (int i = 0; i < kSheets; ++i) r.sheets.items[i].outline.items[0].y = -1;
            // Comparing the values would pass for either zero; the sign bit shows which sheet the
            // maximum came from. Sheet 0 is also the first of group 1, so the same answer is
            // expected there.
            EXPECT_EQ(std::signbit(GetTechResultMaxY(&r)), std::signbit(zero)) << threads;
            EXPECT_EQ(std::signbit(GetSheetGroupMaxY(&r, 1)), std::signbit(zero)) << threads;
        }
        // Restores the y values from the setup, which the check of the moved y values further down
        // counts on.
        for (int i = 0; i < kSheets; ++i) {
            r.sheets.items[i].outline.items[0].y = -i;
            r.sheets.items[i].outline.items[1].y = 1;
        }
        // Group 2 moves so that its smallest x is 10000, then back.
        EXPECT_EQ(MoveSheetGroupToMinX(&r, 2, 10000), 1);
        // The smallest x of group 2 is 1, so the group moves by 9999 and i + 0.5 becomes i +
        // 9999.5 for odd i. ASSERT stops at the first wrong sheet instead of reporting thousands.
        for (int i = 0; i < kSheets; ++i)
            ASSERT_EQ(r.sheets.items[i].outline.items[1].x, i % 2 ? i + 9999.5 : i + 0.5) << i << ", " << threads;
        // Whole and half numbers of this size are exact in a double, so adding and taking away
        // 9999 gives back the same values and the checks can use plain equality.
        EXPECT_EQ(TranslateSheetGroup(&r, 2, -9999, 0), 1);
        EXPECT_EQ(firstX.x, 0);
        // The whole result moves by a whole number and back.
        EXPECT_EQ(TranslateTechResult(&r, 3, 4), 1);
        for (int i = 0; i < kSheets; ++i) ASSERT_EQ(r.sheets.items[i].outline.items[0].y, 4 - i) << i;
        EXPECT_EQ(TranslateTechResult(&r, -3, -4), 1);
        EXPECT_EQ(GetTechResultMaxX(&r), kSheets - 0.5);
    }
    // The thread limit is not tied to an object and outlives the loop, so it is set again here
    // rather than left at 8.
    SetMostThreads(0);
}

// ---- translation and moves ---------------------------------------------------------------

TEST(Translate, WhatMovesAndWhatStays) {
    Store st;
    Contour bare{};
    bare.points = st.Make({P(1, 1)});
    // A contour without vertices counts as empty even when it holds points, so nothing moves and
    // the call reports -1.
    EXPECT_EQ(TranslateContour(&bare, 5, 5), -1);
    EXPECT_EQ(bare.points.items[0].x, 1);

    AnnotationGroup g{};
    g.lines = st.Make({L(0, 0, 1, 1, 33)});
    g.points = st.Make({P(9, 9)});
    // Flags, aux1 and the line's value are data that a shift must carry along unchanged; they are
    // set to non-zero values so that a reset would be noticed.
    g.lines.items[0].start.flags = kVertexBendStop;
    g.lines.items[0].start.aux1 = 0.5;
    EXPECT_EQ(TranslateAnnotationGroup(&g, 2, 3), 1);
    // The points of an annotation group stay where they are while its lines move by (2, 3).
    EXPECT_EQ(g.points.items[0].x, 9);
    EXPECT_EQ(g.lines.items[0].end.x, 3);
    EXPECT_EQ(g.lines.items[0].end.y, 4);
    EXPECT_EQ(g.lines.items[0].value, 33);
    EXPECT_EQ(g.lines.items[0].start.flags, kVertexBendStop);
    EXPECT_EQ(g.lines.items[0].start.aux1, 0.5);

    // Inside a part, a contour without vertices keeps its points.
    TechPart part{};
    part.outline = st.Make({V(0, 0)});
    part.contours = st.Make({bare});
    // The same contour that fails on its own does not make the part fail: the part has an outline,
    // so the call returns 1 and moves that.
    EXPECT_EQ(TranslateTechPart(&part, 5, 5), 1);
    EXPECT_EQ(part.contours.items[0].points.items[0].x, 1);
    EXPECT_EQ(part.outline.items[0].x, 5);

    PlaneSheet ps{};
    ps.outline = st.Make({P(3, 3)});
    // The shift is the first point minus the second, here (10 - 2, 5 - 1) = (8, 4), which takes
    // (3, 3) to (11, 7). Swapping the arguments would turn the direction round.
    const Point2 to{10, 5}, from{2, 1};
    EXPECT_EQ(TranslatePlaneSheetByPoints(&ps, &to, &from), 1);
    EXPECT_EQ(ps.outline.items[0].x, 11);
    EXPECT_EQ(ps.outline.items[0].y, 7);
    EXPECT_EQ(TranslatePlaneSheetByPoints(&ps, nullptr, &from), -1);
    const ContourVertex vto = V(1, 1), vfrom = V(0, 0);
    EXPECT_EQ(TranslateTechPartByPoints(&part, &vto, &vfrom), 1);
    EXPECT_EQ(part.outline.items[0].x, 6);

    PlaneSheet empty{};
    EXPECT_EQ(TranslatePlaneSheet(&empty, 1, 1), -1);
    EXPECT_EQ(TranslatePlaneSheet(nullptr, 1, 1), -1);
    EXPECT_EQ(TranslateTechResult(nullptr, 1, 1), -1);
}

// Each move or centring on a fresh sheet: the named extent afterwards.
TEST(Translate, MovesAndCentringOfAPlaneSheet) {
    // One row per operation: what to call, where to send the sheet, and how to read the position
    // back. The centring rows use lambdas without captures, which convert to the plain function
    // pointer, to return the middle of the extent.
    struct Case {
        const char* why;
        int (*op)(PlaneSheet*, double);
        double target;
        double (*measure)(const PlaneSheet*);
    } cases[] = {
        {"MoveToMinX", MoveToMinX, 0, GetPlaneSheetMinX},
        {"MoveToMinY", MoveToMinY, -2.5, GetPlaneSheetMinY},
        {"MoveToMaxX", MoveToMaxX, 7, GetPlaneSheetMaxX},
        {"MoveToMaxY", MoveToMaxY, -1, GetPlaneSheetMaxY},
        {"CenterPlaneSheetOnX", CenterPlaneSheetOnX, 0,
         [](const PlaneSheet* s) { return (GetPlaneSheetMaxX(s) + GetPlaneSheetMinX(s)) / 2; }},
        {"CenterPlaneSheetOnY", CenterPlaneSheetOnY, 4,
         [](const PlaneSheet* s) { return (GetPlaneSheetMaxY(s) + GetPlaneSheetMinY(s)) / 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Store st;
        PlaneSheet s{};
        s.outline = st.Make({P(13.3, 21.7), P(19.1, 29.9), P(13.3, 21.7)});
        // The group's point at y = 20 lies below the outline, whose lowest y is 21.7. A move that
        // measured the outline alone would miss its target in y.
        s.groups = st.Make({PlaneGroup{{}, {}, st.Make({P(15, 20)})}});
        // Taken before the move: a move may shift the sheet but not stretch it. Values such as
        // 13.3 are not exact in binary, hence the small tolerance afterwards.
        const double width = GetPlaneSheetMaxX(&s) - GetPlaneSheetMinX(&s);
        EXPECT_EQ(c.op(&s, c.target), 1);
        EXPECT_NEAR(c.measure(&s), c.target, 1e-12);
        EXPECT_NEAR(GetPlaneSheetMaxX(&s) - GetPlaneSheetMinX(&s), width, 1e-12);
        PlaneSheet empty{};
        EXPECT_EQ(c.op(&empty, c.target), -1);
        EXPECT_EQ(c.op(nullptr, c.target), -1);
    }
}

TEST(Translate, CentringOfEveryLevel) {
    Store st;
    // The x extent 1 to 3 has its middle at 2, so centring on 0 gives -1 and 1. In y both points
    // are at 0, and centring on 2 simply lifts them there.
    Polyline pl{st.Make({P(1, 0), P(3, 0)})};
    EXPECT_EQ(CenterPolylineOnX(&pl, 0), 1);
    EXPECT_EQ(pl.points.items[0].x, -1);
    EXPECT_EQ(pl.points.items[1].x, 1);
    EXPECT_EQ(CenterPolylineOnY(&pl, 2), 1);
    EXPECT_EQ(pl.points.items[0].y, 2);

    // Each level: centred on (5, -5), the middle of its extent is there.
    SegmentList sl{st.Make({Segment{1, 2, 3, 8}})};
    PlaneGroup pg{{}, {}, st.Make({P(1, 2), P(2, 9)})};
    PlaneResult pr{st.Make({PlaneSheet{{}, {}, {}, st.Make({P(0, 0), P(4, 4)})}})};
    Contour c{};
    c.vertices = st.Make({V(-3, 1), V(9, 2)});
    AnnotationGroup ag{};
    ag.lines = st.Make({L(0, 0, 2, 6)});
    TechPart tp{};
    tp.outline = st.Make({V(7, 7), V(8, 10)});
    TechSheet ts{};
    // This sheet has no outline of its own, so its extent, and that of the result around it, has
    // to come up from the part.
    ts.parts = st.Make({tp});
    TechResult tr{};
    tr.sheets = st.Make({ts});
    // The parameters are auto because each level has its own record type and so its own function
    // pointer types. The x and y getters come in pairs, largest before smallest.
    auto check = [](const char* why, auto* level, auto cx, auto cy, auto maxX, auto minX,
                    auto maxY, auto minY) {
        SCOPED_TRACE(why);
        EXPECT_EQ(cx(level, 5.0), 1);
        EXPECT_EQ(cy(level, -5.0), 1);
        // Read after both calls, so this also shows that centring in y left the x position alone.
        EXPECT_NEAR((maxX(level) + minX(level)) / 2, 5, 1e-12);
        EXPECT_NEAR((maxY(level) + minY(level)) / 2, -5, 1e-12);
        // Dereferencing the pointer yields a reference type, which has to be stripped before a
        // fresh record of that level can be declared. An empty record must be refused with -1, as
        // must a null one.
        std::remove_reference_t<decltype(*level)> empty{};
        EXPECT_EQ(cx(&empty, 5.0), -1);
        EXPECT_EQ(cy(nullptr, 5.0), -1);
    };
    check("segment list", &sl, CenterSegmentListOnX, CenterSegmentListOnY, GetSegmentListMaxX,
          GetSegmentListMinX, GetSegmentListMaxY, GetSegmentListMinY);
    check("plane group", &pg, CenterPlaneGroupOnX, CenterPlaneGroupOnY, GetPlaneGroupMaxX,
          GetPlaneGroupMinX, GetPlaneGroupMaxY, GetPlaneGroupMinY);
    check("plane result", &pr, CenterPlaneResultOnX, CenterPlaneResultOnY, GetPlaneResultMaxX,
          GetPlaneResultMinX, GetPlaneResultMaxY, GetPlaneResultMinY);
    check("contour", &c, CenterContourOnX, CenterContourOnY, GetContourMaxX, GetContourMinX,
          GetContourMaxY, GetContourMinY);
    check("annotation group", &ag, CenterAnnotationGroupOnX, CenterAnnotationGroupOnY,
          GetAnnotationGroupMaxX, GetAnnotationGroupMinX, GetAnnotationGroupMaxY,
          GetAnnotationGroupMinY);
    check("tech part", &tp, CenterTechPartOnX, CenterTechPartOnY, GetTechPartMaxX,
          GetTechPartMinX, GetTechPartMaxY, GetTechPartMinY);
    check("tech sheet", &ts, CenterTechSheetOnX, CenterTechSheetOnY, GetTechSheetMaxX,
          GetTechSheetMinX, GetTechSheetMaxY, GetTechSheetMinY);
    check("tech result", &tr, CenterTechResultOnX, CenterTechResultOnY, GetTechResultMaxX,
          GetTechResultMinX, GetTechResultMaxY, GetTechResultMinY);
}

// A list with an empty member is enough to make the sheet non-empty: it measures 0 and the move
// returns 1 although there is no coordinate to shift. A sheet without any member gives -1 instead.
TEST(Translate, SheetWithOnlyAnEmptyPolylineMovesByTheTargetFromZero) {
    Store st;
    PlaneSheet s{};
    s.polylines = st.Make({Polyline{}});
    EXPECT_EQ(GetPlaneSheetMinX(&s), 0);
    EXPECT_EQ(MoveToMinX(&s, 4), 1);
}

// Goes through the move functions of each level with a record just large enough to be non-empty,
// mostly starting at (3, 4), so a target of 0 means a shift of -3 in x and -4 in y.
TEST(Translate, EveryMoveToMinOfEveryLevel) {
    Store st;
    Polyline pl{st.Make({P(3, 4), P(5, 6)})};
    EXPECT_EQ(MovePolylineToMinX(&pl, -1), 1);
    EXPECT_EQ(GetPolylineMinX(&pl), -1);
    EXPECT_EQ(MovePolylineToMinY(&pl, -1), 1);
    EXPECT_EQ(GetPolylineMinY(&pl), -1);
    SegmentList sl{st.Make({Segment{3, 4, 5, 6}})};
    EXPECT_EQ(MoveSegmentListToMinX(&sl, 0), 1);
    EXPECT_EQ(sl.segments.items[0].x1, 0);
    EXPECT_EQ(MoveSegmentListToMinY(&sl, 0), 1);
    PlaneGroup g{{}, {}, st.Make({P(3, 4)})};
    EXPECT_EQ(MovePlaneGroupToMinX(&g, 1), 1);
    EXPECT_EQ(MovePlaneGroupToMinY(&g, 1), 1);
    EXPECT_EQ(g.points.items[0].y, 1);
    PlaneResult pr{st.Make({PlaneSheet{{}, {}, {}, st.Make({P(3, 4)})}})};
    EXPECT_EQ(MovePlaneResultToMinX(&pr, 0), 1);
    EXPECT_EQ(MovePlaneResultToMinY(&pr, 0), 1);
    // The sheet has one point, so its largest y equals its smallest and must also have reached 0.
    EXPECT_EQ(GetPlaneResultMaxY(&pr), 0);
    Contour c{};
    c.vertices = st.Make({V(3, 4)});
    EXPECT_EQ(MoveContourToMinX(&c, 0), 1);
    EXPECT_EQ(MoveContourToMinY(&c, 0), 1);
    EXPECT_EQ(c.vertices.items[0].y, 0);
    AnnotationGroup ag{};
    ag.lines = st.Make({L(3, 4, 5, 6)});
    EXPECT_EQ(MoveAnnotationGroupToMinX(&ag, 0), 1);
    EXPECT_EQ(MoveAnnotationGroupToMinY(&ag, 0), 1);
    // The line runs from (3, 4) to (5, 6); moving its start to x = 0 shifts the end from 5 to 2,
    // so both ends moved together.
    EXPECT_EQ(ag.lines.items[0].end.x, 2);
    TechPart tp{};
    tp.outline = st.Make({V(3, 4)});
    EXPECT_EQ(MoveTechPartToMinX(&tp, 0), 1);
    EXPECT_EQ(MoveTechPartToMinY(&tp, 0), 1);
    TechSheet ts{};
    ts.outline = st.Make({V(3, 4)});
    EXPECT_EQ(MoveTechSheetToMinX(&ts, 0), 1);
    EXPECT_EQ(MoveTechSheetToMinY(&ts, 0), 1);
    TechResult tr{};
    tr.sheets = st.Make({ts});
    EXPECT_EQ(MoveTechResultToMinX(&tr, 2), 1);
    EXPECT_EQ(MoveTechResultToMinY(&tr, 2), 1);
    EXPECT_EQ(tr.sheets.items[0].outline.items[0].x, 2);
    TechResult emptyResult{};
    EXPECT_EQ(MoveTechResultToMinX(&emptyResult, 0), -1);
    EXPECT_EQ(MoveContourToMinY(nullptr, 0), -1);
}

// ---- whole trees: the level transform equals the pointwise transform ---------------------------

// A technology sheet where every list that a transform moves is filled, each
// with its own coordinates.
struct TechTree {
    Store st;
    TechSheet sheet{};
    TechTree() {
        // One running number feeds all the builders below, so no two lists repeat the same run of
        // values. The builders are called in a fixed order, also inside braces, where C++
        // evaluates left to right; two trees are therefore equal number for number.
        double k = 1;
        auto vs = [&](int n) {
            std::vector<ContourVertex> v;
            // The third argument is the flags field. Giving it the running number makes the flags
            // differ from vertex to vertex, so a transform that mixes up or clears them is caught
            // by Flags.
            for (int i = 0; i < n; ++i, k += 1) v.push_back(V(k, 2 * k + 1, int(k)));
            return st.Make(v);
        };
        auto ps = [&](int n) {
            std::vector<Point2> v;
            for (int i = 0; i < n; ++i, k += 1) v.push_back(P(-k, k / 3));
            return st.Make(v);
        };
        auto contour = [&]() {
            Contour c{};
            c.vertices = vs(3);
            c.points = ps(2);
            return c;
        };
        auto group = [&]() {
            AnnotationGroup g{};
            std::vector<LineRecord> lines;
            // Steps by 2 because each line uses both k and k + 1. The sheet's first annotation
            // group starts at k = 13, which gives a line from (13, -13) to (14, 169) with the
            // value 13.
            for (int i = 0; i < 2; ++i, k += 2) lines.push_back(L(k, -k, k + 1, k * k, k));
            g.lines = st.Make(lines);
            g.points = ps(2);
            return g;
        };
        auto part = [&]() {
            TechPart p{};
            p.outline = vs(4);
            p.points = ps(3);
            p.contours = st.Make({contour(), contour()});
            p.annotationGroups = st.Make({group()});
            return p;
        };
        // The order of these statements decides which numbers each list gets: the outline takes 1
        // to 5, the points 6 and 7, the contour 8 to 12.
        sheet.outline = vs(5);
        sheet.points = ps(2);
        sheet.contours = st.Make({contour()});
        sheet.annotationGroups = st.Make({group(), group()});
        sheet.parts = st.Make({part(), part()});
    }
    // Every pair a transform moves: all but the annotation groups' points.
    void ForMoved(const PairVisitor& f) {
        auto contour = [&](Contour& c) {
            testing::ForPairs(c.vertices, f);
            testing::ForPairs(c.points, f);
        };
        auto group = [&](AnnotationGroup& g) {
            for (int i = 0; i < g.lines.count; ++i) {
                f(g.lines.items[i].start.x, g.lines.items[i].start.y);
                f(g.lines.items[i].end.x, g.lines.items[i].end.y);
            }
        };
        // Generic because a sheet and a part have the same four lists under the same names; the
        // parts of the sheet are walked separately afterwards.
        auto element = [&](auto& e) {
            testing::ForPairs(e.outline, f);
            testing::ForPairs(e.points, f);
            for (int i = 0; i < e.contours.count; ++i) contour(e.contours.items[i]);
            for (int i = 0; i < e.annotationGroups.count; ++i) group(e.annotationGroups.items[i]);
        };
        element(sheet);
        for (int i = 0; i < sheet.parts.count; ++i) element(sheet.parts.items[i]);
    }
    // The counterpart of ForMoved: the points of annotation groups, in the sheet and in its parts,
    // which transforms must leave alone.
    void ForFixed(const PairVisitor& f) {
        auto groups = [&](List<AnnotationGroup>& l) {
            for (int i = 0; i < l.count; ++i) testing::ForPairs(l.items[i].points, f);
        };
        groups(sheet.annotationGroups);
        for (int i = 0; i < sheet.parts.count; ++i) groups(sheet.parts.items[i].annotationGroups);
    }
    // Flattens the visited pairs to x, y, x, y and so on; true takes the pairs that move, false
    // those that stay.
    std::vector<double> Snapshot(bool moved) {
        std::vector<double> v;
        auto take = [&](double& x, double& y) {
            v.push_back(x);
            v.push_back(y);
        };
        moved ? ForMoved(take) : ForFixed(take);
        return v;
    }
    // Collects the flags of the outlines of the sheet and its parts; the vertices of contours are
    // not included.
    std::vector<int> Flags() {
        std::vector<int> f;
        auto element = [&](auto& e) {
            for (int i = 0; i < e.outline.count; ++i) f.push_back(e.outline.items[i].flags);
        };
        element(sheet);
        for (int i = 0; i < sheet.parts.count; ++i) element(sheet.parts.items[i]);
        return f;
    }
};

void ExpectNear(const std::vector<double>& a, const std::vector<double>& b) {
    // The sizes must match before the loop indexes both vectors. A failed ASSERT leaves this
    // helper but not the calling test, which goes on to its next check.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-9) << "coordinate " << i;
}

TEST(WholeTree, TranslationMovesEveryPairOfEveryLevel) {
    TechTree t, expected;
    // The expected tree is shifted pair by pair through ForMoved, while the other goes through the
    // library call. Its fixed points are never touched, so they serve as the reference for what
    // must stay.
    expected.ForMoved([](double& x, double& y) {
        x += 3.5;
        y -= 1.25;
    });
    TechResult r{};
    // A list of one that points at the tree's own sheet, so the result's translation changes t
    // directly and its snapshots show it.
    r.sheets = {1, &t.sheet};
    EXPECT_EQ(TranslateTechResult(&r, 3.5, -1.25), 1);
    ExpectNear(t.Snapshot(true), expected.Snapshot(true));
    ExpectNear(t.Snapshot(false), expected.Snapshot(false));
    EXPECT_EQ(t.Flags(), expected.Flags());
}

TEST(WholeTree, RotationTurnsEveryPairOfEveryLevel) {
    TechTree t, expected;
    const double a = 0.7, cx = 2, cy = -3;
    expected.ForMoved([&](double& x, double& y) {
        // Turns the offset from the centre and adds the centre back. Both new values are worked
        // out before either is stored, since the second one still needs the old x.
        const double nx = (x - cx) * std::cos(a) - (y - cy) * std::sin(a) + cx;
        const double ny = (x - cx) * std::sin(a) + (y - cy) * std::cos(a) + cy;
        x = nx;
        y = ny;
    });
    EXPECT_EQ(RotateTechSheetAbout(&t.sheet, a, cx, cy), 1);
    ExpectNear(t.Snapshot(true), expected.Snapshot(true));
    ExpectNear(t.Snapshot(false), expected.Snapshot(false));
    EXPECT_EQ(t.Flags(), expected.Flags());
}

// The tools' walk over a result's geometry meets exactly the pairs a
// transform moves, the plane points carried as such, and never the copies an
// annotation group keeps.
TEST(WholeTree, TheGeometryWalkMeetsWhatATransformMoves) {
    TechTree t;
    TechResult r{};
    r.sheets = {1, &t.sheet};
    std::vector<double> walked;
    auto leaf = [&](const auto&, const auto& list, GeometryRole role) {
        using T = std::remove_cvref_t<decltype(*list.items)>;
        EXPECT_EQ(role == GeometryRole::kCarried, (std::is_same_v<T, Point2>));
        for (int i = 0; i < list.count; ++i)
            Coordinates(list.items[i], [&](double x, double y) {
                walked.push_back(x);
                walked.push_back(y);
            });
    };
    EachGeometryList(r, leaf);
    std::vector<double> moved = t.Snapshot(true);
    // The walk need not visit lists in the order of ForMoved, so both sides are sorted. Nothing
    // has been computed on the numbers, so exact equality is right, and a list skipped or met
    // twice changes the size.
    std::sort(walked.begin(), walked.end());
    std::sort(moved.begin(), moved.end());
    EXPECT_EQ(walked, moved);
}

// A plane result with every list filled; all of it moves.
struct PlaneTree {
    Store st;
    PlaneSheet sheet{};
    PlaneTree() {
        // As in TechTree, a running number and a fixed order of calls make two trees identical and
        // keep the lists distinct.
        double k = 1;
        auto ps = [&](int n) {
            std::vector<Point2> v;
            for (int i = 0; i < n; ++i, k += 1) v.push_back(P(k, -2 * k));
            return st.Make(v);
        };
        auto segs = [&](int n) {
            std::vector<Segment> v;
            // The first segment built has k = 10, after five outline points and four polyline
            // points, and runs from (10, 10.5) to (-10, 2.5).
            for (int i = 0; i < n; ++i, k += 1) v.push_back({k, k + 0.5, -k, k * 0.25});
            return SegmentList{st.Make(v)};
        };
        auto group = [&]() {
            PlaneGroup g{};
            g.points = ps(3);
            g.polylines = st.Make({Polyline{ps(2)}, Polyline{ps(3)}});
            g.segmentLists = st.Make({segs(2)});
            return g;
        };
        sheet.outline = ps(5);
        sheet.polylines = st.Make({Polyline{ps(4)}});
        sheet.segmentLists = st.Make({segs(3), segs(1)});
        sheet.groups = st.Make({group(), group()});
    }
    // Visits both ends of each segment and each point, at sheet level and then inside each group.
    // There is no counterpart for fixed pairs, because everything on the plane side moves.
    void ForAll(const PairVisitor& f) {
        auto segments = [&](List<SegmentList>& l) {
            for (int i = 0; i < l.count; ++i)
                for (int j = 0; j < l.items[i].segments.count; ++j) {
                    Segment& s = l.items[i].segments.items[j];
                    f(s.x1, s.y1);
                    f(s.x2, s.y2);
                }
        };
        auto polylines = [&](List<Polyline>& l) {
            for (int i = 0; i < l.count; ++i) testing::ForPairs(l.items[i].points, f);
        };
        testing::ForPairs(sheet.outline, f);
        polylines(sheet.polylines);
        segments(sheet.segmentLists);
        for (int i = 0; i < sheet.groups.count; ++i) {
            testing::ForPairs(sheet.groups.items[i].points, f);
            polylines(sheet.groups.items[i].polylines);
            segments(sheet.groups.items[i].segmentLists);
        }
    }
    std::vector<double> Snapshot() {
        std::vector<double> v;
        ForAll([&](double& x, double& y) {
            v.push_back(x);
            v.push_back(y);
        });
        return v;
    }
};

TEST(WholeTree, PlaneResultTranslationAndSheetRotation) {
    PlaneTree t, expected;
    PlaneResult r{{1, &t.sheet}};
    expected.ForAll([](double& x, double& y) {
        x -= 7;
        y += 0.5;
    });
    EXPECT_EQ(TranslatePlaneResult(&r, -7, 0.5), 1);
    ExpectNear(t.Snapshot(), expected.Snapshot());

    // Continues from the shifted trees rather than from fresh ones, so the expected tree carries
    // both steps. This rotation has no centre argument and turns about the origin.
    expected.ForAll([](double& x, double& y) {
        const double nx = std::cos(-1.1) * x - std::sin(-1.1) * y;
        const double ny = std::sin(-1.1) * x + std::cos(-1.1) * y;
        x = nx;
        y = ny;
    });
    EXPECT_EQ(RotatePlaneSheet(&t.sheet, -1.1), 1);
    ExpectNear(t.Snapshot(), expected.Snapshot());
}

// ---- rotation ----------------------------------------------------------------------------------

TEST(Rotate, PointsAndPairs) {
    // Positive angles turn counter-clockwise: (1, 0) goes to (0, 1) after a quarter turn. The
    // cosine of the rounded pi / 2 is not exactly 0, hence a tolerance instead of equality.
    Point2 p{1, 0};
    EXPECT_EQ(RotatePoint(&p, std::numbers::pi / 2), 1);
    EXPECT_NEAR(p.x, 0, 1e-15);
    EXPECT_NEAR(p.y, 1, 1e-15);
    p = {2, 1};
    EXPECT_EQ(RotatePointAbout(&p, std::numbers::pi, 1, 1), 1);
    EXPECT_NEAR(p.x, 0, 1e-15);
    EXPECT_NEAR(p.y, 1, 1e-15);
    double x = 0, y = 2;
    EXPECT_EQ(RotateXY(&x, &y, -std::numbers::pi / 2), 1);
    EXPECT_NEAR(x, 2, 1e-15);
    EXPECT_NEAR(y, 0, 1e-15);
    // Starts from the (2, 0) left by the call before. Seen from the centre (2, 1) that is (0, -1),
    // which a quarter turn takes to (1, 0), so the pair ends at (3, 1).
    EXPECT_EQ(RotateXYAbout(&x, &y, std::numbers::pi / 2, 2, 1), 1);
    EXPECT_NEAR(x, 3, 1e-15);
    EXPECT_NEAR(y, 1, 1e-15);
    EXPECT_EQ(RotateXY(nullptr, &y, 1), -1);

    ContourVertex v = V(0, 3, kVertexLeadIn);
    v.aux2 = 9;
    EXPECT_EQ(RotateVertex(&v, std::numbers::pi / 2), 1);
    EXPECT_NEAR(v.x, -3, 1e-15);
    EXPECT_EQ(v.flags, kVertexLeadIn);
    EXPECT_EQ(v.aux2, 9);
    // The vertex already lies on the centre, so half a turn has to leave it there; adding the
    // centre back with the wrong sign would show.
    EXPECT_EQ(RotateVertexAbout(&v, std::numbers::pi, -3, 0), 1);
    EXPECT_NEAR(v.y, 0, 1e-15);

    Point2 pts[] = {P(1, 0), P(0, 1)};
    EXPECT_EQ(RotatePoints(pts, 2, std::numbers::pi), 1);
    EXPECT_NEAR(pts[1].y, -1, 1e-15);
    // A second half turn on top of the first brings (0, 1) back from (0, -1).
    EXPECT_EQ(RotatePointsAbout(pts, 2, std::numbers::pi, 0, 0), 1);
    EXPECT_NEAR(pts[1].y, 1, 1e-15);
    // A null array is refused even when the count is 0, so the functions on raw arrays do not
    // treat it as an empty list.
    EXPECT_EQ(RotatePoints(nullptr, 0, 1), -1);
    EXPECT_EQ(RotateVertices(nullptr, 0, 1), -1);
    EXPECT_EQ(RotateVerticesAbout(&v, 1, 0, 0, 0), 1);
    EXPECT_EQ(RotatePoint(nullptr, 1), -1);
    EXPECT_EQ(RotateVertex(nullptr, 1), -1);
}

// Every rotating level, each about a centre: its pairs compared with the
// pairs rotated one by one.
TEST(Rotate, EveryLevelAgainstPointwise) {
    const double a = 2.3, cx = -1, cy = 4;
    // The reference formula, written out here independently of the library, with the same centre
    // for each level in this test.
    auto turn = [&](double x, double y) {
        return P((x - cx) * std::cos(a) - (y - cy) * std::sin(a) + cx,
                 (x - cx) * std::sin(a) + (y - cy) * std::cos(a) + cy);
    };
    Store st;
    auto near = [](Point2 got, Point2 want) {
        EXPECT_NEAR(got.x, want.x, 1e-12);
        EXPECT_NEAR(got.y, want.y, 1e-12);
    };

    Polyline pl{st.Make({P(1, 2), P(3, 5)})};
    EXPECT_EQ(RotatePolylineAbout(&pl, a, cx, cy), 1);
    near(pl.points.items[1], turn(3, 5));
    Polyline emptyLine{};
    // Differs from translation: rotating a polyline or segment list with no members returns 1.
    // Only the null record is refused at these two levels.
    EXPECT_EQ(RotatePolyline(&emptyLine, a), 1);

    SegmentList sl{st.Make({Segment{1, 2, 3, 4}})};
    EXPECT_EQ(RotateSegmentListAbout(&sl, a, cx, cy), 1);
    near({sl.segments.items[0].x1, sl.segments.items[0].y1}, turn(1, 2));
    near({sl.segments.items[0].x2, sl.segments.items[0].y2}, turn(3, 4));
    SegmentList emptyList{};
    EXPECT_EQ(RotateSegmentList(&emptyList, a), 1);

    Contour c{};
    c.vertices = st.Make({V(1, 1)});
    c.points = st.Make({P(2, 2)});
    EXPECT_EQ(RotateContourAbout(&c, a, cx, cy), 1);
    near({c.vertices.items[0].x, c.vertices.items[0].y}, turn(1, 1));
    // The points of a contour turn along with its vertices, while the points of an annotation
    // group below keep x = 5.
    near(c.points.items[0], turn(2, 2));

    AnnotationGroup g{};
    g.lines = st.Make({L(1, 0, 0, 1)});
    g.points = st.Make({P(5, 5)});
    EXPECT_EQ(RotateAnnotationGroupAbout(&g, a, cx, cy), 1);
    near({g.lines.items[0].end.x, g.lines.items[0].end.y}, turn(0, 1));
    EXPECT_EQ(g.points.items[0].x, 5);

    PlaneGroup pg{};
    pg.points = st.Make({P(7, 8)});
    pg.polylines = st.Make({Polyline{st.Make({P(1, 1)})}});
    EXPECT_EQ(RotatePlaneGroupAbout(&pg, a, cx, cy), 1);
    near(pg.points.items[0], turn(7, 8));
    near(pg.polylines.items[0].points.items[0], turn(1, 1));

    TechPart tp{};
    tp.outline = st.Make({V(1, 2)});
    tp.points = st.Make({P(3, 4)});
    tp.contours = st.Make({c, c});
    tp.annotationGroups = st.Make({g});
    // No centre is given, so the expected place of (1, 2) is worked out about the origin and turn
    // cannot be used.
    EXPECT_EQ(RotateTechPart(&tp, a), 1);
    near({tp.outline.items[0].x, tp.outline.items[0].y},
         P(std::cos(a) * 1 - std::sin(a) * 2, std::sin(a) * 1 + std::cos(a) * 2));

    EXPECT_EQ(RotatePolyline(nullptr, a), -1);
    EXPECT_EQ(RotateSegmentList(nullptr, a), -1);
    EXPECT_EQ(RotateContour(nullptr, a), -1);
    EXPECT_EQ(RotateAnnotationGroup(nullptr, a), -1);
    EXPECT_EQ(RotatePlaneGroup(nullptr, a), -1);
    EXPECT_EQ(RotatePlaneSheet(nullptr, a), -1);
    EXPECT_EQ(RotateTechPart(nullptr, a), -1);
    EXPECT_EQ(RotateTechSheet(nullptr, a), -1);
}

// A composite rotation that cannot finish leaves everything as it was.
TEST(Rotate, FailedRotationLeavesTheLevelUnchanged) {
    struct Case {
        const char* why;
        // Removes one array that the rotation needs. It is applied to both trees, so their
        // snapshots have the same length and differ only if the failed call changed something.
        void (*spoil)(TechTree&);
    } techCases[] = {
        {"sheet without points array", [](TechTree& t) { t.sheet.points = {0, nullptr}; }},
        {"sheet without outline array", [](TechTree& t) { t.sheet.outline = {0, nullptr}; }},
        {"second part without outline array",
         [](TechTree& t) { t.sheet.parts.items[1].outline = {0, nullptr}; }},
        {"first part without points array",
         [](TechTree& t) { t.sheet.parts.items[0].points = {0, nullptr}; }},
    };
    for (const Case& c : techCases) {
        SCOPED_TRACE(c.why);
        TechTree t, before;
        c.spoil(t);
        c.spoil(before);
        EXPECT_EQ(RotateTechSheet(&t.sheet, 1.0), -1);
        ExpectNear(t.Snapshot(true), before.Snapshot(true));
    }

    {
        SCOPED_TRACE("plane sheet whose first group has no points array");
        PlaneTree t, before;
        // The group still has polylines and segments that could be turned; a missing points array
        // in it must stop the rotation of the whole sheet, outline included.
        t.sheet.groups.items[0].points = {0, nullptr};
        before.sheet.groups.items[0].points = {0, nullptr};
        EXPECT_EQ(RotatePlaneSheet(&t.sheet, 1.0), -1);
        ExpectNear(t.Snapshot(), before.Snapshot());
    }
    {
        SCOPED_TRACE("plane sheet without outline array");
        PlaneTree t, before;
        t.sheet.outline = {0, nullptr};
        before.sheet.outline = {0, nullptr};
        EXPECT_EQ(RotatePlaneSheet(&t.sheet, 1.0), -1);
        ExpectNear(t.Snapshot(), before.Snapshot());
    }
    {
        SCOPED_TRACE("empty lists with their arrays present are fine");
        Store st;
        PlaneGroup g{};
        // The count is 0 in both groups here; what decides between 1 and -1 is whether the points
        // array exists. The group's polylines and segment lists are left without arrays, and that
        // is accepted.
        g.points = st.EmptyWithArray<Point2>();
        EXPECT_EQ(RotatePlaneGroup(&g, 1.0), 1);
        PlaneGroup none{};
        EXPECT_EQ(RotatePlaneGroup(&none, 1.0), -1);
        TechPart p{};
        p.points = st.EmptyWithArray<Point2>();
        // A part needs both its points and its outline array, even with no elements in them. Its
        // contours and annotation groups may be missing altogether.
        p.outline = st.EmptyWithArray<ContourVertex>();
        EXPECT_EQ(RotateTechPart(&p, 1.0), 1);
    }
}

// Groups are optional for a sheet: a null list with count 0 does not fail the rotation, unlike a
// missing outline array.
TEST(Rotate, SheetWithPolylinesAndOutlineButNoGroups) {
    PlaneTree t, expected;
    t.sheet.groups = {0, nullptr};
    expected.sheet.groups = {0, nullptr};
    expected.ForAll([](double& x, double& y) {
        // A quarter turn written without sine and cosine: (x, y) becomes (-y, x), so the first
        // outline point (1, -2) goes to (2, 1).
        const double nx = -y, ny = x;
        x = nx;
        y = ny;
    });
    EXPECT_EQ(RotatePlaneSheet(&t.sheet, std::numbers::pi / 2), 1);
    ExpectNear(t.Snapshot(), expected.Snapshot());
}

}  // namespace
}  // namespace fw
