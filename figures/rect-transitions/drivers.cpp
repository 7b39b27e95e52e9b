/*
 * Turns the contour builders of a rectangle transition into developed sheets, meshed bodies and
 * the generators on which bend lines lie. For sheets and bodies, the builder of the chosen layout
 * goes to the common piece drivers together with the piece count and the factor on the division
 * value. For bend lines, the same builder runs with a division count derived from k, and the
 * generators that are no bend are then removed from both outlines alike. Nothing is kept between
 * calls; the callers own the arrays, whose pointers can change during a removal.
 */
#include "drivers.h"

#include <vector>

#include "develop.h"
#include "extents.h"
#include "generators.h"
#include "lists.h"
#include "orient.h"
#include "pieces.h"
#include "plugin_input.h"
#include "remove.h"
#include "result_codes.h"

namespace recttrans {

int DriverDivisions(DriverSet set, SeamLayout layout, const fw::CalcInput* input) {
    const int q = fw::ClampLoopCount(fw::OptionInt(input, kOptionDivisions));
    const bool cutsInArcs = layout == SeamLayout::kCornerSeam ||
                            layout == SeamLayout::kDiagonalHalves ||
                            layout == SeamLayout::kSideQuarters;
    // Either condition doubles the value: 3 divisions become 6 for every layout in set kS1, while
    // in kS2 they become 6 for kCornerSeam and stay 3 for kHalves.
    return set == DriverSet::kS1 || cutsInArcs ? 2 * q : q;
}

void AppendDevelopedPiece(fw::PlaneResult* plane, const fw::Point3* first,
                          const fw::Point3* second, int count) {
    // Tested before a sheet is appended, so a piece too short to span a facet leaves no empty
    // sheet behind.
    if (count < 2) return;
    fw::PlaneSheet* sheet = fw::AppendPlaneSheet(plane);
    if (!sheet) return;
    fw::DevelopStrip(first, count - 1, 0, second, count - 1, 0, sheet);
    // Orientation comes before the moves, because turning the sheet afterwards would take its
    // smallest x and y off 0 again.
    fw::OrientSheet(sheet);
    fw::MoveToMinX(sheet, 0.0);
    fw::MoveToMinY(sheet, 0.0);
}

void AppendPieceBody(fw::SpaceResult* space, const fw::Point3* innerFirst,
                     const fw::Point3* innerSecond, const fw::Point3* outerFirst,
                     const fw::Point3* outerSecond, int count) {
    fw::SpaceBody* body = fw::AppendSpaceBody(space);
    if (!body) return;
    // Inner wall, outer wall, rim of the first end, rim of the second end.
    const fw::Point3* strips[4][2] = {{innerFirst, innerSecond}, {outerFirst, outerSecond},
                                      {innerFirst, outerFirst},  {outerSecond, innerSecond}};
    // The count generators of a strip bound count - 1 facets, hence the last index passed for each
    // side. If a surface cannot be appended, the body keeps those already built.
    for (auto& strip : strips) {
        fw::SpaceSurface* surface = fw::AppendSpaceSurface(body);
        if (!surface) return;
        fw::BuildStripMesh(strip[0], count - 1, 0, strip[1], count - 1, 0, surface);
    }
}

namespace {

// The layout as common's piece drivers count it: its pieces, and the factor
// on the division value that DriverDivisions applies.
fig::PieceLayout PiecesOf(const RectTransitionBinding& b, SeamLayout layout, const fw::CalcInput* input) {
    const int q = fw::ClampLoopCount(fw::OptionInt(input, kOptionDivisions));
    // The clamp keeps q at 1 or more, so the division is defined, and it leaves exactly 1 or 2.
    return {PieceCount(layout), DriverDivisions(b.drivers, layout, input) / q};
}

}  // namespace

int DevelopPieces(const RectTransitionBinding& b, SeamLayout layout, const fw::CalcInput* input,
                  fw::PlaneResult* plane) {
    const ContourBuilder build = b.builders[int(layout)];
    if (!build || !plane) return fw::kExportDone;
    return fig::DevelopPieces(input, plane, b.ring, PiecesOf(b, layout, input), build);
}

int BuildSpaceSurfaces(const RectTransitionBinding& b, SeamLayout layout,
                       const fw::CalcInput* input, fw::SpaceResult* space) {
    const ContourBuilder build = b.builders[int(layout)];
    if (!build || !space) return fw::kExportDone;
    return fig::MeshPieces(input, space, b.ring, PiecesOf(b, layout, input), build);
}

// Each count is the piece's points for n = k + 1 less its side middles. For k = 2 the whole ring
// has 4 * 3 + 9 = 21 points and loses 3, which leaves 18 = 4k + 10; a corner quarter has n + 3 = 6
// and loses none.
int BendLineGenerators(SeamLayout layout, int k) {
    switch (layout) {
        case SeamLayout::kWhole: return 4 * k + 10;
        case SeamLayout::kCornerSeam: return 4 * k + 9;
        case SeamLayout::kHalves: return 2 * k + 6;
        case SeamLayout::kDiagonalHalves: return 2 * k + 5;
        case SeamLayout::kCornerQuarters: return k + 4;
        case SeamLayout::kSideQuarters: return k + 3;
    }
    return 0;
}

int BuildBendLineContours(ContourBuilder build, SeamLayout layout, int piece,
                          const fw::CalcInput* input, fw::Point3** first, fw::Point3** second,
                          int k) {
    if (!build || !first || !second || !*first || !*second || k < 0) return 0;
    // One more division than interior lines, on the development surface.
    const int n = k + 1;
    build(piece, input, kDevelopmentSurface, *first, *second, n);
    // The side middles inside the piece, counted from its start, and the
    // count the removal starts from (the ring or the piece; either way only
    // the first points are read afterwards).
    std::vector<int> middles;
    int count = RingCount(n);
    // With the seam inside an arc, the middles follow at steps of n + 2, the n + 1 points of an
    // arc and the middle itself. For n = 3, kCornerSeam gives 2, 7, 12 and 17; the integer
    // division matters for such odd n.
    switch (layout) {
        case SeamLayout::kWhole:
            middles = {SideMiddle(1, n), SideMiddle(2, n), SideMiddle(3, n)};
            break;
        case SeamLayout::kCornerSeam:
            middles = {n / 2 + 1, 3 * n / 2 + 3, 5 * n / 2 + 5, 7 * n / 2 + 7};
            break;
        case SeamLayout::kHalves:
            middles = {SideMiddle(1, n)};
            break;
        case SeamLayout::kDiagonalHalves:
            middles = {n / 2 + 1, 3 * n / 2 + 3};
            count = PiecePoints(layout, n);
            break;
        case SeamLayout::kCornerQuarters:
            break;
        case SeamLayout::kSideQuarters:
            middles = {n / 2 + 1};
            count = PiecePoints(layout, n);
            break;
    }
    int32_t countFirst = count, countSecond = count;
    // Going from the back keeps the remaining indices valid: taking out 2 first would shift the
    // middle at 7 to 6. Both outlines lose the same index, so their points stay paired as
    // generators.
    for (auto at = middles.rbegin(); at != middles.rend(); ++at) {
        fw::RemovePoint3(first, &countFirst, *at);
        fw::RemovePoint3(second, &countSecond, *at);
    }
    return BendLineGenerators(layout, k);
}

int BuildArcMiddleBendLineContours(ContourBuilder build, SeamLayout layout, int piece,
                                   const fw::CalcInput* input, fw::Point3** first,
                                   fw::Point3** second, int k) {
    if (!build || !first || !second || !*first || !*second || k < 0) return 0;
    // An arc of k + 1 steps has k + 2 points, so dropping its two ends leaves the k inner ones.
    const int n = k + 1;
    build(piece, input, kDevelopmentSurface, *first, *second, n);
    return RemoveGenerators(PieceRoles(layout, n, false),
                            {GeneratorRole::kSideMiddle, GeneratorRole::kArcEnd}, first, second,
                            RingCount(n));
}

int BuildChamferedBendLineContours(ContourBuilder build, CornerBends corners, SeamLayout layout,
                                   int piece, const fw::CalcInput* input, fw::Point3** first,
                                   fw::Point3** second, int k) {
    if (!build || !first || !second || !*first || !*second || k < 0) return 0;
    // Here b counts points per small arc, not steps. For k = 1 the ring has 8 * 3 + 5 = 29 points;
    // a whole piece loses 3 middles and keeps 26, and kArcMiddle takes 16 arc ends more, leaving
    // 10.
    const int b = k + 2;
    build(piece, input, kDevelopmentSurface, *first, *second, b);
    std::vector<GeneratorRole> drop = {GeneratorRole::kSideMiddle};
    if (corners == CornerBends::kArcMiddle) drop.push_back(GeneratorRole::kArcEnd);
    return RemoveGenerators(ChamferedPieceRoles(layout, b), drop, first, second, ChamferedRingCount(b));
}

int BuildBendLineContours(const RectTransitionBinding& b, SeamLayout layout, int piece,
                          const fw::CalcInput* input, fw::Point3** first, fw::Point3** second,
                          int k) {
    const ContourBuilder build = b.builders[int(layout)];
    // The ring is tested first, since the chamfered callback handles both corner kinds itself. A
    // missing builder needs no test here: each callback returns 0 for it.
    if (b.ring == fig::OutlineForm::kChamfered)
        return BuildChamferedBendLineContours(build, b.corners, layout, piece, input, first, second, k);
    return b.corners == CornerBends::kArcMiddle
               ? BuildArcMiddleBendLineContours(build, layout, piece, input, first, second, k)
               : BuildBendLineContours(build, layout, piece, input, first, second, k);
}

}  // namespace recttrans
