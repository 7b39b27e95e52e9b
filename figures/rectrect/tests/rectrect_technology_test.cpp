// The technology pass of the straight sharp-cornered rectangle-to-rectangle
// transitions, run by each plug-in's export on its own development: one
// bend line across every corner arc in each layout (none on the side
// quarters), the sheet groups laid side by side, the bend points, and bend
// values against the turn of the faces computed from the 3D corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "extents.h"
#include "lists.h"
#include "records.h"
#include "rectrect_fixture.h"
#include "results.h"
#include "space.h"
#include "technology.h"
#include "figure_walk.h"

namespace fig::rectrect::test {
namespace {

using recttrans::kDevelopmentSurface;
using recttrans::PieceCount;

using Exports = fig::test::PlaneTechExports;
template <const RectRectFigure& F>
Exports ExportsOf() {
    return fig::test::PlaneTechOf<Plugin<F>>();
}
// The figures of this row type in the family's declaration, straight and
// with the tilted frame.
using Bound = std::pair<const RectRectFigure*, Exports>;
std::vector<Bound> BoundWhere(bool tilted) {
    std::vector<Bound> out;
    fig::test::ForEachRow<kFigures>([&]<const auto& F>() {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(F)>, RectRectFigure>)
            if (TiltedFrame(F) == tilted) out.push_back({&F, ExportsOf<F>()});
    });
    return out;
}
const std::vector<Bound> kBound = BoundWhere(false), kTilted = BoundWhere(true);

// Option positions of the pass (option map A).
enum : int { kBendSwitch = 48, kBendOutput = 49, kBendCount = 55 };

using ExportRun = PassRun;

Input BendInput(const RectRectFigure& f, Values v, int output, int m = 8) {
    Input input = MakeInput(f, v);
    input.options[kBendSwitch].choiceIndex = 1;
    input.options[kBendOutput].choiceIndex = output;
    input.options[kBendCount].intValue = m;
    return input;
}

SeamLayout LayoutOfValue(int seam) {
    return recttrans::SeamChoiceOf(recttrans::SeamTable::kRectRectSeams, seam)->layout;
}
// Corner arcs of one piece: each gets one bend line (or one bend point per
// edge); the side quarters get none.
int ArcsPerPiece(SeamLayout layout) {
    switch (layout) {
        case SeamLayout::kWhole: return 4;
        case SeamLayout::kHalves: return 2;
        case SeamLayout::kCornerQuarters: return 1;
        default: return 0;
    }
}

// One sheet per piece, a group per piece of the multi-piece layouts (laid
// out from left to right, each resting on y = 0), and `lines` bend lines on
// each piece, each a value above `least` and at most 180 degrees (a flat
// face folds by 180).
void ExpectLinesOnEveryPiece(const fw::TechResult& tech, SeamLayout layout, int lines, double least) {
    fig::test::ExpectLinesOnEveryPiece(tech, PieceCount(layout), lines, least, 180.0 + 1e-9);
}

// Bend points: no bend-line group, and one point per corner arc on each
// edge of every piece.
void ExpectBendPointsOnEveryPiece(const fw::TechResult& tech, SeamLayout layout) {
    ASSERT_EQ(tech.sheets.count, PieceCount(layout));
    for (int s = 0; s < tech.sheets.count; ++s) {
        const fw::TechSheet& sheet = tech.sheets.items[s];
        EXPECT_EQ(sheet.annotationGroups.count, 0);
        int flagged = 0;
        for (int i = 0; i + 1 < sheet.outline.count; ++i)
            flagged += (sheet.outline.items[i].flags & fw::kVertexBendStop) ? 1 : 0;
        EXPECT_EQ(flagged, 2 * ArcsPerPiece(layout));
    }
}

// Every seam value: one line per corner arc of the piece whatever option
// 55 says, each a bend value above 90 degrees.
TEST(RectRectTechnology, OneLinePerCornerInEveryLayout) {
    for (const auto& [f, ex] : kBound) {
        for (int seam = 0; seam < 8; ++seam) {
            for (const auto& [n, m] : {std::pair{1, 0}, std::pair{2, 8}, std::pair{3, 1}}) {
                SCOPED_TRACE(std::string(f->code) + " seam " + std::to_string(seam) + " n " + std::to_string(n) +
                             " m " + std::to_string(m));
                const SeamLayout layout = LayoutOfValue(seam);
                Values v;
                v.seam = seam, v.divisions = n;
                Input input = BendInput(*f, v, 0, m);
                const ExportRun run(ex, input);
                ExpectLinesOnEveryPiece(run.tech, layout, ArcsPerPiece(layout), 90.0);
            }
        }
    }
}

// Bend points instead of lines: one per corner arc on each edge, none on
// the side quarters.
TEST(RectRectTechnology, BendPointsOnBothEdgesOfEveryCorner) {
    for (const auto& [f, ex] : kBound) {
        for (int seam = 0; seam < 8; ++seam) {
            for (const int n : {1, 2}) {
                SCOPED_TRACE(std::string(f->code) + " seam " + std::to_string(seam) + " n " + std::to_string(n));
                const SeamLayout layout = LayoutOfValue(seam);
                Values v;
                v.seam = seam, v.divisions = n;
                Input input = BendInput(*f, v, 2);
                const ExportRun run(ex, input);
                ExpectBendPointsOnEveryPiece(run.tech, layout);
            }
        }
    }
}


// 180 minus the turn between the two side faces at each corner, in ring
// order from the corner at (-x, -y), from the 3D corners of the two ends
// (both developed on their inner surface, so that every corner is sharp);
// each face's normal taken in the ring's running sense.
std::vector<double> CornerBendsFromFaces(const RectRectFigure& f, const Values& v) {
    const double a1 = v.A1 / 2 - v.t, b1 = v.B1 / 2 - v.t, a2 = v.A2 / 2 - v.t, b2 = v.B2 / 2 - v.t;
    const double xc = f.at.xc < 0 ? 0 : v.xc, yc = f.at.yc < 0 ? 0 : v.yc;
    const fw::Point3 p[4] = {{-a1, -b1, 0}, {a1, -b1, 0}, {a1, b1, 0}, {-a1, b1, 0}};
    const fw::Point3 q[4] = {{xc - a2, yc - b2, v.H}, {xc + a2, yc - b2, v.H},
                             {xc + a2, yc + b2, v.H}, {xc - a2, yc + b2, v.H}};
    auto normal = [&](int a, int b) { return fw::Cross3(fw::Sub3(p[b], p[a]), fw::Sub3(q[a], p[a])); };
    std::vector<double> out;
    for (int c = 0; c < 4; ++c) {
        const fw::Point3 before = normal((c + 3) % 4, c), after = normal(c, (c + 1) % 4);
        const double cosTurn = (before.x * after.x + before.y * after.y + before.z * after.z) /
                               (std::hypot(before.x, before.y, before.z) * std::hypot(after.x, after.y, after.z));
        out.push_back(180 - std::acos(std::clamp(cosTurn, -1.0, 1.0)) * 180 / std::numbers::pi);
    }
    return out;
}

// On a right prism every corner bends by 90.000; on a frustum, shifted or
// not, each corner's line by 180 minus the turn of its faces.  Seam value 2
// leaves the ring as built, so the four lines follow the corners from
// (-x, -y) on.
TEST(RectRectTechnology, CornerBendsAreTheTurnOfTheFaces) {
    struct Case {
        const char* name;
        double A2, B2, xc, yc;
    };
    const Case cases[] = {
        {"right prism", 400, 300, 0, 0},
        {"frustum", 200, 150, 0, 0},
        {"shifted frustum", 200, 150, 60, -45},
        {"second end wider", 500, 120, -30, 80},
    };
    for (const auto& [f, ex] : kBound) {
        for (const Case& c : cases) {
            for (const int n : {1, 4}) {
                SCOPED_TRACE(std::string(f->code) + " " + c.name + " n " + std::to_string(n));
                Values v;
                v.A2 = c.A2, v.B2 = c.B2, v.xc = c.xc, v.yc = c.yc;
                v.seam = 2, v.divisions = n, v.fibreFirst = 0, v.fibreSecond = 0;
                Input input = BendInput(*f, v, 0);
                const ExportRun run(ex, input);
                ASSERT_EQ(run.tech.sheets.count, 1);
                ASSERT_EQ(run.tech.sheets.items[0].annotationGroups.count, 1);
                const fw::AnnotationGroup& g = run.tech.sheets.items[0].annotationGroups.items[0];
                ASSERT_EQ(g.lines.count, 4);
                const std::vector<double> expected = CornerBendsFromFaces(*f, v);
                for (int i = 0; i < 4; ++i) {
                    if (std::string(c.name) == "right prism") {
                        EXPECT_NEAR(g.lines.items[i].value, 90.0, 5e-4) << i;
                    }
                    EXPECT_NEAR(g.lines.items[i].value, expected[size_t(i)], 1e-9) << i;
                }
            }
        }
    }
}

// Side generators of a tilted piece, each a bend line when the side faces
// are split along a diagonal: one per side generator of the layout.
int SideLinesPerPiece(SeamLayout layout) {
    switch (layout) {
        case SeamLayout::kWhole: return 5;
        case SeamLayout::kHalves: return 3;
        case SeamLayout::kCornerQuarters: return 2;
        case SeamLayout::kSideQuarters: return 3;
        default: return 0;
    }
}

// The tilted figures: one line per corner arc and, with the side faces
// split (either diagonal), one per side generator; the side quarters only
// their side lines.  Every value is a bend above 0 and at most 180 degrees
// that the facets of the callback's generators give (no value left at 0).
TEST(RectRectTechnology, TiltedCornerAndSideLinesOfEveryLayout) {
    for (const auto& [f, ex] : kTilted) {
        for (int seam = 0; seam < 8; ++seam) {
            for (const int diagonal : {0, 1, 2}) {
                for (const int n : {1, 2, 3}) {
                    SCOPED_TRACE(std::string(f->code) + " seam " + std::to_string(seam) + " diagonal " +
                                 std::to_string(diagonal) + " n " + std::to_string(n));
                    const SeamLayout layout = LayoutOfValue(seam);
                    Values v;
                    v.seam = seam, v.divisions = n, v.faceDiagonal = diagonal;
                    Input input = BendInput(*f, v, 0);
                    const ExportRun run(ex, input);
                    const int lines = ArcsPerPiece(layout) + (diagonal ? SideLinesPerPiece(layout) : 0);
                    ExpectLinesOnEveryPiece(run.tech, layout, lines, 0.0);
                }
            }
        }
    }
}

// Bend points leave the side faces unsplit whatever FaceDiagonal says: one
// point per corner arc on each edge, none on the side quarters; and a
// FaceDiagonal choice outside the listing counts as none for the pass as
// for the builders.
TEST(RectRectTechnology, TiltedBendPointsAndUnlistedDiagonals) {
    for (const auto& [f, ex] : kTilted) {
        for (int seam = 0; seam < 8; ++seam) {
            SCOPED_TRACE(std::string(f->code) + " seam " + std::to_string(seam));
            const SeamLayout layout = LayoutOfValue(seam);
            Values v;
            v.seam = seam, v.divisions = 2, v.faceDiagonal = 1;
            Input points = BendInput(*f, v, 2);
            const ExportRun run(ex, points);
            ExpectBendPointsOnEveryPiece(run.tech, layout);
            v.faceDiagonal = 3;
            Input unlisted = BendInput(*f, v, 0);
            const ExportRun lines(ex, unlisted);
            for (int s = 0; s < lines.tech.sheets.count; ++s) {
                const fw::TechSheet& sheet = lines.tech.sheets.items[s];
                const int count = sheet.annotationGroups.count ? sheet.annotationGroups.items[0].lines.count : 0;
                EXPECT_EQ(count, ArcsPerPiece(layout));
            }
        }
    }
}

// Untilted, 022200 is 022000 with split points on its flat faces: the same
// corner bends in every layout that has corners.
TEST(RectRectTechnology, UntiltedTiltedFigureBendsAsTheStraightOne) {
    for (int seam = 0; seam < 7; ++seam) {
        for (const int n : {1, 4}) {
            SCOPED_TRACE("seam " + std::to_string(seam) + " n " + std::to_string(n));
            Values v;
            v.seam = seam, v.divisions = n, v.tilt = 0;
            Input straight = BendInput(k022000, v, 0), tilted = BendInput(k022200, v, 0);
            const ExportRun a(ExportsOf<k022000>(), straight), b(ExportsOf<k022200>(), tilted);
            ExpectSameBendValues(a.tech, b.tech);
        }
    }
}

// Edge A, the first k vertices of the counter-clockwise developed outline,
// is the second end: as long as the second end's polyline in space; edge B,
// the next k, as long as the first end's.  (Both ends differ in length at
// the defaults.)
TEST(RectRectTechnology, EdgeAIsTheDevelopedSecondEnd) {
    std::vector<std::pair<const RectRectFigure*, Exports>> all(std::begin(kBound), std::end(kBound));
    all.insert(all.end(), std::begin(kTilted), std::end(kTilted));
    for (const auto& [f, ex] : all) {
        SCOPED_TRACE(f->code);
        const int n = 2;
        Values v;
        v.seam = 2, v.divisions = n;
        Input input = BendInput(*f, v, 0);
        const ExportRun run(ex, input);
        const int k = TiltedFrame(*f) ? recttrans::TiltedPiecePoints(SeamLayout::kWhole, n)
                                      : recttrans::PiecePoints(SeamLayout::kWhole, n);
        const Outlines o = BuildPiece(*f, input, SeamLayout::kWhole, 0, kDevelopmentSurface, n);
        ASSERT_EQ(int(o.first.size()), k);
        ExpectEdgeAIsTheSecondEnd(run.plane.sheets.items[0], o);
    }
}

}  // namespace
}  // namespace fig::rectrect::test
