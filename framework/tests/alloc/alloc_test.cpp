// Block sizes and allocation failures of the list, copy and convert
// operations.  Leaks after a failure are found by the leak checkers the
// sanitizer and valgrind runs use.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../model_fixtures.h"
#include "alloc_probe.h"
#include "lists.h"
#include "orient.h"
#include "remove.h"
#include "results.h"
#include "develop.h"
#include "technology.h"

namespace fw {
namespace {

using testing::Probe;
using testing::ResetProbe;
using testing::Text;

// ---- exact sizes -------------------------------------------------------------

// Appending one record at a time grows the block geometrically: n appends
// make about log2(n) requests, whether the list began empty or as an exactly
// sized copy, and removals allocate nothing.
TEST(ListsGrowth, AppendsAreAmortisedAndRemovalsAllocateNothing) {
    TechSheet sheet{};
    ResetProbe();
    AppendPart(&sheet);
    EXPECT_EQ(Probe().lastCount, 1) << "append to an empty list";
    EXPECT_EQ(Probe().lastSize, sizeof(TechPart));
    for (int i = 1; i < 1000; ++i) AppendPart(&sheet)->kind = i;
    EXPECT_LE(Probe().calls, 12) << "1000 appends";
    EXPECT_GE(ArrayCapacity(sheet.parts.items, sizeof(TechPart)), 1000);
    ResetProbe();
    EXPECT_EQ(InsertPart(&sheet, 0, 0), nullptr);
    EXPECT_EQ(InsertPart(&sheet, kInsertAfter, 1000), nullptr);
    EXPECT_EQ(InsertPart(&sheet, kInsertBefore, -1), nullptr);
    EXPECT_EQ(Probe().calls, 0) << "refused inserts allocate nothing";
    for (int i = 0; i < 999; ++i) ASSERT_EQ(RemovePart(&sheet, 0), 1);
    EXPECT_EQ(Probe().calls, 0) << "removals move the records down in their block";
    ASSERT_EQ(sheet.parts.count, 1);
    EXPECT_EQ(sheet.parts.items[0].kind, 999);
    EXPECT_EQ(RemovePart(&sheet, 0), 1);
    EXPECT_EQ(sheet.parts.items, nullptr) << "the last removal releases the block";

    // An exactly sized copy has no room: its first append moves it once.
    TechResult tech{};
    for (int i = 0; i < 3; ++i) AppendTechSheet(&tech);
    for (int i = 0; i < 300; ++i) AppendVertexXY(&tech.sheets.items[1].outline.items,
                                                 &tech.sheets.items[1].outline.count, i, 0);
    TechResult copy{};
    ASSERT_EQ(CopyTechResult(&copy, &tech), 1);
    List<ContourVertex>& outline = copy.sheets.items[1].outline;
    ResetProbe();
    for (int i = 300; i < 1200; ++i) AppendVertexXY(&outline.items, &outline.count, i, 0);
    EXPECT_LE(Probe().calls, 3) << "appends to the copy";
    ASSERT_EQ(outline.count, 1200);
    for (int i = 0; i < 1200; ++i) ASSERT_EQ(outline.items[i].x, i);
    FreeTechResult(&copy);
    FreeTechResult(&tech);
}

// Records appended or inserted from the list itself arrive intact, also when
// the block has room and the records behind the slot move.
TEST(ListsGrowth, RecordsCopiedFromTheListItself) {
    ContourVertex* v = nullptr;
    int32_t n = 0;
    for (int i = 0; i < 5; ++i) AppendVertexXY(&v, &n, i, 0);
    ASSERT_GT(ArrayCapacity(v, sizeof(ContourVertex)), 5) << "the case needs room";
    InsertVertexAt(&v, &n, kInsertBefore, 0, &v[4]);
    AppendVertices(&v, &n, v, 3);
    InsertVertices(&v, &n, kInsertBefore, 1, v + 5, 2);
    std::vector<double> xs;
    for (int i = 0; i < n; ++i) xs.push_back(v[i].x);
    EXPECT_EQ(xs, (std::vector<double>{4, 4, 4, 0, 1, 2, 3, 4, 4, 0, 1}));
    ReleaseArray(v);
}

TEST(ResultsExactSize, CopiesAllocateEachArrayAtItsFinalSize) {
    PlaneResult plane{};
    testing::BuildSamplePlane(plane);
    TechResult tech{};
    ResetProbe();
    ASSERT_EQ(PlaneToTechnology(&tech, &plane), 1);
    // sheets; sheet 0: part (its group, its lines, its contour with points
    // and vertices, points, outline), group with lines, contour with points
    // and vertices, points, outline; sheet 1: points, outline.
    EXPECT_EQ(Probe().calls, 1 + (1 + 1 + 1 + 1 + 2 + 2) + (1 + 1) + (1 + 2) + 2 + 2);
    TechResult copy{};
    ResetProbe();
    ASSERT_EQ(CopyTechResult(&copy, &tech), 1);
    EXPECT_EQ(Probe().calls, int64_t(testing::BlocksOf(tech).size()))
        << "one block per array of the source, no more";
    FreeTechResult(&copy);
    FreeTechResult(&tech);
    FreePlaneResult(&plane);
}

// Every block of records is cleared to zero before it is released, flat
// records (points, vertices, outlines) as well as records that own blocks.
TEST(ResultsFree, ClearsEveryBlockOfRecordsBeforeReleasingIt) {
    PlaneResult plane{};
    testing::BuildSamplePlane(plane);
    TechResult tech{};
    ASSERT_EQ(PlaneToTechnology(&tech, &plane), 1);
    testing::WatchReleases(true);
    TechResult copy{};
    ASSERT_EQ(CopyTechResult(&copy, &tech), 1);
    FreeTechResult(&copy);
    testing::ReleaseWatch& w = testing::Releases();
    EXPECT_GE(w.released, 10);
    EXPECT_EQ(w.uncleared, 0) << "of " << w.released << " blocks released";
    EXPECT_TRUE(w.blocks.empty()) << "every block of the copy is released";
    testing::WatchReleases(false);
    FreeTechResult(&tech);
    FreePlaneResult(&plane);
}

// ---- failures while growing or shrinking -------------------------------------------

// A full block: growing it must allocate.
TEST(ListsAllocationFailure, LeavesTheListAsItWas) {
    TechSheet sheet{};
    AppendPart(&sheet)->kind = 1;
    AppendPart(&sheet)->kind = 2;
    testing::AddVertices(sheet.parts.items[1].outline, 3, 0);
    while (sheet.parts.count < ArrayCapacity(sheet.parts.items, sizeof(TechPart))) AppendPart(&sheet);
    const int32_t full = sheet.parts.count;
    const TechPart* before = sheet.parts.items;

    ResetProbe(1);
    EXPECT_EQ(AppendPart(&sheet), nullptr);
    ResetProbe(1);
    EXPECT_EQ(InsertPart(&sheet, kInsertBefore, 0), nullptr);
    ResetProbe();
    EXPECT_EQ(sheet.parts.items, before);
    ASSERT_EQ(sheet.parts.count, full);
    EXPECT_EQ(sheet.parts.items[0].kind, 1);
    EXPECT_EQ(sheet.parts.items[1].outline.count, 3) << "nothing freed";

    ContourVertex* v = nullptr;
    int32_t n = 0;
    AppendBlankVertices(&v, &n, 5);
    AppendBlankVertices(&v, &n, int32_t(ArrayCapacity(v, sizeof(ContourVertex))) - 5);
    const int32_t vertices = n;
    const ContourVertex* block = v;
    const ContourVertex source[2] = {};
    ResetProbe(1);
    EXPECT_EQ(AppendVertices(&v, &n, source, 2), -1);
    ResetProbe(1);
    EXPECT_EQ(InsertVertexXY(&v, &n, kInsertAfter, 1, 1, 1), nullptr);
    ResetProbe();
    EXPECT_EQ(v, block);
    EXPECT_EQ(n, vertices);
    ReleaseArray(v);
    FreeTechSheet(&sheet);
}

// ---- failures while copying or converting ------------------------------------------

// Runs op once to count its allocations, then fails each of them in turn:
// every failed run returns -1, leaves the destination zeroed (with what it
// held before freed) and the source untouched.
template <class D, class S>
void ExpectEveryFailureCleansUp(int (*op)(D*, const S*), int (*freeDest)(D*), const S& source) {
    const std::string before = Text(source);
    D dest{};
    ResetProbe();
    ASSERT_EQ(op(&dest, &source), 1);
    const int64_t allocations = Probe().calls;
    ASSERT_GT(allocations, 0);
    freeDest(&dest);
    for (int64_t k = 1; k <= allocations; ++k) {
        D spare{};
        ResetProbe();
        ASSERT_EQ(op(&spare, &source), 1);  // a destination that owns blocks
        ResetProbe(k);
        EXPECT_EQ(op(&spare, &source), -1) << "failing allocation " << k;
        ResetProbe();
        EXPECT_TRUE(testing::IsZero(spare)) << "failing allocation " << k << ": " << Text(spare);
        EXPECT_EQ(Text(source), before);
        freeDest(&spare);
    }
}

TEST(ResultsAllocationFailure, CopiesAndConversionsFreeWhatTheyMade) {
    TechResult tech{};
    testing::BuildSampleTech(tech);
    PlaneResult plane{};
    testing::BuildSamplePlane(plane);
    SpaceResult space{};
    testing::BuildSampleSpace(space);
    SpaceDrawing drawing{};
    ASSERT_EQ(SpaceResultToDrawing(&drawing, &space), 1);

    ExpectEveryFailureCleansUp(CopyTechResult, FreeTechResult, tech);
    ExpectEveryFailureCleansUp(CopyTechSheet, FreeTechSheet, tech.sheets.items[0]);
    ExpectEveryFailureCleansUp(CopyPlaneResult, FreePlaneResult, plane);
    ExpectEveryFailureCleansUp(PlaneToTechnology, FreeTechResult, plane);
    ExpectEveryFailureCleansUp(TechnologyToPlane, FreePlaneResult, tech);
    // Levels that fill several lists, so that a failure can come after
    // one of them is complete.
    ExpectEveryFailureCleansUp(PlaneSheetToTechSheet, FreeTechSheet, plane.sheets.items[0]);
    ExpectEveryFailureCleansUp(PlaneGroupToPart, FreePart, plane.sheets.items[0].groups.items[0]);
    ExpectEveryFailureCleansUp(TechSheetToPlaneSheet, FreePlaneSheet, tech.sheets.items[0]);
    ExpectEveryFailureCleansUp(PartToPlaneGroup, FreePlaneGroup, tech.sheets.items[0].parts.items[0]);
    ExpectEveryFailureCleansUp(PolylineToContour, FreeContour,
                               plane.sheets.items[0].polylines.items[0]);
    ExpectEveryFailureCleansUp(SpaceResultToDrawing, FreeSpaceDrawing, space);
    ExpectEveryFailureCleansUp(DrawingToSpaceResult, FreeSpaceResult, drawing);

    const Point2 points[2] = {{1, 2}, {3, 4}};
    ResetProbe(1);
    EXPECT_EQ(Points2ToVertices(points, 2), nullptr);
    ResetProbe();

    FreeSpaceDrawing(&drawing);
    FreeSpaceResult(&space);
    FreePlaneResult(&plane);
    FreeTechResult(&tech);
}

// Long lists are copied and converted on several threads: whichever record's
// allocation fails, and whatever the other threads are doing then, the run
// gives -1 and leaves the destination zeroed, with nothing leaked (the
// sanitizer build checks that) and nothing freed twice.
template <class D, class S>
void ExpectLongListFailureCleansUp(int (*op)(D*, const S*), int (*freeDest)(D*), const S& source) {
    D dest{};
    ResetProbe();
    ASSERT_EQ(op(&dest, &source), 1);
    const int64_t allocations = Probe().calls;
    freeDest(&dest);
    for (const int64_t k : {int64_t(1), int64_t(2), allocations / 3, allocations / 2,
                            allocations - 1, allocations}) {
        ResetProbe(k);
        EXPECT_EQ(op(&dest, &source), -1) << "failing allocation " << k << " of " << allocations;
        ResetProbe();
        EXPECT_TRUE(testing::IsZero(dest)) << "failing allocation " << k;
    }
}

TEST(ResultsAllocationFailure, LongListsCopiedInParallelFreeWhatTheyMade) {
    TechResult tech{};
    testing::BuildLongTech(tech, 1100);
    SpaceResult space{};
    testing::BuildLongSpace(space, 1100);
    ExpectLongListFailureCleansUp(CopyTechResult, FreeTechResult, tech);
    ExpectLongListFailureCleansUp(TechnologyToPlane, FreePlaneResult, tech);
    ExpectLongListFailureCleansUp(SpaceResultToDrawing, FreeSpaceDrawing, space);
    FreeSpaceResult(&space);
    FreeTechResult(&tech);
}

// ---- failures while cutting notches --------------------------------------------

// A notch whose allocation fails is not cut half-way: the chain keeps every
// vertex it had (the flagged one with its flag) and -1 is returned.
TEST(NotchAllocationFailure, LeavesTheChainWhole) {
    const double xs[] = {0, 9, 10, 11, 20};
    ContourVertex original[5] = {};
    for (int i = 0; i < 5; ++i) original[i].x = xs[i];
    original[2].flags = kVertexAssemblyStop;
    for (int64_t k = 1;; ++k) {
        int32_t n = 5;
        auto* chain = static_cast<ContourVertex*>(AllocArray(n, sizeof(ContourVertex)));
        ASSERT_NE(chain, nullptr);
        std::memcpy(static_cast<void*>(chain), original, sizeof original);
        ResetProbe(k);
        const int result = CutVertexNotches(&chain, &n, kVertexAssemblyStop, -2, 4);
        const int64_t calls = Probe().calls;
        ResetProbe();
        if (result == 1) {
            EXPECT_EQ(n, 5) << "the notched chain";
            ReleaseArray(chain);
            break;
        }
        ASSERT_LE(k, calls);
        ASSERT_EQ(n, 5) << "failing allocation " << k;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(chain[i].x, xs[i]) << "failing allocation " << k << ", vertex " << i;
            EXPECT_EQ(chain[i].flags, original[i].flags) << "failing allocation " << k;
        }
        ReleaseArray(chain);
    }
}

// A thinning that cannot have its working room gives -1 and leaves the
// chain as it was: a short chain is thinned in a copy, a long one in its own
// array once all its room is had.
TEST(ThinningAllocationFailure, LeavesTheChainWhole) {
    for (const int32_t length : {300, 9000}) {
        std::vector<ContourVertex> original(static_cast<size_t>(length));
        // Close vertices that merge and a zigzag whose corners are kept, so
        // that both passes have moved vertices, then a long straight run with
        // noise just below the tolerance, whose bounds are needed.
        uint64_t r = 3;
        double x = 0;
        for (int32_t i = 0; i < length; ++i) {
            r = r * 6364136223846793005ull + 1442695040888963407ull;
            x += i < 100 ? 0.03 : 0.25;
            original[size_t(i)].x = x;
            original[size_t(i)].y = i >= 100 && i < 150 ? (i % 2) * 1.0 : 0.0999 * (double(r >> 11) / double(1ull << 52) - 1.0);
        }
        for (int64_t k = 1;; ++k) {
            int32_t n = length;
            auto* chain = static_cast<ContourVertex*>(AllocArray(n, sizeof(ContourVertex)));
            ASSERT_NE(chain, nullptr);
            std::memcpy(static_cast<void*>(chain), original.data(), sizeof(ContourVertex) * original.size());
            ResetProbe(k);
            const int result = SimplifyContour(&chain, &n, 0, 0.1);
            const int64_t calls = Probe().calls;
            ResetProbe();
            if (result == 1) {
                EXPECT_LT(n, length) << "the thinned chain";
                ReleaseArray(chain);
                break;
            }
            ASSERT_EQ(result, -1);
            ASSERT_LE(k, calls);
            ASSERT_EQ(n, length) << "failing allocation " << k;
            EXPECT_EQ(std::memcmp(chain, original.data(), sizeof(ContourVertex) * original.size()), 0)
                << length << " vertices, failing allocation " << k;
            ReleaseArray(chain);
        }
    }
}

// A large 3D result converted as it is released: whichever allocation fails,
// the drawing is left zeroed and the result, partly cleared or not, is
// released whole (the sanitizer build finds a leak or a double free).
TEST(ResultsAllocationFailure, LargeResultMovedToADrawingFreesWhatItMade) {
    SpaceResult space{};
    testing::BuildHeavySpace(space, 3, 90000);  // 39 MB of triangles
    SpaceDrawing drawing{};
    ResetProbe();
    ASSERT_EQ(MoveSpaceResultToDrawing(&drawing, &space), 1);
    const int64_t allocations = Probe().calls;
    FreeSpaceDrawing(&drawing);
    FreeSpaceResult(&space);
    for (const int64_t k : {int64_t(1), int64_t(2), allocations / 2, allocations}) {
        testing::BuildHeavySpace(space, 3, 90000);
        ResetProbe(k);
        EXPECT_EQ(MoveSpaceResultToDrawing(&drawing, &space), -1) << "failing allocation " << k;
        ResetProbe();
        EXPECT_TRUE(testing::IsZero(drawing)) << "failing allocation " << k;
        EXPECT_EQ(FreeSpaceResult(&space), 1);
    }
}

// ---- failures while joining pieces into contours ------------------------------

// Two separate squares of line records become two contours.  A failure
// while joining adds only whole contours, and the count returned is the
// number of contours added, so that callers can give exactly those their
// kinds.
TEST(JoinAllocationFailure, AddsOnlyWholeContours) {
    const double squares[2][4][2] = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                                     {{5, 0}, {6, 0}, {6, 1}, {5, 1}}};
    for (int64_t k = 1;; ++k) {
        int32_t n = 0;
        auto* records = static_cast<LineRecord*>(AllocArray(8, sizeof(LineRecord)));
        ASSERT_NE(records, nullptr);
        for (const auto& square : squares) {
            for (int i = 0; i < 4; ++i) {
                LineRecord& r = records[n++];
                r.start.x = square[i][0];
                r.start.y = square[i][1];
                r.end.x = square[(i + 1) % 4][0];
                r.end.y = square[(i + 1) % 4][1];
            }
        }
        TechSheet sheet{};
        AppendContour(&sheet)->kind = 7;  // a contour already there
        ResetProbe(k);
        const int added = JoinLineRecordsIntoSheetContours(&records, &n, &sheet, 0.01);
        const int64_t calls = Probe().calls;
        ResetProbe();
        EXPECT_EQ(records, nullptr);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(sheet.contours.count, 1 + added) << "failing allocation " << k;
        for (int32_t i = 1; i < sheet.contours.count; ++i)
            EXPECT_EQ(sheet.contours.items[i].vertices.count, 5) << "failing allocation " << k;
        FreeTechSheet(&sheet);
        if (k > calls) {
            EXPECT_EQ(added, 2);
            break;
        }
    }
}

