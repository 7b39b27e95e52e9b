// The chamfered figures' pieces through the shared drivers: sheets and point
// counts of every SeamPosition value, finite results at one division,
// developed generators as long as in 3D, flat faces developed to their 3D
// area, 021110 without radii as 021100, and the generators the bend-line
// callbacks leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "development_measures.h"
#include "chamfered_fixture.h"
#include "extents.h"
#include "figure_walk.h"
#include "layout_exports.h"
#include "finite_results.h"
#include "lists.h"
#include "remove.h"
#include "result_owners.h"
#include "space.h"

namespace fig::chamfered::test {
namespace {

using fig::test::Plane;
using fig::test::Space;
using fig::test::Cross;
using fig::test::Minus;
using fig::test::Norm;
using recttrans::kDevelopmentSurface;
using recttrans::kInnerSurface;
using recttrans::kOuterSurface;

// The exports and the bend-line callbacks of the Whole, Halves and
// CornerQuarters layouts.
using FigureExports = fig::test::LayoutExports<ChamferedFigure, 3>;
// The order of the layouts given here is the index into callbacks that the bend-line tests use: 0
// Whole, 1 Halves, 2 CornerQuarters.
template <const ChamferedFigure& F>
FigureExports ExportsOf() {
    return fig::test::LayoutExportsOf<Plugin<F>, F, SeamLayout::kWhole, SeamLayout::kHalves,
                                      SeamLayout::kCornerQuarters>();
}
// Every figure of the family's declaration.
const std::vector<FigureExports> kExports =
    fig::test::EachRowOf<ChamferedFigure, FigureExports, kFigures>([]<const ChamferedFigure& F>() { return ExportsOf<F>(); });

// The lookup result is dereferenced directly, so seam must be a value of the table, 0 to 6; the
// test of values outside the table doesn't call this.
SeamLayout LayoutOfValue(int seam) {
    return recttrans::SeamChoiceOf(recttrans::SeamTable::kSideMiddleSeams, seam)->layout;
}

// Values that give every end arcs of its own radius.
Values Rounded(int seam, int divisions) {
    // Fibre 0 takes the first end on its inner surface and fibre 2 the second on its outer one, so
    // the two development rings are offset differently from the entered sizes. Figures without a
    // radius position read R1 and R2 as 0.
    Values v;
    v.seam = seam, v.divisions = divisions, v.R1 = 4, v.R2 = 3, v.fibreFirst = 0, v.fibreSecond = 2;
    return v;
}

// Sheets of 2k + 1 outline points, k = 8n + 5, 4n + 3 or 2n + 2 (option 17
// below 2 counting as 1), each touching both axes; a body of four surfaces
// per piece; every coordinate finite.
TEST(ChamferedDrivers, EverySeamPositionGivesItsSheetsAndPoints) {
    // Pieces by SeamPosition value: 0 to 3 leave the ring whole, 4 and 5 halve it, 6 cuts it into
    // four corners.
    const int sheets[7] = {1, 1, 1, 1, 2, 2, 4};
    for (const FigureExports& e : kExports)
        for (int divisions : {0, 1, 3})
            for (int seam = 0; seam < 7; ++seam) {
                SCOPED_TRACE(testing::Message() << e.figure->code << " seam " << seam << " option 17 " << divisions);
                const int n = std::max(divisions, 1);
                // Generators per piece; at n = 3 these are 29, 15 and 8, giving outlines of 59, 31
                // and 17 points.
                const int k = seam < 4 ? 8 * n + 5 : seam < 6 ? 4 * n + 3 : 2 * n + 2;
                Input input = MakeInput(*e.figure, Rounded(seam, divisions));
                Plane plane;
                Space space;
                EXPECT_EQ(e.plane(&input.in, &plane.result), 0);
                EXPECT_EQ(e.space(&input.in, &space.result), 0);
                ASSERT_EQ(plane.result.sheets.count, sheets[seam]);
                ASSERT_EQ(space.result.bodies.count, sheets[seam]);
                for (int s = 0; s < sheets[seam]; ++s) {
                    EXPECT_EQ(plane.sheet(s).outline.count, 2 * k + 1);
                    EXPECT_NEAR(fw::GetPlaneSheetMinX(&plane.sheet(s)), 0, 1e-9);
                    EXPECT_NEAR(fw::GetPlaneSheetMinY(&plane.sheet(s)), 0, 1e-9);
                    ASSERT_EQ(space.result.bodies.items[s].surfaces.count, 4);
                }
                // One point per arc is the critical count: the arc step would divide by b - 1 = 0
                // if ArcAngle did not return 0 for it.
                EXPECT_TRUE(AllFinite(plane.result) && AllFinite(space.result));
            }
}

TEST(ChamferedDrivers, ValuesOutsideTheTableBuildNothing) {
    // 7 is the first value past the table. The exports still return 0 for such a value, so the
    // empty result is the only sign that nothing was built.
    for (const FigureExports& e : kExports)
        for (int seam : {7, -1, 1000}) {
            Input input = MakeInput(*e.figure, Rounded(seam, 2));
            Plane plane;
            Space space;
            EXPECT_EQ(e.plane(&input.in, &plane.result), 0);
            EXPECT_EQ(e.space(&input.in, &space.result), 0);
            EXPECT_EQ(plane.result.sheets.count, 0) << e.figure->code << " " << seam;
            EXPECT_EQ(space.result.bodies.count, 0) << e.figure->code << " " << seam;
        }
}

// Generator i of a piece joins outline vertices i and 2k - 1 - i.
TEST(ChamferedDrivers, DevelopedGeneratorsAreAsLongAsIn3D) {
    for (const FigureExports& e : kExports)
        for (int seam = 0; seam < 7; ++seam) {
            SCOPED_TRACE(testing::Message() << e.figure->code << " seam " << seam);
            const Input input = MakeInput(*e.figure, Rounded(seam, 3));
            // The exports take a mutable input; they run on a copy, and the contours to compare
            // with are built from the unchanged one.
            Input run = input;
            Plane plane;
            e.plane(&run.in, &plane.result);
            for (int piece = 0; piece < plane.result.sheets.count; ++piece) {
                // The reference contours need the same division count as option 17 in the input,
                // 3, or the generator indexes would not match.
                const Outlines o = BuildPiece(*e.figure, input, LayoutOfValue(seam), piece, kDevelopmentSurface, 3);
                const fw::PlaneSheet& sheet = plane.sheet(piece);
                const int k = int(o.first.size());
                ASSERT_EQ(sheet.outline.count, 2 * k + 1);
                for (int i = 0; i < k; ++i) {
                    // The outline runs along one edge as vertices 0 to k - 1 and back along the
                    // other from k to 2k - 1. With k = 8, generator 0 joins vertices 0 and 15,
                    // generator 7 joins 7 and 8.
                    const fw::Point2 &a = sheet.outline.items[i], &b = sheet.outline.items[2 * k - 1 - i];
                    EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), Distance(o.first[size_t(i)], o.second[size_t(i)]),
                                1e-9)
                        << i;
                }
            }
        }
}

