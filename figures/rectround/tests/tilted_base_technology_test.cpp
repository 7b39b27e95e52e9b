// The technology pass of the transitions over a round base, run by each
// plug-in's export on its own development: the corner fans and bend values
// of every layout, the bend points fanned from an apex at each rectangle
// corner, the pieces laid side by side, and the plain chained cut with every
// switch off.  015000 runs the passes 015100 runs: without a lateral offset
// both give the same result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "pass_run.h"
#include "extents.h"
#include "lists.h"
#include "results.h"
#include "tangent_bend.h"
#include "technology.h"
#include "figure_walk.h"
#include "tilted_base_fixture.h"

namespace fig::rectround::test {
namespace {

using recttrans::kDevelopmentSurface;
using recttrans::PieceCount;

using Exports = fig::test::PlaneTechExports;
using fig::test::PassRun;
template <const TiltedBaseFigure& F>
Exports ExportsOf() {
    return fig::test::PlaneTechOf<Plugin<F>>();
}
// Every figure of this row type in the family's declaration.
const auto kBound = fig::test::EachRowOf<TiltedBaseFigure, std::pair<const TiltedBaseFigure*, Exports>, kFigures>(
    []<const TiltedBaseFigure& F>() { return std::pair{&F, ExportsOf<F>()}; });

// Option positions of the pass (the base map).
enum : int { kBendSwitch = 48, kBendOutput = 49, kBendCount = 55 };


BaseValues Moved(int seam, int n, double yc) {
    BaseValues v;
    v.seam = seam, v.divisions = n, v.yc = yc, v.alpha = 35, v.xc = -40;
    return v;
}

Input BendInput(const TiltedBaseFigure& f, const BaseValues& v, int m, int output) {
    Input input = MakeInput(f, v);
    input.options[kBendSwitch].choiceIndex = 1;
    input.options[kBendOutput].choiceIndex = output;
    input.options[kBendCount].intValue = m;
    return input;
}

SeamLayout LayoutOfValue(int seam) {
    return recttrans::SeamChoiceOf(recttrans::SeamTable::kSideMiddleSeams, seam)->layout;
}
// Corners of a piece.
int Corners(SeamLayout layout) { return 4 / PieceCount(layout); }

// Every seam value: one sheet per piece, a group per piece of the
// multi-piece layouts (laid out from x = 0 side by side, each touching
// y = 0), and each sheet's bend group holds m + 2 records per corner (both
// end lines and m between), each a bend value below 180 degrees.
TEST(TiltedBaseTechnology, FansAndGroupsOfEveryLayout) {
    for (const auto& [f, ex] : kBound) {
        for (int seam = 0; seam <= 6; ++seam) {
            for (const auto& [n, m] : {std::pair{1, 0}, std::pair{2, 2}, std::pair{3, 1}}) {
                SCOPED_TRACE(testing::Message() << f->code << " seam " << seam << " n " << n << " m " << m);
                const SeamLayout layout = LayoutOfValue(seam);
                Input input = BendInput(*f, Moved(seam, n, -30), m, 0);
                const PassRun run(ex, input);
                fig::test::ExpectLinesOnEveryPiece(run.tech, PieceCount(layout), Corners(layout) * (m + 2), 90,
                                                   fig::test::kBelowFlat);
            }
        }
    }
}

// Bend points instead of lines: on edge A the m + 2 line ends of each
// corner, less one where two corners meet (their end lines end on the one
// round point of the side middle between them, which the cut keeps once),
// and each corner's apex on edge B, inserted for odd n.
TEST(TiltedBaseTechnology, ApexBendPointsOfEveryLayout) {
    for (const auto& [f, ex] : kBound) {
        for (int seam = 0; seam <= 6; ++seam) {
            for (const auto& [n, m] : {std::pair{1, 0}, std::pair{2, 2}, std::pair{3, 1}}) {
                SCOPED_TRACE(testing::Message() << f->code << " seam " << seam << " n " << n << " m " << m);
                const SeamLayout layout = LayoutOfValue(seam);
                Input input = BendInput(*f, Moved(seam, n, -30), m, 2);
                const PassRun run(ex, input);
                ASSERT_EQ(run.tech.sheets.count, PieceCount(layout));
                const int corners = Corners(layout);
                for (int s = 0; s < run.tech.sheets.count; ++s) {
                    const fw::TechSheet& sheet = run.tech.sheets.items[s];
                    EXPECT_EQ(sheet.annotationGroups.count, 0);
                    int flagged = 0;
                    for (int i = 0; i + 1 < sheet.outline.count; ++i)
                        flagged += (sheet.outline.items[i].flags & fw::kVertexBendStop) ? 1 : 0;
                    EXPECT_EQ(flagged, corners * (m + 2) - (corners - 1) + corners);
                }
            }
        }
    }
}

// The apex of an odd division count: a vertex inserted on edge B halfway
// between the corner's two middle vertices, from which the corner's bend
// points fan out; with an even count the corner's middle vertex itself.
TEST(TiltedBaseTechnology, ApexAtTheCornersMiddle) {
    for (const int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        Input input = BendInput(k015100, Moved(6, n, -30), 1, 2);
        const PassRun run(ExportsOf<k015100>(), input);
        const fw::PlaneSheet& developed = run.plane.sheets.items[0];
        ASSERT_EQ(run.tech.sheets.count, 4);
        const fw::TechSheet& sheet = run.tech.sheets.items[0];
        // The developed corner's rectangle points, laid where the pass laid
        // the sheet: the layout moved the first quarter to x = 0, y = 0.
        const double dx = fw::GetTechSheetMinX(&sheet) - fw::GetPlaneSheetMinX(&developed);
        const double dy = fw::GetTechSheetMinY(&sheet) - fw::GetPlaneSheetMinY(&developed);
        // Rectangle points 1 .. n + 1 of the piece are outline vertices 1 .. n + 1.
        const fw::Point2* p = developed.outline.items;
        const double ax = n % 2 ? (p[(n + 1) / 2].x + p[(n + 3) / 2].x) / 2 : p[n / 2 + 1].x;
        const double ay = n % 2 ? (p[(n + 1) / 2].y + p[(n + 3) / 2].y) / 2 : p[n / 2 + 1].y;
        int found = 0;
        for (int i = 0; i + 1 < sheet.outline.count; ++i) {
            const fw::ContourVertex& v = sheet.outline.items[i];
            if ((v.flags & fw::kVertexBendStop) && std::hypot(v.x - dx - ax, v.y - dy - ay) < 1e-9) ++found;
        }
        EXPECT_EQ(found, 1);
    }
}

// In every piece, the line on the tangent generator at the piece's first
// corner (found where the layout put the piece's developed generator 1; the
// chaining orders the lines for cutting) carries the bend value of that
// generator's facets.
TEST(TiltedBaseTechnology, TangentLinesBendAsTheFacetsTurn) {
    for (const auto& [f, ex] : kBound) {
        for (int seam = 0; seam <= 6; ++seam) {
            SCOPED_TRACE(testing::Message() << f->code << " seam " << seam);
            const int m = 2;
            const SeamLayout layout = LayoutOfValue(seam);
            Input input = BendInput(*f, Moved(seam, 3, -30), m, 0);
            const PassRun run(ex, input);
            ASSERT_EQ(run.tech.sheets.count, PieceCount(layout));
            for (int piece = 0; piece < PieceCount(layout); ++piece) {
                const BaseOutlines c = BuildBasePiece(*f, input, layout, piece, kDevelopmentSurface, m + 1);
                const fw::PlaneSheet& developed = run.plane.sheets.items[piece];
                const fw::TechSheet& sheet = run.tech.sheets.items[piece];
                const double dx = fw::GetTechSheetMinX(&sheet) - fw::GetPlaneSheetMinX(&developed);
                const double dy = fw::GetTechSheetMinY(&sheet) - fw::GetPlaneSheetMinY(&developed);
                const fw::Point2 &a = developed.outline.items[1],
                                 &b = developed.outline.items[developed.outline.count - 3];
                auto near = [&](const fw::ContourVertex& v, const fw::Point2& p) {
                    return std::hypot(v.x - dx - p.x, v.y - dy - p.y) < 1e-6;
                };
                const fw::AnnotationGroup& g = sheet.annotationGroups.items[0];
                int found = 0;
                for (int i = 0; i < g.lines.count; ++i) {
                    const fw::LineRecord& r = g.lines.items[i];
                    if (!(near(r.start, a) && near(r.end, b)) && !(near(r.start, b) && near(r.end, a))) continue;
                    ++found;
                    EXPECT_NEAR(r.value, TangentBend(c), 1e-9) << "piece " << piece;
                }
                EXPECT_EQ(found, 1) << "piece " << piece;
            }
        }
    }
}

// 015100 without a lateral offset gives what 015000 gives, line for line
// and vertex for vertex, in every layout and marking.
TEST(TiltedBaseTechnology, WithoutLateralOffsetBothFiguresAgree) {
    for (int seam = 0; seam <= 6; ++seam) {
        for (const int output : {0, 2}) {
            SCOPED_TRACE(testing::Message() << "seam " << seam << " output " << output);
            Input a = BendInput(k015000, Moved(seam, 3, 0), 1, output);
            Input b = BendInput(k015100, Moved(seam, 3, 0), 1, output);
            const PassRun ra(ExportsOf<k015000>(), a), rb(ExportsOf<k015100>(), b);
            ASSERT_EQ(ra.tech.sheets.count, rb.tech.sheets.count);
            for (int s = 0; s < ra.tech.sheets.count; ++s) {
                const fw::TechSheet &sa = ra.tech.sheets.items[s], &sb = rb.tech.sheets.items[s];
                ASSERT_EQ(sa.outline.count, sb.outline.count);
                for (int i = 0; i < sa.outline.count; ++i) {
                    EXPECT_EQ(sa.outline.items[i].x, sb.outline.items[i].x);
                    EXPECT_EQ(sa.outline.items[i].flags, sb.outline.items[i].flags);
                }
                ASSERT_EQ(sa.annotationGroups.count, sb.annotationGroups.count);
                for (int k = 0; k < sa.annotationGroups.count; ++k) {
                    const fw::AnnotationGroup &ga = sa.annotationGroups.items[k], &gb = sb.annotationGroups.items[k];
                    ASSERT_EQ(ga.lines.count, gb.lines.count);
                    for (int i = 0; i < ga.lines.count; ++i) EXPECT_EQ(ga.lines.items[i].value, gb.lines.items[i].value);
                }
            }
        }
    }
}

// With every switch off each sheet is its developed outline as one closed
// cut: same extents and area, no line groups, no parts.
TEST(TiltedBaseTechnology, EverySwitchOffGivesTheChainedCut) {
    for (const auto& [f, ex] : kBound) {
        for (int seam : {0, 3, 4, 5, 6}) {
            SCOPED_TRACE(testing::Message() << f->code << " seam " << seam);
            Input input = MakeInput(*f, Moved(seam, 4, -30));
            const PassRun run(ex, input);
            ASSERT_EQ(run.tech.sheets.count, run.plane.sheets.count);
            for (int s = 0; s < run.tech.sheets.count; ++s) {
                const fw::TechSheet& t = run.tech.sheets.items[s];
                const fw::PlaneSheet& p = run.plane.sheets.items[s];
                EXPECT_EQ(t.annotationGroups.count, 0);
                EXPECT_EQ(t.parts.count, 0);
                ASSERT_GE(t.outline.count, 4);
                EXPECT_NEAR(t.outline.items[0].x, t.outline.items[t.outline.count - 1].x, 1e-9);
                EXPECT_NEAR(t.outline.items[0].y, t.outline.items[t.outline.count - 1].y, 1e-9);
                double ta = 0, pa = 0;
                for (int i = 0; i + 1 < t.outline.count; ++i)
                    ta += t.outline.items[i].x * t.outline.items[i + 1].y -
                          t.outline.items[i + 1].x * t.outline.items[i].y;
                for (int i = 0; i + 1 < p.outline.count; ++i)
                    pa += p.outline.items[i].x * p.outline.items[i + 1].y -
                          p.outline.items[i + 1].x * p.outline.items[i].y;
                EXPECT_NEAR(std::fabs(ta), std::fabs(pa), 1e-6 * std::fabs(pa));
                EXPECT_NEAR(fw::GetTechSheetMaxX(&t) - fw::GetTechSheetMinX(&t),
                            fw::GetPlaneSheetMaxX(&p) - fw::GetPlaneSheetMinX(&p), 1e-9);
                EXPECT_NEAR(fw::GetTechSheetMaxY(&t) - fw::GetTechSheetMinY(&t),
                            fw::GetPlaneSheetMaxY(&p) - fw::GetPlaneSheetMinY(&p), 1e-9);
            }
        }
    }
}

}  // namespace
}  // namespace fig::rectround::test