// A failed allocation while marking leaves the flags in place, so that the
// joint points are not lost without their marks.
TEST(MarkAllocationFailure, KeepsTheFlagsAndTheList) {
    for (int64_t k = 1;; ++k) {
        // Vertices 1 and 2 get marks, the last one none.
        ContourVertex chain[4] = {};
        for (int i = 0; i < 4; ++i) {
            chain[i].x = 10.0 * i;
            if (i > 0) chain[i].flags = kVertexAssemblyStop;
        }
        LineRecord* lines = nullptr;
        int32_t n = 0;
        ResetProbe(k);
        const int result =
            BuildMarksAtFlaggedVertices(chain, 4, kVertexAssemblyStop, &lines, &n, 0, 3);
        const int64_t calls = Probe().calls;
        ResetProbe();
        if (result == 1) {
            EXPECT_EQ(n, 2);
            for (const ContourVertex& v : chain) EXPECT_EQ(v.flags, 0);
            ReleaseArray(lines);
            break;
        }
        ASSERT_LE(k, calls);
        EXPECT_EQ(lines, nullptr) << "failing allocation " << k;
        EXPECT_EQ(n, 0) << "failing allocation " << k;
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(chain[i].flags, kVertexAssemblyStop) << "failing allocation " << k;
    }
}

// An edge allowance whose allocation fails anywhere, the cutting of its
// loops included, gives -1 and no output.
TEST(AllowanceAllocationFailure, GivesNoOutput) {
    // A concave corner makes a loop for the allowance to cut out.
    ContourVertex edge[4] = {};
    const double xy[4][2] = {{0, 0}, {10, 0}, {10, -1}, {20, -1}};
    for (int i = 0; i < 4; ++i) {
        edge[i].x = xy[i][0];
        edge[i].y = xy[i][1];
    }
    for (int64_t k = 1;; ++k) {
        ContourVertex* out = nullptr;
        int32_t n = 0;
        ResetProbe(k);
        const int result = BuildEdgeAllowance(edge, 4, 0, &out, &n, 2);
        const int64_t calls = Probe().calls;
        ResetProbe();
        if (k > calls) {
            EXPECT_EQ(result, 1);
            ReleaseArray(out);
            break;
        }
        EXPECT_EQ(result, -1) << "failing allocation " << k;
        EXPECT_EQ(out, nullptr) << "failing allocation " << k;
        EXPECT_EQ(n, 0) << "failing allocation " << k;
        ReleaseArray(out);
    }
}

}  // namespace
}  // namespace fw