// Takes the corners in order round the figure, half the cross product of the diagonals a-c and
// b-d. It also holds when two neighbouring corners coincide, so the triangles of the round-end
// figures need no case of their own. The unit square gives |1 * 1 - 1 * (-1)| / 2 = 1.
double Area2(const fw::Point2& a, const fw::Point2& b, const fw::Point2& c, const fw::Point2& d) {
    // A simple quadrilateral's area from its diagonals.
    return std::fabs((c.x - a.x) * (d.y - b.y) - (c.y - a.y) * (d.x - b.x)) / 2;
}

// The strips between neighbouring generators that are plane in space (the
// sides and cuts: triangles in 020, trapezia in 021) develop to their 3D
// area; with one radius 0 the triangles of a fan too.
TEST(ChamferedDrivers, FlatFacesDevelopToTheir3DArea) {
    for (const FigureExports& e : kExports)
        for (int seam : {2, 5, 6}) {
            SCOPED_TRACE(testing::Message() << e.figure->code << " seam " << seam);
            const Input input = MakeInput(*e.figure, Rounded(seam, 4));
            Input run = input;
            Plane plane;
            e.plane(&run.in, &plane.result);
            int flat = 0;
            for (int piece = 0; piece < plane.result.sheets.count; ++piece) {
                const Outlines o = BuildPiece(*e.figure, input, LayoutOfValue(seam), piece, kDevelopmentSurface, 4);
                const fw::Point2* out = plane.sheet(piece).outline.items;
                const int k = int(o.first.size());
                for (int i = 0; i + 1 < k; ++i) {
                    const fw::Point3 &p0 = o.first[size_t(i)], &p1 = o.first[size_t(i + 1)];
                    const fw::Point3 &q1 = o.second[size_t(i + 1)], &q0 = o.second[size_t(i)];
                    // p0, p1, q1, q0 go round the strip, so these are its diagonals, and half the
                    // length of their cross product is the area of a plane strip.
                    const fw::Point3 d1 = Minus(q1, p0), d2 = Minus(q0, p1);
                    const double area = Norm(Cross(d1, d2)) / 2;
                    // Plane when the fourth point lies in the plane of the other three.
                    // (p0, p1, q1) is a triangle unless p0 and p1 coincide.
                    fw::Point3 nrm = Cross(Minus(p1, p0), Minus(q1, p0));
                    // Where an arc radius is 0 all points of that arc coincide and the first cross
                    // product vanishes; the triangle p0, q1, q0 then spans the plane.
                    if (Norm(nrm) == 0) nrm = Cross(Minus(q1, p0), Minus(q0, p0));
                    // The length of nrm times the distance of q0 from the plane through p0, so the
                    // limit below amounts to a distance of 1e-6.
                    const double off = std::fabs(nrm.x * (q0.x - p0.x) + nrm.y * (q0.y - p0.y) + nrm.z * (q0.z - p0.z));
                    // Strips of almost no area are left out too: their normal is not reliable and
                    // a relative tolerance on their area would mean nothing.
                    if (area < 1 || off > 1e-9 * Norm(nrm) * 1000) continue;
                    ++flat;
                    // Generator i + 1 ends at vertex 2k - 2 - i, so the four vertices are passed
                    // in the same order round the strip as p0, p1, q1, q0.
                    EXPECT_NEAR(Area2(out[i], out[i + 1], out[2 * k - 2 - i], out[2 * k - 1 - i]), area, 1e-9 * area)
                        << piece << " " << i;
                }
            }
            // Keeps the test from passing with every strip skipped. The side middles split the
            // four sides into eight flat halves, and the cuts come on top of these.
            EXPECT_GE(flat, 8);
        }
}

