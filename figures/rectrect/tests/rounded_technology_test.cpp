// The technology pass of the rounded-corner rectangle-to-rectangle
// transitions, run by each plug-in's export on its own development: the
// record counts of every layout with and without side lines, the bend
// points of every arc, the sheet groups laid side by side, the bend values
// of a rounded prism against the turns of its facets, and two figures
// whose geometries agree giving the same result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "extents.h"
#include "records.h"
#include "results.h"
#include "figures/rectrect/tests/rounded_fixture.h"
#include "space.h"
#include "technology.h"
#include "figure_walk.h"

namespace fig::rectrect::test {
namespace {

using recttrans::kDevelopmentSurface;
using recttrans::PieceCount;

struct Exports {
    const RoundedRectFigure* figure;
    int (*plane)(fw::CalcInput*, fw::PlaneResult*);
    int (*tech)(fw::CalcInput*, fw::PlaneResult*, fw::TechResult*);
};
template <const RoundedRectFigure& F>
Exports ExportsOf() {
    return {&F, &Plugin<F>::Plane, &Plugin<F>::Technology};
}
// Every rounded figure of the family's declaration.
const std::vector<Exports> kRounded =
    fig::test::EachRowOf<RoundedRectFigure, Exports, kFigures>([]<const RoundedRectFigure& F>() { return ExportsOf<F>(); });

// Option positions of the pass (option map A).
enum : int { kBendSwitch = 48, kBendOutput = 49, kBendCount = 55 };

struct ExportRun : PassRun {
    ExportRun(const Exports& ex, Input& input) : PassRun({ex.plane, ex.tech}, input) {}
};

Input BendInput(const RoundedRectFigure& f, RoundedValues v, int output, int m) {
    Input input = MakeInput(f, v);
    input.options[kBendSwitch].choiceIndex = 1;
    input.options[kBendOutput].choiceIndex = output;
    input.options[kBendCount].intValue = m;
    return input;
}

SeamLayout LayoutOfValue(int seam) {
    return recttrans::SeamChoiceOf(recttrans::SeamTable::kSideMiddleSeams, seam)->layout;
}
int ArcsPerPiece(SeamLayout layout) {
    return layout == SeamLayout::kWhole ? 4 : layout == SeamLayout::kHalves ? 2 : 1;
}
int SideGeneratorsPerPiece(SeamLayout layout) {
    return layout == SeamLayout::kWhole ? 5 : layout == SeamLayout::kHalves ? 3 : 2;
}

// Records per sheet: L + 2 per corner fan, and with the side faces split
// one per side generator: Whole 4(L + 2) + 5S, Halves 2(L + 2) + 3S,
// CornerQuarters (L + 2) + 2S.  Every value a bend above 0 and at most 180
// degrees; the sheets of several pieces grouped 1, 2, ... and laid out from
// left to right on y = 0.
TEST(RoundedTechnology, RecordCountsOfEveryLayout) {
    for (const Exports& ex : kRounded)
        for (int seam = 0; seam < 7; ++seam)
            for (const int diagonal : {0, 1, 2})
                for (const auto& [n, L] : {std::pair{1, 0}, std::pair{3, 2}, std::pair{2, 8}}) {
                    SCOPED_TRACE(testing::Message() << ex.figure->code << " seam " << seam << " diagonal "
                                                    << diagonal << " n " << n << " L " << L);
                    const SeamLayout layout = LayoutOfValue(seam);
                    RoundedValues v;
                    v.seam = seam, v.divisions = n, v.faceDiagonal = diagonal;
                    Input input = BendInput(*ex.figure, v, diagonal % 2, L);
                    const ExportRun run(ex, input);
                    const int sides = diagonal && TiltedFrame(*ex.figure) ? SideGeneratorsPerPiece(layout) : 0;
                    const int records = ArcsPerPiece(layout) * (L + 2) + sides;
                    fig::test::ExpectLinesOnEveryPiece(run.tech, PieceCount(layout), records, 0, 180.0 + 1e-9);
                }
}

int BendPoints(const fw::TechSheet& sheet) {
    int flagged = 0;
    for (int i = 0; i + 1 < sheet.outline.count; ++i)
        flagged += (sheet.outline.items[i].flags & fw::kVertexBendStop) ? 1 : 0;
    return flagged;
}

// Bend points instead of lines: L + 2 per corner arc on each edge, none at
// a side generator whatever FaceDiagonal says; the other face gets neither
// lines nor points.
TEST(RoundedTechnology, BendPointsOnTheArcsOnly) {
    for (const Exports& ex : kRounded)
        for (const int seam : {1, 4, 6})
            for (const int output : {2, 3})
                for (const int L : {0, 3}) {
                    SCOPED_TRACE(testing::Message() << ex.figure->code << " seam " << seam << " output " << output
                                                    << " L " << L);
                    const SeamLayout layout = LayoutOfValue(seam);
                    RoundedValues v;
                    v.seam = seam, v.divisions = 2, v.faceDiagonal = 1;
                    Input input = BendInput(*ex.figure, v, output, L);
                    const ExportRun run(ex, input);
                    ASSERT_EQ(run.tech.sheets.count, PieceCount(layout));
                    for (int s = 0; s < run.tech.sheets.count; ++s) {
                        EXPECT_EQ(run.tech.sheets.items[s].annotationGroups.count, 0);
                        EXPECT_EQ(BendPoints(run.tech.sheets.items[s]), 2 * ArcsPerPiece(layout) * (L + 2)) << s;
                    }
                    v.outer = 1;
                    for (const int o : {0, output}) {
                        Input other = BendInput(*ex.figure, v, o, L);
                        const ExportRun none(ex, other);
                        for (int s = 0; s < none.tech.sheets.count; ++s) {
                            EXPECT_EQ(none.tech.sheets.items[s].annotationGroups.count, 0);
                            EXPECT_EQ(BendPoints(none.tech.sheets.items[s]), 0);
                        }
                    }
                }
}

double TurnDegrees(fw::Point3 a, fw::Point3 b) {
    const double c = (a.x * b.x + a.y * b.y + a.z * b.z) / (std::hypot(a.x, a.y, a.z) * std::hypot(b.x, b.y, b.z));
    return std::acos(std::clamp(c, -1.0, 1.0)) * 180 / std::numbers::pi;
}

// A rounded prism (both ends alike, upright, unshifted): every facet of
// its strip is plane.  The bend value of each line is 180 minus the turn
// between the facets on either side of its generator, the facets taken
// from the 3D points of the piece built with L + 1 divisions, in the order
// of the ring; across each corner the turns add up to 90 degrees, and a
// side generator lying in a flat side face (the face split along a
// diagonal) bends by 180.
TEST(RoundedTechnology, PrismBendsAreTheTurnsOfItsFacets) {
    for (const Exports& ex : kRounded)
        for (const int L : {0, 1, 5})
            for (const int diagonal : {0, 1}) {
                SCOPED_TRACE(testing::Message() << ex.figure->code << " L " << L << " diagonal " << diagonal);
                RoundedValues v;
                v.A2 = v.A1, v.B2 = v.B1, v.tilt = v.beta = 0, v.xc = v.yc = 0, v.H = 300;
                v.seam = 2, v.divisions = 3, v.faceDiagonal = diagonal;
                const double r[4] = {20, 35, 5, 12};
                for (int c = 0; c < 4; ++c) v.r1[c] = v.r2[c] = RadiusPerCorner(*ex.figure) ? r[c] : 20;
                Input input = BendInput(*ex.figure, v, 0, L);
                const ExportRun run(ex, input);
                ASSERT_EQ(run.tech.sheets.count, 1);
                ASSERT_EQ(run.tech.sheets.items[0].annotationGroups.count, 1);
                const fw::AnnotationGroup& g = run.tech.sheets.items[0].annotationGroups.items[0];
                // The bend lines' generators: the piece at L + 1 divisions, the side
                // generators left out unless the faces are split.
                const Outlines o = BuildPiece(*ex.figure, input, SeamLayout::kWhole, 0, kDevelopmentSurface, L + 1);
                const int d = L + 1;
                const bool tilted = TiltedFrame(*ex.figure);
                // A side generator: the tilted frame's split points and side
                // middles, the straight ring's side middles inside the piece.
                auto isSide = [&](int i) {
                    return tilted ? i == 1 || i == 4 * d + 9 || (i > 1 && i < 4 * d + 9 && (i - 1) % (d + 2) == 0)
                                  : i > 0 && i < 4 * d + 8 && i % (d + 2) == 0;
                };
                std::vector<int> at;
                for (int i = 0; i < int(o.first.size()); ++i)
                    if ((diagonal && tilted) || !isSide(i)) at.push_back(i);
                ASSERT_EQ(g.lines.count, int(at.size()) - 2);
                // Facet normals between consecutive kept generators, across
                // the facet's diagonals (a split side face is a triangle).
                auto normal = [&](int a, int b) {
                    return fw::Cross3(fw::Sub3(o.second[size_t(b)], o.first[size_t(a)]),
                                 fw::Sub3(o.second[size_t(a)], o.first[size_t(b)]));
                };
                double cornerTurn = 0;
                int inCorner = 0;
                for (int j = 0; j < g.lines.count; ++j) {
                    const int i = at[size_t(j + 1)];
                    const double turn = TurnDegrees(normal(at[size_t(j)], i), normal(i, at[size_t(j + 2)]));
                    EXPECT_NEAR(g.lines.items[j].value, 180 - turn, 1e-9) << j;
                    if (isSide(i)) {
                        EXPECT_NEAR(g.lines.items[j].value, 180, 1e-9) << j;
                        continue;
                    }
                    cornerTurn += 180 - g.lines.items[j].value;
                    if (++inCorner == L + 2) {
                        EXPECT_NEAR(cornerTurn, 90, 1e-9) << j;
                        cornerTurn = 0, inCorner = 0;
                    }
                }
            }
}

// 019212 with one radius per end and no second tilt, and 019211 not turned,
// build the same geometry: their passes give the same result, though they
// read the side-face split from parameters 21 and 15.
TEST(RoundedTechnology, AgreeingGeometriesGiveTheSameResult) {
    for (int seam = 0; seam < 7; ++seam)
        for (const int diagonal : {0, 2}) {
            SCOPED_TRACE(testing::Message() << "seam " << seam << " diagonal " << diagonal);
            RoundedValues v;
            v.beta = 0, v.seam = seam, v.faceDiagonal = diagonal, v.divisions = 3;
            Input a = BendInput(k019212, v, 0, 2), b = BendInput(k019211, v, 0, 2);
            const ExportRun ra(ExportsOf<k019212>(), a), rb(ExportsOf<k019211>(), b);
            ASSERT_EQ(ra.tech.sheets.count, rb.tech.sheets.count);
            for (int s = 0; s < ra.tech.sheets.count; ++s) {
                const fw::TechSheet &p = ra.tech.sheets.items[s], &q = rb.tech.sheets.items[s];
                ASSERT_EQ(p.outline.count, q.outline.count);
                for (int i = 0; i < p.outline.count; ++i) {
                    EXPECT_NEAR(p.outline.items[i].x, q.outline.items[i].x, 1e-9) << i;
                    EXPECT_NEAR(p.outline.items[i].y, q.outline.items[i].y, 1e-9) << i;
                }
            }
            ExpectSameBendValues(ra.tech, rb.tech);
        }
}

// Untilted, 019200 bends as 019000: its split points lie in flat faces and
// carry no line, its corners the same values in every layout.
TEST(RoundedTechnology, ZeroTiltBendsAsTheStraightFigure) {
    for (int seam = 0; seam < 7; ++seam)
        for (const int L : {0, 3}) {
            SCOPED_TRACE(testing::Message() << "seam " << seam << " L " << L);
            RoundedValues v;
            v.tilt = 0, v.seam = seam, v.divisions = 3;
            Input straight = BendInput(k019000, v, 0, L), tilted = BendInput(k019200, v, 0, L);
            const ExportRun a(ExportsOf<k019000>(), straight), b(ExportsOf<k019200>(), tilted);
            ExpectSameBendValues(a.tech, b.tech);
        }
}

// Edge A, the first k vertices of the counter-clockwise developed outline,
// is the second end, as in the sharp-cornered figures.
TEST(RoundedTechnology, EdgeAIsTheDevelopedSecondEnd) {
    for (const Exports& ex : kRounded) {
        SCOPED_TRACE(ex.figure->code);
        RoundedValues v;
        Input input = BendInput(*ex.figure, v, 0, 2);
        const ExportRun run(ex, input);
        ExpectEdgeAIsTheSecondEnd(run.plane.sheets.items[0],
                                  BuildPiece(*ex.figure, input, SeamLayout::kWhole, 0, kDevelopmentSurface, 2));
    }
}

}  // namespace
}  // namespace fig::rectrect::test
