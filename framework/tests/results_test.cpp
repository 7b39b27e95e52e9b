/*
 * Checks freeing, deep copying and converting the technology, plane, space and drawing result
 * trees. Trees are compared by their text, by the sets of block addresses they own, and by whether
 * a record is all zero, so both the values and the ownership are covered. The tests go from zeroed
 * records through small samples to long lists, where a run on one thread is the reference for a
 * run on eight. The thread limit is shared state, so tests that set it put 0 back afterwards. The
 * page tests ask the system which pages are resident, and must do so before they read the memory.
 */
#include "results.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model_fixtures.h"
#include "parallel.h"

namespace fw {
namespace {

using testing::BlocksOf;
using testing::Disjoint;
using testing::IsZero;
using testing::Text;

// memset sets the padding bytes as well as the fields. The cast to void* keeps GCC from warning
// about a raw write over a class type.
template <class T> T Zeroed() {
    T r;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    return r;
}

// ---- all-zero records ------------------------------------------------------

template <class T> void ExpectFreeOfZero(int (*freeFn)(T*)) {
    // T is deduced from the function pointer, so a caller names just the function. Freeing a
    // record that owns nothing has to succeed with 1 and leave it zero, while a null record gives
    // -1.
    T r = Zeroed<T>();
    EXPECT_EQ(freeFn(&r), 1);
    EXPECT_TRUE(IsZero(r));
    EXPECT_EQ(freeFn(nullptr), -1);
}

// An empty source has to give an empty destination: an allocation for a list of no records would
// leave a pointer behind and fail the zero check.
template <class T> void ExpectCopyOfZero(int (*copyFn)(T*, const T*)) {
    const T source = Zeroed<T>();
    T dest = Zeroed<T>();
    EXPECT_EQ(copyFn(&dest, &source), 1);
    EXPECT_TRUE(IsZero(dest));
}

// Source and destination types differ here, and both are deduced from the converter. The text of
// the destination is printed on failure to show which field was filled.
template <class D, class S> void ExpectConvertOfZero(int (*convertFn)(D*, const S*)) {
    const S source = Zeroed<S>();
    D dest = Zeroed<D>();
    EXPECT_EQ(convertFn(&dest, &source), 1);
    EXPECT_TRUE(IsZero(dest)) << Text(dest);
}

TEST(ResultsZeroRecord, FreesCopiesAndConvertsToZeros) {
    ExpectFreeOfZero(FreeTechResult);
    ExpectFreeOfZero(FreeTechSheet);
    ExpectFreeOfZero(FreePart);
    ExpectFreeOfZero(FreeContour);
    ExpectFreeOfZero(FreeAnnotationGroup);
    ExpectFreeOfZero(FreePlaneResult);
    ExpectFreeOfZero(FreePlaneSheet);
    ExpectFreeOfZero(FreePlaneGroup);
    ExpectFreeOfZero(FreeSegmentList);
    ExpectFreeOfZero(FreePolyline);
    ExpectFreeOfZero(FreeSpaceResult);
    ExpectFreeOfZero(FreeSpaceBody);
    ExpectFreeOfZero(FreeSpaceSurface);
    ExpectFreeOfZero(FreeSpaceDrawing);
    ExpectFreeOfZero(FreeDrawingBody);
    ExpectFreeOfZero(FreeDrawingFace);

    ExpectCopyOfZero(CopyTechResult);
    ExpectCopyOfZero(CopyTechSheet);
    ExpectCopyOfZero(CopyPart);
    ExpectCopyOfZero(CopyContour);
    ExpectCopyOfZero(CopyAnnotationGroup);
    ExpectCopyOfZero(CopyPlaneResult);
    ExpectCopyOfZero(CopyPlaneSheet);
    ExpectCopyOfZero(CopyPlaneGroup);
    ExpectCopyOfZero(CopySegmentList);
    ExpectCopyOfZero(CopyPolyline);

    // PlaneSheetToTechSheet is not in this list, because it writes -1 into three fields even for a
    // zero source; the next test covers it. PlaneToTechnology does belong here, since a zero
    // result has no sheets to which those values could be given.
    ExpectConvertOfZero(PlaneToTechnology);
    ExpectConvertOfZero(PlaneGroupToPart);
    ExpectConvertOfZero(SegmentListToAnnotationGroup);
    ExpectConvertOfZero(PolylineToContour);
    ExpectConvertOfZero(TechnologyToPlane);
    ExpectConvertOfZero(TechSheetToPlaneSheet);
    ExpectConvertOfZero(PartToPlaneGroup);
    ExpectConvertOfZero(AnnotationGroupToSegmentList);
    ExpectConvertOfZero(ContourToPolyline);
    ExpectConvertOfZero(SpaceResultToDrawing);
    ExpectConvertOfZero(SpaceBodyToDrawingBody);
    ExpectConvertOfZero(SpaceSurfaceToDrawingFace);
    ExpectConvertOfZero(DrawingToSpaceResult);
    ExpectConvertOfZero(DrawingBodyToSpaceBody);
    ExpectConvertOfZero(DrawingFaceToSpaceSurface);
}

TEST(ResultsZeroRecord, ZeroPlaneSheetBecomesAnUnhandledTechSheet) {
    const PlaneSheet source = Zeroed<PlaneSheet>();
    TechSheet sheet = Zeroed<TechSheet>();
    ASSERT_EQ(PlaneSheetToTechSheet(&sheet, &source), 1);
    EXPECT_EQ(sheet.elementClass, -1);
    EXPECT_EQ(sheet.kind, -1);
    EXPECT_EQ(sheet.goodSide, -1);
    // Sets the three known fields back to zero, so that a single check then covers the rest of the
    // record.
    sheet.elementClass = sheet.kind = sheet.goodSide = 0;
    EXPECT_TRUE(IsZero(sheet));
}

// ---- free --------------------------------------------------------------------

TEST(ResultsFree, LeavesRootsZeroedAndIsHarmlessTwice) {
    TechResult tech{};
    testing::BuildSampleTech(tech);
    EXPECT_EQ(FreeTechResult(&tech), 1);
    EXPECT_EQ(tech.sheets.count, 0);
    EXPECT_EQ(tech.sheets.items, nullptr);
    EXPECT_EQ(tech.name, nullptr);
    EXPECT_EQ(tech.jobName, nullptr);
    EXPECT_TRUE(IsZero(tech));
    // The second free works because the first one left null pointers and zero counts. Without that
    // reset the same blocks would be released twice.
    EXPECT_EQ(FreeTechResult(&tech), 1);
    EXPECT_TRUE(IsZero(tech));

    PlaneResult plane{};
    testing::BuildSamplePlane(plane);
    EXPECT_EQ(FreePlaneResult(&plane), 1);
    EXPECT_EQ(FreePlaneResult(&plane), 1);
    EXPECT_TRUE(IsZero(plane));

    SpaceResult space{};
    testing::BuildSampleSpace(space);
    SpaceDrawing drawing{};
    ASSERT_EQ(SpaceResultToDrawing(&drawing, &space), 1);
    // Names are not produced by the conversion, so they are added by hand at the root and on a
    // face. The free then has to reach names at two depths of the tree.
    drawing.name = testing::NewName(u"model");
    drawing.bodies.items[0].faces.items[1].name = testing::NewName(u"wall");
    // The space tree goes first while the drawing still exists: the drawing owns its triangles and
    // has to be freed on its own.
    EXPECT_EQ(FreeSpaceResult(&space), 1);
    EXPECT_EQ(FreeSpaceDrawing(&drawing), 1);
    EXPECT_EQ(FreeSpaceDrawing(&drawing), 1);
    EXPECT_TRUE(IsZero(space));
    EXPECT_TRUE(IsZero(drawing));
}

// After a free the root has to be as good as a new one, so the sample builder can fill it again
// and finds no old sheets to add to.
TEST(ResultsFree, FreedRootCanBeFilledAgain) {
    TechResult tech{};
    testing::BuildSampleTech(tech);
    FreeTechResult(&tech);
    testing::BuildSampleTech(tech);
    EXPECT_EQ(tech.sheets.count, 2);
    FreeTechResult(&tech);
}

// ---- deep copy -----------------------------------------------------------------

// Copies source into a destination that already holds other blocks (which
// the copy must free) and checks the copy equals the source and shares none
// of its blocks.
template <class T> void ExpectDeepCopy(int (*copyFn)(T*, const T*), int (*freeFn)(T*),
                                       const T& source, const T& other) {
    T dest{};
    ASSERT_EQ(copyFn(&dest, &other), 1);  // dest now owns blocks of its own
    // The text is kept from before the copy, so a change made to the source by the copy itself
    // would show as well.
    const std::string before = Text(source);
    ASSERT_EQ(copyFn(&dest, &source), 1);
    EXPECT_EQ(Text(dest), before);
    EXPECT_EQ(Text(source), before);
    EXPECT_TRUE(Disjoint(BlocksOf(dest), BlocksOf(source)));
    // Source and destination are the same record here. A copy that emptied its destination first
    // would lose the very data it is about to read.
    EXPECT_EQ(copyFn(&dest, &dest), 1) << "copy onto itself";
    EXPECT_EQ(Text(dest), before);
    freeFn(&dest);
}

TEST(ResultsCopy, EveryLevelCopiesDeeply) {
    TechResult tech{}, other{};
    testing::BuildSampleTech(tech);
    testing::BuildSampleTech(other);
    // One changed letter makes the two technology trees differ, so anything left over from the
    // first copy shows in the text comparison.
    other.sheets.items[0].parts.items[0].name[0] = u'X';
    const TechSheet& sheet = tech.sheets.items[0];
    const TechSheet& otherSheet = other.sheets.items[0];
    ExpectDeepCopy(CopyTechResult, FreeTechResult, tech, other);
    ExpectDeepCopy(CopyTechSheet, FreeTechSheet, sheet, otherSheet);
    ExpectDeepCopy(CopyPart, FreePart, sheet.parts.items[0], otherSheet.parts.items[0]);
    // The destination is first filled from a contour of a part rather than of the sheet, so the
    // second copy has to replace blocks that came from another place in the tree.
    ExpectDeepCopy(CopyContour, FreeContour, sheet.contours.items[0],
                   otherSheet.parts.items[0].contours.items[0]);
    ExpectDeepCopy(CopyAnnotationGroup, FreeAnnotationGroup, sheet.annotationGroups.items[0],
                   otherSheet.parts.items[0].annotationGroups.items[0]);

    PlaneResult plane{}, otherPlane{};
    testing::BuildSamplePlane(plane);
    testing::BuildSamplePlane(otherPlane);
    const PlaneSheet& ps = plane.sheets.items[0];
    ExpectDeepCopy(CopyPlaneResult, FreePlaneResult, plane, otherPlane);
    // The destination first holds the second sample sheet, with an outline of three points against
    // five, so the copy also has to cope with a change of length.
    ExpectDeepCopy(CopyPlaneSheet, FreePlaneSheet, ps, otherPlane.sheets.items[1]);
    ExpectDeepCopy(CopyPlaneGroup, FreePlaneGroup, ps.groups.items[0],
                   otherPlane.sheets.items[0].groups.items[0]);
    ExpectDeepCopy(CopySegmentList, FreeSegmentList, ps.groups.items[0].segmentLists.items[0],
                   otherPlane.sheets.items[0].segmentLists.items[0]);
    ExpectDeepCopy(CopyPolyline, FreePolyline, ps.polylines.items[0],
                   otherPlane.sheets.items[0].groups.items[0].polylines.items[0]);

    // ExpectDeepCopy frees just its own destination. The records passed to it are references into
    // these four trees, which are still whole and are freed here from their roots.
    FreeTechResult(&tech);
    FreeTechResult(&other);
    FreePlaneResult(&plane);
    FreePlaneResult(&otherPlane);
}

// Long lists of records, and short lists over long blocks, are freed, copied
// and converted in ranges on several threads: the results are those of one
// run, record for record, and own blocks of their own.
void ExpectSeveralThreadsAsOne(const TechResult& tech, const PlaneResult& plane, const SpaceResult& space) {
    // Results are kept as text, because the trees themselves are freed at the end of each run and
    // their addresses would differ between runs anyway.
    struct Texts {
        std::string copy, planeToTech, techToPlane, drawing, drawingToSpace;
    };
    // Does the full set of copies and conversions under one thread limit. The frees are inside as
    // well, so they too run with that limit.
    auto run = [&](int threads) {
        SetMostThreads(threads);
        Texts t;
        TechResult copy{}, converted{};
        PlaneResult back{};
        SpaceDrawing drawing{};
        SpaceResult spaceBack{};
        EXPECT_EQ(CopyTechResult(&copy, &tech), 1);
        EXPECT_EQ(PlaneToTechnology(&converted, &plane), 1);
        EXPECT_EQ(TechnologyToPlane(&back, &tech), 1);
        EXPECT_EQ(SpaceResultToDrawing(&drawing, &space), 1);
        // Converts back the drawing made one step earlier, so the outcome can be compared with the
        // original space result.
        EXPECT_EQ(DrawingToSpaceResult(&spaceBack, &drawing), 1);
        EXPECT_TRUE(Disjoint(BlocksOf(copy), BlocksOf(tech)));
        // The texts have to be taken before the frees below empty the trees.
        t = {Text(copy), Text(converted), Text(back), Text(drawing), Text(spaceBack)};
        FreeTechResult(&copy);
        FreeTechResult(&converted);
        FreePlaneResult(&back);
        FreeSpaceDrawing(&drawing);
        FreeSpaceResult(&spaceBack);
        EXPECT_TRUE(IsZero(copy));
        EXPECT_TRUE(IsZero(drawing));
        // Puts 0 back so that the limit chosen for this run does not carry over into later tests.
        SetMostThreads(0);
        return t;
    };
    // The copy and the drawing turned back into a space result have an original to be compared
    // with. The other conversions have none here, so their run on eight threads is compared with
    // the run on one.
    const Texts one = run(1), several = run(8);
    EXPECT_EQ(one.copy, Text(tech));
    EXPECT_EQ(several.copy, one.copy);
    EXPECT_EQ(several.planeToTech, one.planeToTech);
    EXPECT_EQ(several.techToPlane, one.techToPlane);
    EXPECT_EQ(several.drawing, one.drawing);
    EXPECT_EQ(several.drawingToSpace, Text(space));
    EXPECT_EQ(one.drawingToSpace, Text(space));
}

TEST(ResultsLongLists, CopiesAndConversionsOnSeveralThreadsMatchOneRun) {
    // Four times 256 is 1024, which fits into 1100, while five times 256 is 1280 and does not.
    constexpr int kRecords = 1100;  // four ranges of at least 256
    TechResult tech{};
    testing::BuildLongTech(tech, kRecords);
    PlaneResult plane{};
    testing::BuildLongPlane(plane, kRecords);
    SpaceResult space{};
    testing::BuildLongSpace(space, kRecords);
    ASSERT_EQ(tech.sheets.count, kRecords);
    ASSERT_EQ(space.bodies.count, kRecords);
    ExpectSeveralThreadsAsOne(tech, plane, space);
    FreeTechResult(&tech);
    FreePlaneResult(&plane);
    FreeSpaceResult(&space);
}

// Three sheets and three bodies of a few megabytes each, as a mesh of many
// divisions has them: one range per record.
TEST(ResultsLongLists, FewRecordsOverLongBlocksOnSeveralThreadsMatchOneRun) {
    constexpr int kRecords = 3;
    TechResult tech{};
    testing::BuildHeavyTech(tech, kRecords, 20000);
    PlaneResult plane{};
    testing::BuildLongPlane(plane, kRecords);
    // The last argument differs for each sheet, 0, 1000 and 2000, so that outlines swapped between
    // sheets can be told apart.
    for (int i = 0; i < kRecords; ++i) testing::AddPoints(plane.sheets.items[i].outline, 50000, 1000.0 * i);
    SpaceResult space{};
    testing::BuildHeavySpace(space, kRecords, 8000);
    ASSERT_EQ(space.bodies.count, kRecords);
    // Confirms the shape this test depends on, here for the second surface of the last body; with
    // shorter lists the comparison would still pass but would no longer exercise long blocks.
    ASSERT_EQ(space.bodies.items[2].surfaces.items[1].triangles.count, 8000);
    ExpectSeveralThreadsAsOne(tech, plane, space);
    FreeTechResult(&tech);
    FreePlaneResult(&plane);
    FreeSpaceResult(&space);
}

// Few records, some over long lists and some light: the heavy ones are
// worked one after the other, each splitting its own lists, the light ones in
// ranges, and every record is made once, as in one run.
TEST(ResultsLongLists, FewHeavyAndLightRecordsOnSeveralThreadsMatchOneRun) {
    TechResult tech{};
    testing::BuildLongTech(tech, 4);
    // Sheets 0 and 2 of the four get long outlines and 1 and 3 stay light, so heavy and light
    // records alternate and a record skipped or made twice would show.
    for (int i : {0, 2}) testing::AddVertices(tech.sheets.items[i].outline, 30000, 1000.0 * i);
    PlaneResult plane{};
    testing::BuildLongPlane(plane, 3);
    // Here the heavy record is the middle one, with light sheets on both sides of it.
    testing::AddPoints(plane.sheets.items[1].outline, 70000, 0);
    SpaceResult space{};
    testing::BuildHeavySpace(space, 2, 15000);
    const Triangle small{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // Gives body 0 a third surface of a single triangle next to its two long ones, which mixes
    // heavy and light within one body too.
    detail::AppendOne(AppendSpaceSurface(&space.bodies.items[0])->triangles, &small);
    // AppendSpaceBody returns the new body and AppendSpaceSurface the new surface, so one
    // statement builds a third body with one surface of one triangle.
    detail::AppendOne(AppendSpaceSurface(AppendSpaceBody(&space))->triangles, &small);
    ASSERT_EQ(space.bodies.count, 3);
    ASSERT_EQ(space.bodies.items[0].surfaces.count, 3);
    ExpectSeveralThreadsAsOne(tech, plane, space);
    FreeTechResult(&tech);
    FreePlaneResult(&plane);
    FreeSpaceResult(&space);
}

// One body whose surfaces hold 70000 triangles each and one sheet of an
// outline of 70000 points: the flat records of each list are built in
// ranges side by side.
TEST(ResultsLongLists, OneLongFlatListOnSeveralThreadsMatchesOneRun) {
    TechResult tech{};
    testing::BuildHeavyTech(tech, 1, 70000);
    PlaneResult plane{};
    testing::BuildLongPlane(plane, 1);
    testing::AddPoints(plane.sheets.items[0].outline, 70000, 0);
    SpaceResult space{};
    testing::BuildHeavySpace(space, 1, 70000);
    // There is a single sheet and a single body, so work can be shared out only below that level;
    // the length of the list is what matters and is checked first.
    ASSERT_EQ(space.bodies.items[0].surfaces.items[0].triangles.count, 70000);
    ExpectSeveralThreadsAsOne(tech, plane, space);
    FreeTechResult(&tech);
    FreePlaneResult(&plane);
    FreeSpaceResult(&space);
}

// ---- clearing and handing back pages ---------------------------------------

// How many of the whole pages within [at, at + n) are resident.
int ResidentPages(const void* at, size_t n) {
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(at);
    // The start is rounded up and the end down, so pages covered in part are left out. With pages
    // of 4096 bytes, at = 4099 and n = 32773, first is 8192 and last is 36864, which makes 7 whole
    // pages.
    const uintptr_t first = (start + page - 1) / page * page, last = (start + n) / page * page;
    // A span inside one page gives last below first: for at = 100 and n = 2048 they are 0 and
    // 4096. The unsigned subtraction below would wrap round to a huge size.
    if (last <= first) return 0;
    std::vector<unsigned char> resident((last - first) / page);
    // mincore needs an address on a page boundary and writes one byte for each page, which is why
    // the span was rounded and the vector sized in pages.
    EXPECT_EQ(mincore(reinterpret_cast<void*>(first), last - first, resident.data()), 0);
    int count = 0;
    // Only the lowest bit of each byte tells whether the page is resident; the other bits carry no
    // promised meaning.
    for (unsigned char r : resident) count += r & 1;
    return count;
}

// The bytes cleared are zero and those around them kept, whether the pages
// among them are handed back or written; handed back, none stays resident.
TEST(ResultsClear, ClearsExactlyTheBytesAskedAndHandsBackWholePages) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // The block is larger than kOwnPagesBytes by three pages, so the ragged and shifted spans of
    // the table lie within a block above that size.
    const size_t bytes = kOwnPagesBytes + 3 * page;
    struct Case {
        // The span to clear, as an offset from the start of the block and a length in bytes. The
        // offset 3 and the extra 5 bytes make a span that does not begin and end on page
        // boundaries.
        size_t from, n;
        bool ownPages;
        int residentAfter;  // of the whole pages within, -1: all of them
    } cases[] = {
        {page + 3, 8 * page + 5, true, 0},  // ragged at both ends
        {2 * page, 4 * page, true, 0},      // whole pages only
        {page + 3, 8 * page + 5, false, -1},
        {100, page / 2, true, 0},  // within one page: written
        {0, bytes, true, 0},
    };
    for (const Case& c : cases) {
        auto* block = static_cast<unsigned char*>(AllocArrayUnset(int64_t(bytes), 1));
        ASSERT_NE(block, nullptr);
        // Does two jobs: it touches each page, so that the pages are resident before the call, and
        // it leaves a value other than zero, by which a byte cleared or missed can be recognized.
        std::memset(block, 0xAB, bytes);
        // Counted before clearing. It is the expected count for the row that must keep its pages,
        // whatever the alignment of the block.
        const int whole = ResidentPages(block + c.from, c.n);
        ClearArrayBytes(block + c.from, c.n, c.ownPages);
        // Residence first: a page handed back and read is resident again.
        EXPECT_EQ(ResidentPages(block + c.from, c.n), c.residentAfter < 0 ? whole : c.residentAfter)
            << "clearing " << c.n << " bytes from " << c.from;
        size_t wrong = 0;
        // A byte inside the span has to be 0 and one outside it still 0xAB. Mismatches are counted
        // and reported once, rather than with a failure for each of the many bytes.
        for (size_t i = 0; i < bytes; ++i)
            wrong += block[i] != (i >= c.from && i < c.from + c.n ? 0 : 0xAB);
        EXPECT_EQ(wrong, 0u) << "clearing " << c.n << " bytes from " << c.from;
        ReleaseArray(block);
    }
}

// Two drawings with the same bodies, faces and triangles, byte for byte.
void ExpectSameDrawing(const SpaceDrawing& got, const SpaceDrawing& want) {
    // Counts are compared before the items are indexed, at each level, because the loops and the
    // length given to memcmp come from want. A failed ASSERT leaves this function only; the
    // calling test goes on.
    ASSERT_EQ(got.bodies.count, want.bodies.count);
    for (int b = 0; b < want.bodies.count; ++b) {
        const DrawingBody &g = got.bodies.items[b], &w = want.bodies.items[b];
        ASSERT_EQ(g.faces.count, w.faces.count) << "body " << b;
        for (int f = 0; f < w.faces.count; ++f) {
            const auto &gt = g.faces.items[f].triangles, &wt = w.faces.items[f].triangles;
            ASSERT_EQ(gt.count, wt.count) << "body " << b << " face " << f;
            EXPECT_EQ(std::memcmp(gt.items, wt.items, sizeof(DrawingTriangle) * size_t(wt.count)), 0)
                << "body " << b << " face " << f;
        }
    }
}

// A result released right after its conversion gives the drawing the plain
// conversion gives, and is cleared as it goes, every triangle list left
// with count 0 for its release.  A large one (32 MB of triangles or more)
// hands the pages of a block mapped apart back; a small one keeps its
// pages, which the next calculation would fault in again.
TEST(ResultsMove, AResultIsClearedAsItIsConvertedAndOnlyALargeOneHandsPagesBack) {
    struct Case {
        const char* name;
        // The sizes in the names follow from 72 bytes a triangle: 20000 of them make 1.44 MB and
        // 2000 make 144 kB. With two surfaces a body, 120 bodies give 240 surfaces.
        int bodies, triangles;  // BuildHeavySpace: two surfaces a body
        // Goes by the whole result and not by one list: two surfaces of 260000 triangles make
        // about 37 MB together, and 240 surfaces of 144 kB about 35 MB, so both count as large
        // although no single list reaches 32 MB.
        bool large;
    } cases[] = {
        {"the sample", 0, 0, false},
        {"two surfaces of 1.4 MB", 1, 20000, false},
        {"two surfaces of 19 MB", 1, 260000, true},
        {"two surfaces of 35 MB, mapped apart", 1, 480000, true},
        {"240 surfaces of 144 kB", 120, 2000, true},
    };
    for (const Case& c : cases) {
        for (int threads : {1, 8}) {
            SCOPED_TRACE(std::string(c.name) + ", threads " + std::to_string(threads));
            SetMostThreads(threads);
            SpaceResult space{};
            // Zero bodies in the table selects the small sample in place of a built result.
            if (c.bodies == 0) {
                testing::BuildSampleSpace(space);
            } else {
                testing::BuildHeavySpace(space, c.bodies, c.triangles);
            }
            SpaceDrawing want{}, got{};
            // The reference has to be made first, while the space result is still whole, because
            // the move clears the triangles it reads.
            ASSERT_EQ(SpaceResultToDrawing(&want, &space), 1);
            // Resident pages of each triangle list before the move, in the order body, then
            // surface. The loop after the move walks the same order, so a running index is enough
            // to find the matching entry.
            std::vector<int> resident;
            for (int b = 0; b < space.bodies.count; ++b)
                for (int f = 0; f < space.bodies.items[b].surfaces.count; ++f) {
                    const List<Triangle>& list = space.bodies.items[b].surfaces.items[f].triangles;
                    resident.push_back(ResidentPages(list.items, sizeof(Triangle) * size_t(list.count)));
                }
            // The move empties the triangle lists but leaves the bodies, the surfaces and their
            // arrays in place, so the loops below can still walk the tree.
            ASSERT_EQ(MoveSpaceResultToDrawing(&got, &space), 1);
            ExpectSameDrawing(got, want);
            size_t k = 0;
            for (int b = 0; b < space.bodies.count; ++b)
                for (int f = 0; f < space.bodies.items[b].surfaces.count; ++f) {
                    const List<Triangle>& list = space.bodies.items[b].surfaces.items[f].triangles;
                    EXPECT_EQ(list.count, 0);
                    // The length comes from the reference drawing, because the count of the list
                    // itself is 0 by now.
                    const size_t n = sizeof(Triangle) * size_t(want.bodies.items[b].faces.items[f].triangles.count);
                    const auto* at = reinterpret_cast<const unsigned char*>(list.items);
                    ASSERT_NE(at, nullptr);
                    // The index has to advance for each surface, also where the value is not used
                    // below, or later surfaces would be compared with the wrong entry.
                    const int before = resident[k++];
                    // A small result must keep exactly the pages it had. In a large one, a list
                    // shorter than kOwnPagesBytes has no check on its pages, just on its bytes.
                    if (!c.large) {
                        EXPECT_EQ(ResidentPages(at, n), before) << "body " << b << " surface " << f;
                    } else if (n >= kOwnPagesBytes) {
                        // Only a page where two threads' ranges meet may stay.
                        EXPECT_LT(ResidentPages(at, n), threads);
                    }
                    // Comes after the residence checks because reading brings pages back in. A
                    // page handed back reads as zeros, so the same check holds for both ways of
                    // clearing.
                    EXPECT_EQ(std::count(at, at + n, 0), ptrdiff_t(n)) << "body " << b << " surface " << f;
                }
            // The lists still hold their arrays with a count of 0, so the release has to go by the
            // pointer and not by the count.
            EXPECT_EQ(FreeSpaceResult(&space), 1);
            EXPECT_TRUE(IsZero(space));
            FreeSpaceDrawing(&want);
            FreeSpaceDrawing(&got);
            SetMostThreads(0);
        }
    }
}

TEST(ResultsCopy, CopiedNamesAreIndependent) {
    TechResult tech{};
    testing::BuildSampleTech(tech);
    TechResult copy{};
    ASSERT_EQ(CopyTechResult(&copy, &tech), 1);
    TechSheet& sheet = copy.sheets.items[0];
    // Different addresses are needed before the writes below mean anything: with a shared name the
    // copy and the source would change together.
    ASSERT_NE(sheet.name, tech.sheets.items[0].name);
    EXPECT_EQ(testing::Utf8(sheet.name), "\"sheet A\"");
    // Writes into the copy, at the sheet and at the root, and then reads the source to see that
    // neither letter arrived there.
    sheet.name[0] = u'Z';
    copy.jobName[0] = u'J';
    EXPECT_EQ(testing::Utf8(tech.sheets.items[0].name), "\"sheet A\"");
    EXPECT_EQ(testing::Utf8(tech.jobName), "\"job\"");
    // Freeing the source leaves the copy whole.
    FreeTechResult(&tech);
    EXPECT_EQ(testing::Utf8(copy.sheets.items[0].parts.items[0].name), "\"part\"");
    // Reads deep into the copy after the source is gone. A list still shared with the source would
    // now point at released memory.
    EXPECT_EQ(copy.sheets.items[0].annotationGroups.items[0].lines.items[2].value, 92);
    FreeTechResult(&copy);
}

TEST(ResultsCopy, ListWithCountButNoArrayIsCopiedAsEmpty) {
    // The braces fill the list's count with 3 and its array with null. The copy has to go by the
    // missing array, since trusting the count would read through null.
    Polyline broken{{3, nullptr}};
    Polyline copy{};
    // The destination owns two points beforehand, so copying an empty list must also release what
    // was there. Afterwards it owns nothing, and no free is needed at the end.
    testing::AddPoints(copy.points, 2, 0);
    EXPECT_EQ(CopyPolyline(&copy, &broken), 1);
    EXPECT_EQ(copy.points.count, 0);
    EXPECT_EQ(copy.points.items, nullptr);
    EXPECT_EQ(CopyPolyline(nullptr, &broken), -1);
    EXPECT_EQ(CopyPolyline(&copy, nullptr), -1);
}

// ---- conversions -----------------------------------------------------------------

void ExpectVertexOf(const ContourVertex& v, const Point2& p) {
    // A vertex made from a plane point takes over x and y; the flags and the four aux fields have
    // no source in a point and have to be 0.
    EXPECT_EQ(v.x, p.x);
    EXPECT_EQ(v.y, p.y);
    EXPECT_EQ(v.flags, 0);
    EXPECT_EQ(v.aux1, 0);
    EXPECT_EQ(v.aux2, 0);
    EXPECT_EQ(v.aux3, 0);
    EXPECT_EQ(v.aux4, 0);
}

// The counts have to agree before the pairs are compared, because the loop indexes both arrays by
// the length of the points.
void ExpectVerticesOf(const List<ContourVertex>& vertices, const List<Point2>& points) {
    ASSERT_EQ(vertices.count, points.count);
    for (int i = 0; i < points.count; ++i) ExpectVertexOf(vertices.items[i], points.items[i]);
}

TEST(ResultsConvert, PlaneToTechnologyMakesOneElementPerPlaneElement) {
    PlaneResult plane{};
    testing::BuildSamplePlane(plane);
    TechResult tech{};
    testing::BuildSampleTech(tech);  // a non-empty destination is emptied first
    ASSERT_EQ(PlaneToTechnology(&tech, &plane), 1);

    // The destination had a name and a job name from the sample. A plane result has neither to
    // give, so null here also shows that the old ones were dropped.
    EXPECT_EQ(tech.name, nullptr);
    EXPECT_EQ(tech.jobName, nullptr);
    EXPECT_EQ(tech.surface, 0);
    EXPECT_EQ(tech.treeState, 0);
    ASSERT_EQ(tech.sheets.count, 2);
    const TechSheet& s = tech.sheets.items[0];
    const PlaneSheet& ps = plane.sheets.items[0];
    EXPECT_EQ(s.name, nullptr);
    // A converted sheet gets -1 in these three fields, whereas the part checked further down gets
    // 0 in the same ones.
    EXPECT_EQ(s.elementClass, -1);
    EXPECT_EQ(s.kind, -1);
    EXPECT_EQ(s.goodSide, -1);
    EXPECT_EQ(s.group, 0);
    EXPECT_EQ(s.number, 0);
    EXPECT_EQ(s.saved, 0);
    ASSERT_EQ(s.outline.count, 5);
    ExpectVerticesOf(s.outline, ps.outline);
    // The outline arrives twice, as vertices and as plain points. The points have to equal the
    // source in value but live in an array of their own.
    EXPECT_EQ(Text(s.points), Text(ps.outline));
    EXPECT_NE(s.points.items, ps.outline.items);

    ASSERT_EQ(s.parts.count, 1);
    const TechPart& part = s.parts.items[0];
    const PlaneGroup& group = ps.groups.items[0];
    EXPECT_EQ(part.elementClass, 0);
    EXPECT_EQ(part.kind, 0);
    EXPECT_EQ(part.goodSide, 0);
    ExpectVerticesOf(part.outline, group.points);
    EXPECT_EQ(Text(part.points), Text(group.points));
    ASSERT_EQ(part.contours.count, 1);
    ExpectVerticesOf(part.contours.items[0].vertices, group.polylines.items[0].points);
    EXPECT_EQ(Text(part.contours.items[0].points), Text(group.polylines.items[0].points));
    ASSERT_EQ(part.annotationGroups.count, 1);
    EXPECT_EQ(part.annotationGroups.items[0].lines.count, 2);

    ASSERT_EQ(s.contours.count, 1);
    ExpectVerticesOf(s.contours.items[0].vertices, ps.polylines.items[0].points);
    ASSERT_EQ(s.annotationGroups.count, 1);
    // The segments of a list go into the lines of the group, so its points stay empty.
    EXPECT_EQ(s.annotationGroups.items[0].points.count, 0);

    const TechSheet& s2 = tech.sheets.items[1];
    EXPECT_EQ(s2.outline.count, 3);
    EXPECT_EQ(s2.parts.count, 0);
    // An empty source list has to become a null array, not a block of no records.
    EXPECT_EQ(s2.parts.items, nullptr);

    FreeTechResult(&tech);
    FreePlaneResult(&plane);
}

TEST(ResultsConvert, SegmentsBecomeLineRecords) {
    // The two segments meet at (10, 0) and differ at their other ends, so a swap of start and end,
    // or of the two records, changes the checked numbers.
    SegmentList segments{};
    *AppendSegment(&segments) = {0, 0, 10, 0};
    *AppendSegment(&segments) = {10, 0, 10, 5};
    AnnotationGroup group{};
    ASSERT_EQ(SegmentListToAnnotationGroup(&group, &segments), 1);
    ASSERT_EQ(group.lines.count, 2);
    const LineRecord& a = group.lines.items[0];
    const LineRecord& b = group.lines.items[1];
    // A segment has nothing that corresponds to value and reserved, so both have to be 0 and not
    // left unset.
    EXPECT_EQ(a.value, 0);
    EXPECT_EQ(a.reserved, 0);
    EXPECT_EQ(a.start.x, 0);
    EXPECT_EQ(a.start.y, 0);
    EXPECT_EQ(a.end.x, 10);
    EXPECT_EQ(a.end.y, 0);
    EXPECT_EQ(b.start.x, 10);
    EXPECT_EQ(b.start.y, 0);
    EXPECT_EQ(b.end.x, 10);
    EXPECT_EQ(b.end.y, 5);
    // The flags are joined with OR, so the result is 0 only when all four of them are.
    EXPECT_EQ(a.start.flags | a.end.flags | b.start.flags | b.end.flags, 0);
    EXPECT_EQ(group.points.count, 0);
    SegmentList back{};
    // The way back keeps the four coordinates, which is everything a segment holds, so the text
    // has to match the original list.
    ASSERT_EQ(AnnotationGroupToSegmentList(&back, &group), 1);
    EXPECT_EQ(Text(back), Text(segments));
    FreeAnnotationGroup(&group);
    FreeSegmentList(&segments);
    FreeSegmentList(&back);
}

TEST(ResultsConvert, SpaceResultToDrawingKeepsCornerOrder) {
    SpaceResult space{};
    testing::BuildSampleSpace(space);
    SpaceDrawing drawing{};
    ASSERT_EQ(SpaceResultToDrawing(&drawing, &space), 1);
    EXPECT_EQ(drawing.name, nullptr);
    ASSERT_EQ(drawing.bodies.count, 2);
    const DrawingBody& body = drawing.bodies.items[0];
    EXPECT_EQ(body.name, nullptr);
    ASSERT_EQ(body.faces.count, 4);
    for (int f = 0; f < 4; ++f) {
        const DrawingFace& face = body.faces.items[f];
        const SpaceSurface& surface = space.bodies.items[0].surfaces.items[f];
        EXPECT_EQ(face.name, nullptr);
        EXPECT_EQ(face.treeState, 0);
        ASSERT_EQ(face.triangles.count, 2);
        for (int t = 0; t < 2; ++t) {
            const DrawingTriangle& dt = face.triangles.items[t];
            const Triangle& st = surface.triangles.items[t];
            EXPECT_EQ(dt.reserved, 0);
            // A plain triangle is rebuilt from the three corners so that both sides print in the
            // same form. Corners in another order would give another text and would turn the
            // triangle's facing.
            EXPECT_EQ(Text(Triangle{dt.a, dt.b, dt.c}), Text(st));
        }
    }
    // Corners are all that a space triangle holds, so converting the drawing back has to give the
    // same tree, in blocks of its own.
    SpaceResult back{};
    ASSERT_EQ(DrawingToSpaceResult(&back, &drawing), 1);
    EXPECT_EQ(Text(back), Text(space));
    EXPECT_TRUE(Disjoint(BlocksOf(back), BlocksOf(space)));

    // The per-level forms give the same as the whole-tree one.
    DrawingBody oneBody{};
    ASSERT_EQ(SpaceBodyToDrawingBody(&oneBody, &space.bodies.items[0]), 1);
    EXPECT_EQ(Text(oneBody), Text(body));
    SpaceBody bodyBack{};
    ASSERT_EQ(DrawingBodyToSpaceBody(&bodyBack, &oneBody), 1);
    EXPECT_EQ(Text(bodyBack), Text(space.bodies.items[0]));
    DrawingFace oneFace{};
    // Uses the other body, so that the single-surface form is compared with a different part of
    // the whole drawing.
    ASSERT_EQ(SpaceSurfaceToDrawingFace(&oneFace, &space.bodies.items[1].surfaces.items[0]), 1);
    EXPECT_EQ(Text(oneFace), Text(drawing.bodies.items[1].faces.items[0]));
    SpaceSurface faceBack{};
    ASSERT_EQ(DrawingFaceToSpaceSurface(&faceBack, &oneFace), 1);
    EXPECT_EQ(Text(faceBack), Text(space.bodies.items[1].surfaces.items[0]));

    FreeDrawingFace(&oneFace);
    FreeSpaceSurface(&faceBack);
    FreeDrawingBody(&oneBody);
    FreeSpaceBody(&bodyBack);
    FreeSpaceResult(&back);
    FreeSpaceDrawing(&drawing);
    FreeSpaceResult(&space);
}

TEST(ResultsConvert, TechnologyRoundTripGivesBackThePlanePoints) {
    PlaneResult plane{};
    testing::BuildSamplePlane(plane);
    TechResult tech{};
    ASSERT_EQ(PlaneToTechnology(&tech, &plane), 1);
    // A technology operation moves vertices; the plane points stay.
    TechSheet& sheet = tech.sheets.items[0];
    // The edits touch vertices at the sheet and at a contour inside a part, and the append leaves
    // the outline with one vertex more than it has points.
    sheet.outline.items[0].x = 999;
    sheet.parts.items[0].contours.items[0].vertices.items[1].y = -999;
    AppendVertexXY(sheet.outline, 5, 5);

    PlaneResult back{};
    ASSERT_EQ(TechnologyToPlane(&back, &tech), 1);
    // Equal text means that the reverse conversion reads the stored points and not the vertices:
    // neither 999 nor the added vertex may appear.
    EXPECT_EQ(Text(back), Text(plane));
    EXPECT_TRUE(Disjoint(BlocksOf(back), BlocksOf(tech)));

    TechResult again{};
    ASSERT_EQ(PlaneToTechnology(&again, &back), 1);
    // Vertices built anew from the returned points have the original coordinates, so a trip
    // through the plane form undoes the edits made above.
    ExpectVerticesOf(again.sheets.items[0].outline, plane.sheets.items[0].outline);

    // The per-level reverse forms agree with the whole-tree one.
    PlaneSheet ps{};
    // The edited sheet is used on purpose at this level too; the single-sheet form also has to
    // take the points.
    ASSERT_EQ(TechSheetToPlaneSheet(&ps, &sheet), 1);
    EXPECT_EQ(Text(ps), Text(plane.sheets.items[0]));
    PlaneGroup pg{};
    ASSERT_EQ(PartToPlaneGroup(&pg, &sheet.parts.items[0]), 1);
    EXPECT_EQ(Text(pg), Text(plane.sheets.items[0].groups.items[0]));
    Polyline pl{};
    ASSERT_EQ(ContourToPolyline(&pl, &sheet.contours.items[0]), 1);
    EXPECT_EQ(Text(pl), Text(plane.sheets.items[0].polylines.items[0]));
    TechPart part{};
    ASSERT_EQ(PlaneGroupToPart(&part, &pg), 1);
    // Compared with the tree converted a second time, because the part in the first tree still
    // carries the changed vertex and would differ.
    EXPECT_EQ(Text(part), Text(again.sheets.items[0].parts.items[0]));
    Contour contour{};
    ASSERT_EQ(PolylineToContour(&contour, &pl), 1);
    EXPECT_EQ(Text(contour), Text(again.sheets.items[0].contours.items[0]));

    FreeContour(&contour);
    FreePart(&part);
    FreePolyline(&pl);
    FreePlaneGroup(&pg);
    FreePlaneSheet(&ps);
    FreeTechResult(&again);
    FreePlaneResult(&back);
    FreeTechResult(&tech);
    FreePlaneResult(&plane);
}

TEST(ResultsConvert, ArrayConverters) {
    const Point2 points[3] = {{1, 2}, {3, 4}, {5, 6}};
    // The converter returns a new array that belongs to the caller, which is why both arrays are
    // given to ReleaseArray below.
    ContourVertex* vertices = Points2ToVertices(points, 3);
    ASSERT_NE(vertices, nullptr);
    for (int i = 0; i < 3; ++i) ExpectVertexOf(vertices[i], points[i]);
    // Sets fields that a Point2 has no place for. They are lost on the way back, while the
    // coordinates have to come through unchanged.
    vertices[1].flags = kVertexAssemblyStop;
    vertices[1].aux2 = 8;
    Point2* back = VerticesToPoints2(vertices, 3);
    ASSERT_NE(back, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back[i].x, points[i].x);
        EXPECT_EQ(back[i].y, points[i].y);
    }
    ReleaseArray(vertices);
    ReleaseArray(back);
    // A missing array gives null even with a count of 3, and so does a count of 0 with a real
    // array, so a caller has to expect null for an empty list.
    EXPECT_EQ(Points2ToVertices(nullptr, 3), nullptr);
    EXPECT_EQ(VerticesToPoints2(nullptr, 3), nullptr);
    EXPECT_EQ(Points2ToVertices(points, 0), nullptr);
}

}  // namespace
}  // namespace fw