// calc021110 with both radii 0 builds exactly the contours of calc021100.
TEST(ChamferedDrivers, TheRectangleFigureWithoutRadiiIsTheOneWithout) {
    for (int seam = 0; seam < 7; ++seam)
        for (int fibre : {0, 1, 2}) {
            Values v;
            // The fibres run against each other, 0 with 2, 1 with 1 and 2 with 0, so each end is
            // developed on all three surfaces.
            v.seam = seam, v.fibreFirst = fibre, v.fibreSecond = 2 - fibre, v.R1 = v.R2 = 0, v.divisions = 3;
            const Input a = MakeInput(k021110, v), b = MakeInput(k021100, v);
            for (int side : {kDevelopmentSurface, kInnerSurface, kOuterSurface})
                for (int piece = 0; piece < recttrans::PieceCount(LayoutOfValue(seam)); ++piece) {
                    const Outlines x = BuildPiece(k021110, a, LayoutOfValue(seam), piece, side, 3);
                    const Outlines y = BuildPiece(k021100, b, LayoutOfValue(seam), piece, side, 3);
                    ASSERT_EQ(x.first.size(), y.first.size());
                    for (size_t i = 0; i < x.first.size(); ++i) {
                        // Equality can be exact: ReadParams gives 021100 a radius of 0, so both
                        // figures send the same numbers through RingOnSurface and the sampling.
                        EXPECT_TRUE(Same(x.first[i], y.first[i]) && Same(x.second[i], y.second[i]))
                            << seam << " " << side << " " << piece << " " << i;
                    }
                }
            Input ra = a, rb = b;
            Plane pa, pb;
            Plugin<k021110>::Plane(&ra.in, &pa.result);
            Plugin<k021100>::Plane(&rb.in, &pb.result);
            ASSERT_EQ(pa.result.sheets.count, pb.result.sheets.count);
            for (int s = 0; s < pa.result.sheets.count; ++s) {
                ASSERT_EQ(pa.sheet(s).outline.count, pb.sheet(s).outline.count);
                for (int i = 0; i < pa.sheet(s).outline.count; ++i) {
                    // Compared without a tolerance, since equal contours must take the same path
                    // through the development.
                    EXPECT_EQ(pa.sheet(s).outline.items[i].x, pb.sheet(s).outline.items[i].x);
                    EXPECT_EQ(pa.sheet(s).outline.items[i].y, pb.sheet(s).outline.items[i].y);
                }
            }
        }
}