namespace fig::rectround::test {
namespace {

// A negative bend count (the callback's blocks are sized from it) counts
// as 0: the end lines of each corner and their bend points only.
TEST(TiltedBaseTechnology, ANegativeBendCountCountsAsNone) {
    for (const auto& [f, ex] : kBound) {
        for (int seam : {0, 4, 6}) {
            for (const int output : {0, 2}) {
                Input none = BendInput(*f, Moved(seam, 3, -30), 0, output);
                const PassRun expected(ex, none);
                for (const int m : {-1, -4}) {
                    SCOPED_TRACE(testing::Message() << f->code << " seam " << seam << " m " << m << " output "
                                                    << output);
                    Input input = BendInput(*f, Moved(seam, 3, -30), m, output);
                    const PassRun run(ex, input);
                    ASSERT_EQ(run.tech.sheets.count, expected.tech.sheets.count);
                    for (int s = 0; s < run.tech.sheets.count; ++s) {
                        const fw::TechSheet &a = run.tech.sheets.items[s], &b = expected.tech.sheets.items[s];
                        ASSERT_EQ(a.annotationGroups.count, b.annotationGroups.count);
                        if (a.annotationGroups.count > 0) {
                            ASSERT_EQ(a.annotationGroups.items[0].lines.count, b.annotationGroups.items[0].lines.count);
                            for (int i = 0; i < a.annotationGroups.items[0].lines.count; ++i)
                                EXPECT_EQ(a.annotationGroups.items[0].lines.items[i].value,
                                          b.annotationGroups.items[0].lines.items[i].value);
                        }
                        ASSERT_EQ(a.outline.count, b.outline.count);
                        for (int i = 0; i < a.outline.count; ++i)
                            EXPECT_EQ(a.outline.items[i].flags, b.outline.items[i].flags) << i;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace fig::rectround::test
