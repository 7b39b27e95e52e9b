// The flat layouts of the bends and offsets and their 3D bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "bend_fixture.h"
#include "develop.h"
#include "mesh.h"
#include "orient.h"
#include "plane.h"

namespace fig::bends::test {
namespace {

// A figure's plane export and its pieces, whichever table it has.
struct Figure {
    const char* code;
    std::function<Input(int layout, double gap)> make;
    std::function<int(const Input&, fw::PlaneResult*)> plane;
    std::function<std::vector<PieceCurves>(const Input&, int side)> pieces;
};

// Wraps a table of either type so that one loop can run over bends and offsets alike. The table is
// captured by reference and must outlive the Figure; the values are captured by copy, so a
// caller's local may go.
template <typename F, typename Values>
Figure Of(const F& f, Values v) {
    return {f.code,
            [&f, v](int layout, double gap) {
                // Works on a copy, so each call starts from the captured values and changes
                // nothing but layout and gap.
                Values w = v;
                w.layout = layout, w.gap = gap;
                return MakeInput(f, w);
            },
            [&f](const Input& in, fw::PlaneResult* p) { return Develop(f, &in.in, p); },
            [&f](const Input& in, int side) { return PiecesOf(f, in, side); }};
}
Figure Of(const BendFigure& f) { return Of(f, BendValues{}); }
Figure Of(const OffsetFigure& f) { return Of(f, OffsetValues{}); }

// The figures of constant diameter. The reducing bend is left out because its sheets nest by other
// rules; the test that can take it adds it itself.
std::vector<Figure> CylinderFigures() {
    BendValues tilted;
    // Unequal tilts and turns at the two ends keep the pieces unsymmetrical, so a mix-up of start
    // and end shows in the comparisons.
    tilted.n = 3, tilted.angle = 75, tilted.startTilt = 14, tilted.endTilt = -9, tilted.startTurn = 35,
    tilted.endTurn = 80;
    OffsetValues turned;
    turned.e2 = 90, turned.startTilt = 12, turned.endTilt = -20, turned.startTurn = 45, turned.endTurn = 10;
    BendValues elbow;
    elbow.E = elbow.S = 250;
    return {Of(k070000, elbow), Of(k070110, tilted), Of(k071000), Of(k072000, tilted), Of(k072110, tilted),
            Of(k072111, tilted),  Of(k080000), Of(k080100, turned), Of(k080111, turned)};
}

const std::vector<fw::Point2> Outline(const fw::PlaneSheet& s) {
    return std::vector<fw::Point2>(s.outline.items, s.outline.items + s.outline.count);
}

// The absolute value makes the result independent of the direction in which the outline runs.
double Area2D(const fw::PlaneSheet& s) { return std::fabs(fw::SignedAreaPoints2D(s.outline.items, s.outline.count, 0)); }

// The faceted piece as the development lays it: the triangles
// (P j, Q j, Q j+1) and (P j, Q j+1, P j+1).
double FacetedArea(const PieceCurves& p) {
    double a = 0;
    // Comparing j + 1 with the size gives no strip, and area 0, for a curve of no or one point;
    // size() - 1 would wrap round on an empty one.
    for (size_t j = 0; j + 1 < p.first.size(); ++j) {
        // The four corners need not lie in one plane, so the choice of diagonal can change the
        // area. Both triangles must share P j to Q j+1, as the development does.
        const fw::Triangle t1{p.first[j], p.last[j], p.last[j + 1]};
        const fw::Triangle t2{p.first[j], p.last[j + 1], p.first[j + 1]};
        a += fw::TriangleArea(&t1) + fw::TriangleArea(&t2);
    }
    return a;
}

// Single pieces: each sheet is its piece's development, area for area and
// generator for generator.
TEST(BendLayouts, EachPieceDevelopsToItsFacetedPiece) {
    std::vector<Figure> figures = CylinderFigures();
    BendValues reducing;
    reducing.R = 500, reducing.D = 200, reducing.D2 = 300, reducing.n = 3;
    figures.push_back(Of(k074000, reducing));
    for (const Figure& f : figures)
        for (int divisions : {1, 5}) {
            SCOPED_TRACE(Name(f.code) + " divisions " + std::to_string(divisions));
            // Layout 0 keeps the pieces apart; the gap of 7 moves sheets but must leave their
            // areas and generator lengths alone.
            Input input = f.make(0, 7);
            input.Divisions(divisions).SeamAngle(20);
            Plane plane;
            EXPECT_EQ(f.plane(input, &plane.result), 0);
            // Read from the same input as the sheets, so divisions and seam angle agree and point
            // i means the same generator on both sides.
            const auto pieces = f.pieces(input, kDevelopmentSurface);
            ASSERT_EQ(plane.result.sheets.count, int(pieces.size()));
            const int k = 4 * divisions;
            for (size_t j = 0; j < pieces.size(); ++j) {
                const fw::PlaneSheet& sheet = plane.sheet(int(j));
                // The outline holds k + 1 points along one edge, k + 1 back along the other and
                // the first point again. Points i and 2k + 1 - i are therefore the two ends of
                // generator i: with k = 4 there are 11 points, and generator 1 runs from point 1
                // to point 8.
                ASSERT_EQ(sheet.outline.count, 2 * k + 3);
                // The tolerance is relative because the areas grow with the piece, while the
                // lengths below are held to a fixed one.
                EXPECT_NEAR(Area2D(sheet), FacetedArea(pieces[j]), 1e-9 * FacetedArea(pieces[j]));
                for (int i = 0; i <= k; ++i)
                    EXPECT_NEAR(Distance(sheet.outline.items[i], sheet.outline.items[2 * k + 1 - i]),
                                Distance(pieces[j].first[size_t(i)], pieces[j].last[size_t(i)]), 1e-9);
            }
        }
}

// What the mitre takes from a generator of one piece it leaves on the other, so every generator
// measures 300 + 300 = 600 across the joint and both free ends come out straight. This must hold
// wherever the seam lies.
TEST(BendLayouts, ElbowOfEqualLegsInOneSheetIsThePipesRectangle) {
    BendValues v;
    v.E = v.S = 300;
    for (double gap : {0.0, 6.0}) {
        SCOPED_TRACE("gap " + std::to_string(gap));
        Input input = MakeInput(k070000, [&] {
            BendValues w = v;
            w.layout = 1;
            return w;
        }());
        input.Divisions(3).SeamAngle(15);
        SheetGap(input, gap);
        Plane plane;
        EXPECT_EQ(Develop(k070000, &input.in, &plane.result), 0);
        ASSERT_EQ(plane.result.sheets.count, 1);
        const fw::PlaneSheet& s = plane.sheet(0);
        const int k = 12;
        ASSERT_EQ(s.outline.count, 2 * k + 3);
        ASSERT_EQ(s.polylines.count, 1);
        // The joint has one point per generator, with the seam at both ends.
        EXPECT_EQ(s.polylines.items[0].points.count, k + 1);
        // The faceted circumference of the middle fibre, by the two legs.
        const double height = k * 2 * 49 * std::sin(kPi / k);
        for (int i = 0; i <= k; ++i) {
            EXPECT_NEAR(s.outline.items[i].x, 0, 1e-9);
            // The only joint is also the first, which takes half the option: a gap of 6 puts this
            // edge at x = 603.
            EXPECT_NEAR(s.outline.items[2 * k + 1 - i].x, 600 + gap / 2, 1e-9);
            EXPECT_NEAR(s.outline.items[i].y, s.outline.items[2 * k + 1 - i].y, 1e-9);
        }
        // The radius 49 is D / 2 - t / 2 = 50 - 1. Twelve chords of it add up to about 304.37,
        // less than the 307.88 of the true circle, because the facets are flat.
        EXPECT_NEAR(s.outline.items[k].y - s.outline.items[0].y, height, 1e-9);
        ExpectPoint({s.outline.items[2 * k + 2].x, s.outline.items[2 * k + 2].y, 0}, s.outline.items[0].x,
                    s.outline.items[0].y, 0, 0);
    }
}

// In one sheet the joint polylines lie on the previous pieces' last curves
// without a gap; the gap is half option 15 at the first joint and the whole
// option at the others, and single pieces stand the gap parameter apart.
TEST(BendLayouts, JointsNestAtTheirGaps) {
    for (const Figure& f : CylinderFigures()) {
        SCOPED_TRACE(Name(f.code));
        // Four layouts of one figure are compared: single pieces without and with the gap
        // parameter, then one sheet without and with option 15. The first of them is the reference
        // for the other three.
        Input single0 = f.make(0, 0), singleGap = f.make(0, 10);
        Input sheet0 = f.make(1, 0), sheetGap = f.make(1, 0);
        SheetGap(sheetGap, 6);
        // All four need the same divisions, or the points with equal index would not belong to the
        // same generator.
        for (Input* in : {&single0, &singleGap, &sheet0, &sheetGap}) in->Divisions(2);
        Plane a, b, c, d;
        f.plane(single0, &a.result), f.plane(singleGap, &b.result), f.plane(sheet0, &c.result),
            f.plane(sheetGap, &d.result);
        const int pieces = a.result.sheets.count, k = 8;
        ASSERT_EQ(c.result.sheets.count, 1);
        ASSERT_EQ(c.sheet(0).polylines.count, pieces - 1);
        for (int j = 1; j < pieces; ++j) {
            const fw::Polyline& joint = c.sheet(0).polylines.items[j - 1];
            const fw::Polyline& shifted = d.sheet(0).polylines.items[j - 1];
            for (int i = 0; i <= k; ++i) {
                // With no gap the previous piece's last edge, this piece's first edge and the
                // joint line are one curve, so the joint is checked against both neighbours.
                EXPECT_NEAR(Distance(joint.points.items[i], a.sheet(j - 1).outline.items[2 * k + 1 - i]), 0, 1e-9);
                EXPECT_NEAR(Distance(joint.points.items[i], a.sheet(j).outline.items[i]), 0, 1e-9);
                // The shifts add up along the sheet: for a gap of 6 the joints move by 3, 9 and
                // 15.
                EXPECT_NEAR(shifted.points.items[i].x - joint.points.items[i].x, 3 + 6.0 * (j - 1), 1e-9);
                // Each piece is pushed by all the gaps before it, so piece 2 moves by 20.
                EXPECT_NEAR(b.sheet(j).outline.items[i].x - a.sheet(j).outline.items[i].x, 10.0 * j, 1e-9);
            }
        }
        // The merged outline keeps both free ends of the pieces.
        for (int i = 0; i <= k; ++i) {
            EXPECT_NEAR(Distance(c.sheet(0).outline.items[i], a.sheet(0).outline.items[i]), 0, 1e-9);
            EXPECT_NEAR(Distance(c.sheet(0).outline.items[k + 1 + i], a.sheet(pieces - 1).outline.items[k + 1 + i]), 0,
                        1e-9);
        }
    }
}

TEST(BendLayouts, OneSheetHoldsAPolylinePerJoint) {
    struct Case {
        Figure figure;
        int polylines;
    };
    BendValues five;
    five.n = 5;
    // The expected counts are the joints: n + 1 for segmented bends (6 for n = 5, 3 for the
    // default 2), one for elbows and two for offsets.
    const Case cases[] = {{Of(k070100), 1}, {Of(k071000), 1}, {Of(k072100, five), 6}, {Of(k072000), 3},
                          {Of(k080000), 2}, {Of(k080110), 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.figure.code));
        // Any choice but 0 selects the one sheet.
        for (int choice : {1, 2}) {
            Input input = c.figure.make(choice, 0);
            Plane plane;
            c.figure.plane(input, &plane.result);
            ASSERT_EQ(plane.result.sheets.count, 1);
            EXPECT_EQ(plane.sheet(0).polylines.count, c.polylines);
        }
    }
}

// The joint allowance lengthens every inner joint edge along the
// generators; the pieces stand g0 apart between the lengthened edges.
TEST(BendLayouts, JointAllowanceLengthensTheInnerEdges) {
    // With n = 0 the two end pieces meet directly, so no piece has a joint on both sides.
    for (int n : {0, 2}) {
        for (double g0 : {5.0, 20.0}) {
            SCOPED_TRACE("n " + std::to_string(n) + " g0 " + std::to_string(g0));
            BendValues v;
            v.n = n, v.g0 = g0;
            Input input = MakeInput(k073000, v);
            input.Divisions(2);
            Plane plane;
            EXPECT_EQ(Develop(k073000, &input.in, &plane.result), 0);
            const auto pieces = PiecesOf(k073000, input, kDevelopmentSurface);
            ASSERT_EQ(plane.result.sheets.count, n + 2);
            // The allowance stops growing at g0 = 8, and the two values of g0 lie on either side
            // of that limit: 5 gives about 2.89, and 20 gives about 4.62 as 8 would.
            const double g = std::tan(kPi / 6) * std::min(g0, 8.0);
            const int k = 8;
            for (int j = 0; j < n + 2; ++j) {
                const fw::PlaneSheet& s = plane.sheet(j);
                // A piece gains g for a previous joint and g for a next one. With n = 2 the four
                // pieces gain g, 2g, 2g and g; the free ends gain nothing.
                const double added = (j >= 1 ? g : 0) + (j <= n ? g : 0);
                for (int i = 0; i <= k; ++i)
                    EXPECT_NEAR(s.outline.items[2 * k + 1 - i].x - s.outline.items[i].x,
                                Distance(pieces[size_t(j)].first[size_t(i)], pieces[size_t(j)].last[size_t(i)]) + added,
                                1e-9);
                EXPECT_EQ(Distance(s.outline.items[2 * k + 2], s.outline.items[0]), 0);
                if (j >= 1) {
                    // Point k + 1 ends generator k of the previous piece and point 0 starts
                    // generator 0 of this one. Both generators are the seam, so they may be
                    // compared directly. The spacing uses the full g0, even above the limit of 8.
                    EXPECT_NEAR(s.outline.items[0].x - plane.sheet(j - 1).outline.items[k + 1].x, g0, 1e-9);
                }
            }
        }
    }
}

// Segments of two outlines cross (touching ends excepted).
bool Crosses(const fw::Point2& a, const fw::Point2& b, const fw::Point2& c, const fw::Point2& d) {
    // The sign tells on which side of the line p q the point r lies; it is 0 on the line.
    auto side = [](const fw::Point2& p, const fw::Point2& q, const fw::Point2& r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    // Each segment must have its ends strictly on opposite sides of the other. For (0,0)-(2,2) and
    // (0,2)-(2,0) both products are -16, a crossing; an end lying on the other segment makes a
    // product 0 and does not count.
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

TEST(BendLayouts, ReducingBendSheetsNestWithoutOverlap) {
    for (int n : {0, 2, 4}) {
        for (int divisions : {1, 4}) {
            SCOPED_TRACE("n " + std::to_string(n) + " divisions " + std::to_string(divisions));
            BendValues v;
            v.R = 500, v.D = 200, v.D2 = 300, v.n = n;
            Input input = MakeInput(k074000, v);
            input.Divisions(divisions);
            Plane plane;
            EXPECT_EQ(Develop(k074000, &input.in, &plane.result), 0);
            ASSERT_EQ(plane.result.sheets.count, n + 2);
            const int k = 4 * divisions;
            double width = 0;
            for (int j = 0; j < n + 2; ++j) {
                const auto box = fig::test::BoxOf(plane.sheet(j).outline);
                // The widest of all sheets sets the spacing, so this loop has to finish before the
                // distances are checked in the next.
                width = std::max(width, box.maxX - box.minX);
                // Centred on y = 0, the narrow joint edge on the left.
                EXPECT_NEAR(box.minY + box.maxY, 0, 1e-9);
                double firstX = 0, lastX = 0;
                for (int i = 0; i <= k; ++i)
                    firstX += plane.sheet(j).outline.items[i].x, lastX += plane.sheet(j).outline.items[2 * k + 1 - i].x;
                // Comparing the sums compares the mean x of the two edges: the first curve lies on
                // the right here, opposite to the cylinder figures, and the index pairs below are
                // swapped accordingly.
                EXPECT_GT(firstX, lastX);
            }
            for (int j = 1; j < n + 2; ++j) {
                const auto before = Outline(plane.sheet(j - 1)), here = Outline(plane.sheet(j));
                double tightest = 1e30;
                // Takes this sheet's left edge minus the previous sheet's right edge on the same
                // generator. The sheets are pushed together until the smallest of these k + 1
                // distances is 4 percent of the greatest width.
                for (int i = 0; i <= k; ++i) tightest = std::min(tightest, here[size_t(2 * k + 1 - i)].x - before[size_t(i)].x);
                EXPECT_NEAR(tightest, 0.04 * width, 1e-9);
                // The outlines repeat their first point, so consecutive pairs cover the closing
                // edge too.
                for (size_t p = 0; p + 1 < before.size(); ++p)
                    for (size_t q = 0; q + 1 < here.size(); ++q)
                        EXPECT_FALSE(Crosses(before[p], before[p + 1], here[q], here[q + 1]));
                // Outlines that do not cross could still lie one inside the other, so each point
                // of this sheet must also be outside the previous one.
                for (const fw::Point2& p : here) EXPECT_EQ(fw::IsPointInPolygon2D(&p, before.data(), int(before.size()), 0), -1);
            }
        }
    }
}

// One body per piece; the four surfaces join the piece's curves in the
// order of the bend or of the offset.  The elbows model piece 1 first.
TEST(BendBodies, SurfacesJoinTheirCurves) {
    struct Case {
        const char* code;
        std::function<int(const Input&, fw::SpaceResult*)> mesh;
        std::function<std::vector<PieceCurves>(const Input&, int)> pieces;
        Input input;
        std::vector<int> bodies;  // layout index of each body's piece
        bool offsetOrder;
    };
    // The table is captured by reference, which holds because the calls below pass named tables
    // and no temporaries.
    auto bend = [](const BendFigure& f, std::vector<int> bodies) {
        return Case{f.code, [&f](const Input& in, fw::SpaceResult* s) { return Mesh(f, &in.in, s); },
                    [&f](const Input& in, int side) { return PiecesOf(f, in, side); }, MakeInput(f), bodies, false};
    };
    std::vector<Case> cases;
    // Body 0 is layout piece 1 and body 1 is layout piece 0; the segmented bend and the offset
    // below keep the layout order.
    cases.push_back(bend(k070100, {1, 0}));
    cases.push_back(bend(k071000, {1, 0}));
    cases.push_back(bend(k072110, {0, 1, 2, 3}));
    cases.push_back(Case{"080110", [](const Input& in, fw::SpaceResult* s) { return Mesh(k080110, &in.in, s); },
                         [](const Input& in, int side) { return PiecesOf(k080110, in, side); }, MakeInput(k080110),
                         {0, 1, 2}, true});
    for (Case& c : cases) {
        SCOPED_TRACE(Name(c.code));
        c.input.OuterSurface(1);  // no effect on the model
        Space space;
        EXPECT_EQ(c.mesh(c.input, &space.result), 0);
        // Stops the test before a missing body is indexed.
        ASSERT_EQ(space.result.bodies.count, int(c.bodies.size()));
        const auto outer = c.pieces(c.input, kOuterSurface), inner = c.pieces(c.input, kInnerSurface);
        for (size_t b = 0; b < c.bodies.size(); ++b) {
            const PieceCurves& o = outer[size_t(c.bodies[b])];
            const PieceCurves& i = inner[size_t(c.bodies[b])];
            const fw::SpaceBody& body = space.result.bodies.items[b];
            ASSERT_EQ(body.surfaces.count, 4);
            using V = const std::vector<fw::Point3>*;
            // The order is inner wall, outer wall, then the end rings at the last and at the first
            // curve. The first curve of a pair supplies P and the second Q, so swapping a pair
            // would change the first triangle.
            const std::pair<V, V> bendPairs[4] = {{&i.first, &i.last}, {&o.first, &o.last}, {&o.last, &i.last}, {&i.first, &o.first}};
            // The walls run from last to first here, and the ring at the first curves comes before
            // the ring at the last.
            const std::pair<V, V> offsetPairs[4] = {{&i.last, &i.first}, {&o.last, &o.first}, {&o.first, &i.first}, {&i.last, &o.last}};
            for (int s = 0; s < 4; ++s) {
                const auto& pair = c.offsetOrder ? offsetPairs[s] : bendPairs[s];
                const fw::SpaceSurface& surface = body.surfaces.items[s];
                ASSERT_GT(surface.triangles.count, 0);
                // The first triangle is (P0, P1, Q0).
                EXPECT_EQ(Distance(surface.triangles.items[0].a, (*pair.first)[0]), 0);
                // Two points of P fix the direction along the curve as well as its start, which a
                // check of corner a alone would miss.
                EXPECT_EQ(Distance(surface.triangles.items[0].b, (*pair.first)[1]), 0);
                EXPECT_EQ(Distance(surface.triangles.items[0].c, (*pair.second)[0]), 0);
            }
        }
    }
}

}  // namespace
}  // namespace fig::bends::test