// ---- bend-line callbacks ------------------------------------------------------------

// What the callbacks remove from the rings built with n + 2 points per arc,
// in order: the side middles inside the piece, and in 021000 and 021100 both
// ends of every arc as well.
std::vector<int> Removed(const ChamferedFigure& f, SeamLayout layout, int n) {
    // With n + 2 points per arc the side middles lie 2(n + 2) + 1 = 2n + 5 indexes apart. The ends
    // of the piece are seams and stay. The indexes fall from entry to entry, so that erasing one
    // leaves the later ones valid.
    if (f.bends == CornerBends::kWholeFan) {
        switch (layout) {
            case SeamLayout::kWhole: return {6 * n + 15, 4 * n + 10, 2 * n + 5};
            case SeamLayout::kHalves: return {2 * n + 5};
            default: return {};
        }
    }
    // At n = 1 an arc is three points and only its middle one stays: the first arc, points 1 to 3,
    // loses 1 and 3. The whole ring loses 16 arc ends and 3 side middles, 29 - 19 = 10. Each list
    // is symmetric about the middle of its piece, so it also fits the reversed outlines.
    switch (layout) {
        case SeamLayout::kWhole:
            return {8 * n + 19, 7 * n + 18, 7 * n + 17, 6 * n + 16, 6 * n + 15, 6 * n + 14, 5 * n + 13,
                    5 * n + 12, 4 * n + 11, 4 * n + 10, 4 * n + 9,  3 * n + 8,  3 * n + 7,  2 * n + 6,
                    2 * n + 5,  2 * n + 4,  n + 3,      n + 2,      1};
        case SeamLayout::kHalves: return {4 * n + 9, 3 * n + 8, 3 * n + 7, 2 * n + 6, 2 * n + 5, 2 * n + 4, n + 3, n + 2, 1};
        default: return {2 * n + 4, n + 3, n + 2, 1};
    }
}
int Left(const ChamferedFigure& f, SeamLayout layout, int n) {
    const int pieces = recttrans::PieceCount(layout);
    // The 2 are the seams at both ends of the piece. The division is exact, as 8 arcs split evenly
    // over 1, 2 or 4 pieces.
    return (f.bends == CornerBends::kWholeFan ? 8 * (n + 2) : 8 * n) / pieces + 2;
}

struct Blocks {
    fw::Point3 *first, *second;
    explicit Blocks(int count)
        : first(static_cast<fw::Point3*>(fw::AllocArray(count, sizeof(fw::Point3)))),
          second(static_cast<fw::Point3*>(fw::AllocArray(count, sizeof(fw::Point3)))) {}
    // The callbacks get the addresses of both pointers, so what is released is whatever these hold
    // at the end; it has to come from the frame's allocator, as the blocks allocated above do.
    ~Blocks() {
        fw::ReleaseArray(first);
        fw::ReleaseArray(second);
    }
};

