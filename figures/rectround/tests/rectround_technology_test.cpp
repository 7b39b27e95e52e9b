// The technology pass of the sharp-cornered rectangle-to-round transitions,
// run by each plug-in's export on its own development: the fans and bend
// values of every layout, the apex bend points, the sheet groups laid side
// by side, and the plain chained cut with every switch off.
//
// Edge A of every developed sheet is the developed round end, edge B the
// developed rectangle end read backwards (checked below by their lengths).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "pass_run.h"
#include "extents.h"
#include "lists.h"
#include "orient.h"
#include "tangent_bend.h"
#include "rectround_fixture.h"
#include "results.h"
#include "technology.h"
#include "figure_walk.h"

namespace fig::rectround::test {
namespace {

using recttrans::PieceCount;

using Exports = fig::test::PlaneTechExports;
using fig::test::PassRun;
template <const RectRoundFigure& F>
Exports ExportsOf() {
    return fig::test::PlaneTechOf<Plugin<F>>();
}
// Every figure of this row type in the family's declaration.
const auto kBound = fig::test::EachRowOf<RectRoundFigure, std::pair<const RectRoundFigure*, Exports>, kFigures>(
    []<const RectRoundFigure& F>() { return std::pair{&F, ExportsOf<F>()}; });

// Option positions of the pass (option map A).
enum : int { kBendSwitch = 48, kBendOutput = 49, kBendCount = 55, kBlankSwitch = 63, kBlankA = 66 };


Input BendInput(const RectRoundFigure& f, int seam, int n, int m, int output) {
    Values v;
    v.seam = seam;
    v.divisions = n;
    Input input = MakeInput(f, v);
    input.options[kBendSwitch].choiceIndex = 1;
    input.options[kBendOutput].choiceIndex = output;
    input.options[kBendCount].intValue = m;
    return input;
}

// Line records of a layout's fans: 2m + 3 per whole corner, m + 1 per half.
int Records(SeamLayout layout, int m) {
    switch (layout) {
        case SeamLayout::kWhole: return 4 * (2 * m + 3);
        case SeamLayout::kCornerSeam: return 3 * (2 * m + 3) + 2 * (m + 1);
        case SeamLayout::kHalves: return 2 * (2 * m + 3);
        case SeamLayout::kDiagonalHalves: return (2 * m + 3) + 2 * (m + 1);
        case SeamLayout::kCornerQuarters: return 2 * m + 3;
        case SeamLayout::kSideQuarters: return 2 * (m + 1);
    }
    return 0;
}
// Bend points of a layout's apex marks in the cut: on edge A 2m + 3 per
// whole corner and m + 2 per half corner (one of them on the seam), less one
// where two corners meet (their end points lie on the one round point of the
// side middle between them, and the cut keeps it once); and each corner's
// apex on edge B.
int BendPoints(SeamLayout layout, int m) {
    const int whole = 2 * m + 3, half = m + 2;
    switch (layout) {
        case SeamLayout::kWhole: return 4 * whole - 3 + 4;
        case SeamLayout::kCornerSeam: return 3 * whole + 2 * half - 4 + 5;
        case SeamLayout::kHalves: return 2 * whole - 1 + 2;
        case SeamLayout::kDiagonalHalves: return whole + 2 * half - 2 + 3;
        case SeamLayout::kCornerQuarters: return whole + 1;
        case SeamLayout::kSideQuarters: return 2 * half - 1 + 2;
    }
    return 0;
}

SeamLayout LayoutOfValue(int seam) { return recttrans::SeamChoiceOf(recttrans::SeamTable::kAllSeams, seam)->layout; }

// Every seam value of every figure: one sheet per piece, a group per piece of
// the multi-piece layouts (laid out from x = 0 side by side, each touching
// y = 0), and each sheet's bend group holds its layout's records, each a
// bend angle between 0 and 180 degrees.
TEST(RectRoundTechnology, FansAndGroupsOfEveryLayout) {
    for (const auto& [f, ex] : kBound) {
        for (int seam = 0; seam < 14; ++seam) {
            for (const auto& [n, m] : {std::pair{1, 0}, std::pair{2, 2}, std::pair{3, 1}}) {
                SCOPED_TRACE(std::string(f->code) + " seam " + std::to_string(seam) + " n " + std::to_string(n) +
                             " m " + std::to_string(m));
                const SeamLayout layout = LayoutOfValue(seam);
                Input input = BendInput(*f, seam, n, m, 0);
                const PassRun run(ex, input);
                fig::test::ExpectLinesOnEveryPiece(run.tech, PieceCount(layout), Records(layout, m), 90, 180);
            }
        }
    }
}

// Bend points instead of lines: each corner's run of edge A gets its points
// and its apex on edge B, a half corner's apex the cut corner on the seam.
TEST(RectRoundTechnology, ApexBendPointsOfEveryLayout) {
    for (const auto& [f, ex] : kBound) {
        for (int seam = 0; seam < 14; ++seam) {
            for (const auto& [n, m] : {std::pair{1, 0}, std::pair{2, 2}}) {
                SCOPED_TRACE(std::string(f->code) + " seam " + std::to_string(seam) + " n " + std::to_string(n) +
                             " m " + std::to_string(m));
                const SeamLayout layout = LayoutOfValue(seam);
                Input input = BendInput(*f, seam, n, m, 2);
                const PassRun run(ex, input);
                ASSERT_EQ(run.tech.sheets.count, PieceCount(layout));
                for (int s = 0; s < run.tech.sheets.count; ++s) {
                    const fw::TechSheet& sheet = run.tech.sheets.items[s];
                    EXPECT_EQ(sheet.annotationGroups.count, 0);
                    int flagged = 0;
                    for (int i = 0; i + 1 < sheet.outline.count; ++i)
                        flagged += (sheet.outline.items[i].flags & fw::kVertexBendStop) ? 1 : 0;
                    EXPECT_EQ(flagged, BendPoints(layout, m));
                }
            }
        }
    }
}

double Length(const fw::Point2* p, int count) {
    double l = 0;
    for (int i = 0; i + 1 < count; ++i) l += std::hypot(p[i + 1].x - p[i].x, p[i + 1].y - p[i].y);
    return l;
}
double Length(const std::vector<fw::Point3>& p) {
    double l = 0;
    for (size_t i = 0; i + 1 < p.size(); ++i) l += Distance(p[i], p[i + 1]);
    return l;
}

// Edge A, the first k vertices of the counter-clockwise developed outline, is
// the round end: as long as the round end's polyline in space; edge B, the
// next k, as long as the rectangle end's.
TEST(RectRoundTechnology, EdgeAIsTheDevelopedRoundEnd) {
    for (const auto& [f, ex] : kBound) {
        SCOPED_TRACE(f->code);
        const int n = 2;
        Input input = BendInput(*f, 4, n, 1, 0);
        const PassRun run(ex, input);
        // The outline oriented as the pass orients it.
        const fw::PlaneSheet& sheet = run.plane.sheets.items[0];
        std::vector<fw::Point2> outline(sheet.outline.items, sheet.outline.items + sheet.outline.count);
        double area = 0;
        for (size_t i = 0; i + 1 < outline.size(); ++i)
            area += outline[i].x * outline[i + 1].y - outline[i + 1].x * outline[i].y;
        if (area < 0) {
            std::reverse(outline.begin(), outline.end() - 1);
            outline.back() = outline.front();
        }
        const int k = 8 * n + 9;
        ASSERT_EQ(int(outline.size()), 2 * k + 1);
        const Outlines o = BuildWhole(*f, input, kDevelopmentSurface, 2 * n);
        EXPECT_NEAR(Length(outline.data(), k), Length(o.round), 1e-6);
        EXPECT_NEAR(Length(outline.data() + k, k), Length(o.rect), 1e-6);
    }
}

// In every piece of the layouts cut at side middles, the line of the
// tangent generator at the piece's first corner (found on the piece's
// sheet by its length; in the symmetric figures its mirror images too,
// bending alike) carries the bend value of that generator's facets.
TEST(RectRoundTechnology, TangentLinesBendAsTheFacetsTurn) {
    for (const auto& [f, ex] : kBound) {
        for (int seam : {0, 4, 8, 10, 12}) {
            SCOPED_TRACE(std::string(f->code) + " seam " + std::to_string(seam));
            const int m = 1;
            const SeamLayout layout = LayoutOfValue(seam);
            Input input = BendInput(*f, seam, 2, m, 0);
            const PassRun run(ex, input);
            ASSERT_EQ(run.tech.sheets.count, PieceCount(layout));
            for (int piece = 0; piece < PieceCount(layout); ++piece) {
                const Outlines c = BuildPiece(*f, input, layout, piece, kDevelopmentSurface, 2 * m + 2);
                const double length = Distance(c.rect[1], c.round[1]), bend = TangentBend(c);
                const fw::AnnotationGroup& g = run.tech.sheets.items[piece].annotationGroups.items[0];
                int found = 0;
                for (int i = 0; i < g.lines.count; ++i) {
                    const fw::LineRecord& r = g.lines.items[i];
                    if (std::fabs(std::hypot(r.end.x - r.start.x, r.end.y - r.start.y) - length) > 1e-6) continue;
                    ++found;
                    EXPECT_NEAR(r.value, bend, 1e-9) << "piece " << piece << " line " << i;
                    EXPECT_LT(r.value, 180.0);
                }
                EXPECT_GE(found, 1) << "piece " << piece;
            }
        }
    }
}

// With every switch off each sheet is its developed outline as one closed
// cut: same extents, same area, no line groups, no parts.
TEST(RectRoundTechnology, EverySwitchOffGivesTheChainedCut) {
    for (const auto& [f, ex] : kBound) {
        for (int seam : {0, 1, 8, 9, 12, 13}) {
            SCOPED_TRACE(std::string(f->code) + " seam " + std::to_string(seam));
            Values v;
            v.seam = seam;
            Input input = MakeInput(*f, v);
            const PassRun run(ex, input);
            ASSERT_EQ(run.tech.sheets.count, run.plane.sheets.count);
            const bool laidOut = run.plane.sheets.count > 1;
            for (int s = 0; s < run.tech.sheets.count; ++s) {
                const fw::TechSheet& t = run.tech.sheets.items[s];
                const fw::PlaneSheet& p = run.plane.sheets.items[s];
                EXPECT_EQ(t.annotationGroups.count, 0);
                EXPECT_EQ(t.parts.count, 0);
                ASSERT_GE(t.outline.count, 4);
                const fw::ContourVertex &a = t.outline.items[0], &b = t.outline.items[t.outline.count - 1];
                EXPECT_NEAR(a.x, b.x, 1e-9);
                EXPECT_NEAR(a.y, b.y, 1e-9);
                double ta = 0, pa = 0;
                for (int i = 0; i + 1 < t.outline.count; ++i)
                    ta += t.outline.items[i].x * t.outline.items[i + 1].y -
                          t.outline.items[i + 1].x * t.outline.items[i].y;
                for (int i = 0; i + 1 < p.outline.count; ++i)
                    pa += p.outline.items[i].x * p.outline.items[i + 1].y -
                          p.outline.items[i + 1].x * p.outline.items[i].y;
                EXPECT_NEAR(std::fabs(ta), std::fabs(pa), 1e-6 * std::fabs(pa));
                // Moved as a whole by the layout of the groups, never reshaped.
                EXPECT_NEAR(fw::GetTechSheetMaxX(&t) - fw::GetTechSheetMinX(&t),
                            fw::GetPlaneSheetMaxX(&p) - fw::GetPlaneSheetMinX(&p), 1e-9);
                EXPECT_NEAR(fw::GetTechSheetMaxY(&t) - fw::GetTechSheetMinY(&t),
                            fw::GetPlaneSheetMaxY(&p) - fw::GetPlaneSheetMinY(&p), 1e-9);
                if (!laidOut) {
                    EXPECT_NEAR(fw::GetTechSheetMinX(&t), fw::GetPlaneSheetMinX(&p), 1e-9);
                }
            }
        }
    }
}

}  // namespace
}  // namespace fig::rectround::test