TEST(ChamferedCallbacks, GeneratorsLeftForTheBendLines) {
    const SeamLayout layouts[3] = {SeamLayout::kWhole, SeamLayout::kHalves, SeamLayout::kCornerQuarters};
    // Each value must belong to the layout at the same index above: 1 is whole, 5 halves, 6 corner
    // quarters.
    const int seams[3] = {1, 5, 6};
    for (const FigureExports& e : kExports)
        for (int l = 0; l < 3; ++l)
            for (int n : {0, 1, 3})
                for (int reverse : {0, 1}) {
                    SCOPED_TRACE(testing::Message() << e.figure->code << " layout " << l << " n " << n << " option 7 "
                                                    << reverse);
                    // Option 17 is 2 here, while the callback has to build n + 2 points per arc
                    // from its own argument; at n = 1 and 3 the two counts differ.
                    Values v = Rounded(seams[l], 2);
                    v.outerSurface = reverse;
                    const Input input = MakeInput(*e.figure, v);
                    const int pieces = recttrans::PieceCount(layouts[l]);
                    for (int piece = 0; piece < pieces; ++piece) {
                        // The builder's ring, then the listed removals, highest first.
                        const Outlines built = BuildPiece(*e.figure, input, layouts[l], piece, kDevelopmentSurface, n + 2);
                        // Room for a whole ring, 8(n + 2) + 5 points, whatever the layout; a half
                        // or a quarter fills only the front.
                        std::vector<fw::Point3> p(size_t(8 * n + 21)), q(p.size());
                        std::copy(built.first.begin(), built.first.end(), p.begin());
                        std::copy(built.second.begin(), built.second.end(), q.begin());
                        for (int at : Removed(*e.figure, layouts[l], n)) {
                            p.erase(p.begin() + at);
                            q.erase(q.begin() + at);
                        }
                        Blocks blocks(8 * n + 21);
                        e.callbacks[l](piece, &input.in, &blocks.first, &blocks.second, n);
                        const int left = Left(*e.figure, layouts[l], n);
                        // Only the generators left for the bend lines are compared; what the
                        // blocks hold behind them is not part of the expectation.
                        for (int i = 0; i < left; ++i) {
                            EXPECT_TRUE(Same(blocks.first[i], p[size_t(i)])) << piece << " " << i;
                            EXPECT_TRUE(Same(blocks.second[i], q[size_t(i)])) << piece << " " << i;
                        }
                    }
                }
}

// The worked counts at n = 1: 021100 leaves 10, 6 and 4 generators, 020110
// and 021110 26 (the seam at 0 and 25), 14 and 8.
TEST(ChamferedCallbacks, CountsAtOneLinePerFan) {
    EXPECT_EQ(Left(k021100, SeamLayout::kWhole, 1), 10);
    EXPECT_EQ(Left(k021100, SeamLayout::kHalves, 1), 6);
    EXPECT_EQ(Left(k021100, SeamLayout::kCornerQuarters, 1), 4);
    // Of the 8 * 3 + 5 = 29 points built, the side middles at 21, 14 and 7 go.
    EXPECT_EQ(Left(k020110, SeamLayout::kWhole, 1), 26);
    EXPECT_EQ(Left(k021110, SeamLayout::kHalves, 1), 14);
    EXPECT_EQ(Left(k021110, SeamLayout::kCornerQuarters, 1), 8);
    const Input input = MakeInput(k020110, Rounded(2, 2));
    Blocks blocks(29);
    recttrans::BuildChamferedBendLineContours(Plugin<k020110>::kBinding.builders[0], CornerBends::kWholeFan,
                                              SeamLayout::kWhole, 0, &input.in, &blocks.first, &blocks.second, 1);
    // At the middle of the -x side x is -(X - 2t) / 2, for example -(400 - 4) / 2 = -198 with X
    // 400 and t 2.
    EXPECT_TRUE(At(blocks.first[0], -198, 0, 0));  // the inner fibre of the first end
    // Index 25 is the last of the 26 left: the ring repeats its first point at the end, and the
    // removals spare both.
    EXPECT_TRUE(Same(blocks.first[25], blocks.first[0]));
    // A count below 0 builds nothing.
    Blocks none(29);
    // A marker in the first point, to show afterwards that the call wrote nothing there besides
    // returning 0.
    none.first[0] = {1, 2, 3};
    EXPECT_EQ(recttrans::BuildChamferedBendLineContours(Plugin<k020110>::kBinding.builders[0], CornerBends::kWholeFan,
                                                        SeamLayout::kWhole, 0, &input.in, &none.first, &none.second,
                                                        -1),
              0);
    EXPECT_TRUE(At(none.first[0], 1, 2, 3));
}

}  // namespace
}  // namespace fig::chamfered::test
