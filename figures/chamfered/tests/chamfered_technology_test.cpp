// The technology pass of the chamfered transitions, run by each plug-in's
// export on its own development: a fan of bend lines on every small arc or
// one line across its middle, in each layout, the pieces laid side by side,
// the bend points, the bend values of an octagonal frustum against the turn
// of its faces computed from the 3D corners, and which end is edge A.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "pass_run.h"
#include "chamfered_fixture.h"
#include "extents.h"
#include "figure_walk.h"
#include "lists.h"
#include "records.h"
#include "results.h"
#include "technology.h"

namespace fig::chamfered::test {
namespace {

using recttrans::kDevelopmentSurface;
using recttrans::PieceCount;

using Exports = fig::test::PlaneTechExports;
using fig::test::PassRun;
template <const ChamferedFigure& F>
Exports ExportsOf() {
    return fig::test::PlaneTechOf<Plugin<F>>();
}
// Every figure of the family's declaration.
const auto kBound = fig::test::EachRowOf<ChamferedFigure, std::pair<const ChamferedFigure*, Exports>, kFigures>(
    []<const ChamferedFigure& F>() { return std::pair{&F, ExportsOf<F>()}; });

// Option positions of the pass (option map A).
enum : int { kBendSwitch = 48, kBendOutput = 49, kBendCount = 55 };


Input BendInput(const ChamferedFigure& f, Values v, int output, int m = 8) {
    v.R1 = 4, v.R2 = 3;
    Input input = MakeInput(f, v);
    input.options[kBendSwitch].choiceIndex = 1;
    input.options[kBendOutput].choiceIndex = output;
    input.options[kBendCount].intValue = m;
    return input;
}

SeamLayout LayoutOfValue(int seam) {
    return recttrans::SeamChoiceOf(recttrans::SeamTable::kSideMiddleSeams, seam)->layout;
}
// Bend lines of one small arc: a fan of m + 2, or one across its middle.
int LinesPerArc(const ChamferedFigure& f, int m) { return f.bends == CornerBends::kWholeFan ? m + 2 : 1; }
int ArcsPerPiece(SeamLayout layout) { return 8 / PieceCount(layout); }

// One sheet per piece, laid out, with `lines` bend lines on each, each a
// value above 90 and below 180 degrees.
void ExpectLinesOnEveryPiece(const fw::TechResult& tech, SeamLayout layout, int lines) {
    fig::test::ExpectLinesOnEveryPiece(tech, PieceCount(layout), lines, 90, fig::test::kBelowFlat);
}

// Every seam value: 8m + 16 lines on the whole transition with a fan per
// arc (16 with option 55 at 0), 8 with one line per arc whatever option 55
// says; the pieces share them out.
TEST(ChamferedTechnology, LinesOnEveryArcInEveryLayout) {
    for (const auto& [f, ex] : kBound)
        for (int seam = 0; seam < 7; ++seam)
            for (const auto& [n, m] : {std::pair{1, 0}, std::pair{2, 3}, std::pair{3, 1}}) {
                SCOPED_TRACE(std::string(f->code) + " seam " + std::to_string(seam) + " n " + std::to_string(n) +
                             " m " + std::to_string(m));
                const SeamLayout layout = LayoutOfValue(seam);
                Values v;
                v.seam = seam, v.divisions = n;
                Input input = BendInput(*f, v, 0, m);
                const PassRun run(ex, input);
                ExpectLinesOnEveryPiece(run.tech, layout, ArcsPerPiece(layout) * LinesPerArc(*f, m));
            }
}

// Bend points instead of lines: flagged outline vertices where the bend
// lines of the same input end, on both edges (coinciding ends, as at the
// round end's shared circle points, one vertex); with one division an
// arc's run is a single vertex and marks nothing.
TEST(ChamferedTechnology, BendPointsWhereTheBendLinesEnd) {
    for (const auto& [f, ex] : kBound)
        for (int seam : {0, 4, 6})
            for (const int n : {1, 3}) {
                SCOPED_TRACE(std::string(f->code) + " seam " + std::to_string(seam) + " n " + std::to_string(n));
                const SeamLayout layout = LayoutOfValue(seam);
                Values v;
                v.seam = seam, v.divisions = n;
                Input points = BendInput(*f, v, 2, 2), lines = BendInput(*f, v, 0, 2);
                const PassRun marked(ex, points), drawn(ex, lines);
                ASSERT_EQ(marked.tech.sheets.count, PieceCount(layout));
                for (int s = 0; s < marked.tech.sheets.count; ++s) {
                    const fw::TechSheet& sheet = marked.tech.sheets.items[s];
                    EXPECT_EQ(sheet.annotationGroups.count, 0);
                    std::vector<std::pair<double, double>> flagged, ends;
                    for (int i = 0; i + 1 < sheet.outline.count; ++i)
                        if (sheet.outline.items[i].flags & fw::kVertexBendStop)
                            flagged.push_back({sheet.outline.items[i].x, sheet.outline.items[i].y});
                    const fw::AnnotationGroup& g = drawn.tech.sheets.items[s].annotationGroups.items[0];
                    for (int i = 0; i < g.lines.count; ++i)
                        for (const fw::ContourVertex& e : {g.lines.items[i].start, g.lines.items[i].end}) {
                            const bool seen = std::any_of(ends.begin(), ends.end(), [&](const auto& p) {
                                return std::hypot(p.first - e.x, p.second - e.y) < 1e-6;
                            });
                            if (!seen) ends.push_back({e.x, e.y});
                        }
                    if (n == 1) {
                        EXPECT_TRUE(flagged.empty());
                        continue;
                    }
                    ASSERT_EQ(flagged.size(), ends.size());
                    for (const auto& e : ends)
                        EXPECT_TRUE(std::any_of(flagged.begin(), flagged.end(), [&](const auto& p) {
                            return std::hypot(p.first - e.first, p.second - e.second) < 1e-6;
                        })) << e.first << " " << e.second;
                }
            }
}

fw::Point3 Minus(fw::Point3 a, fw::Point3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
fw::Point3 Cross(fw::Point3 a, fw::Point3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Norm(fw::Point3 a) { return std::hypot(a.x, a.y, a.z); }

// The eight corners of one end's inner surface, from the corner next to
// the middle of the -x side, counter-clockwise: an octagon.
std::vector<fw::Point3> Octagon(double X, double Y, double C, double t, double cx, double cy, double z) {
    const double a = X / 2 - t, b = Y / 2 - t, c = C - t;
    return {{cx - a, cy - b + c, z}, {cx - a + c, cy - b, z}, {cx + a - c, cy - b, z}, {cx + a, cy - b + c, z},
            {cx + a, cy + b - c, z}, {cx + a - c, cy + b, z}, {cx - a + c, cy + b, z}, {cx - a, cy + b - c, z}};
}

// Both ends developed on their inner surface, where the chamfers are plain:
// an octagonal frustum.  Each of its eight bend lines, one per arc, lies on
// a lateral edge: as long as that edge in space, its value 180 minus the
// turn between the two faces beside it, taken from the 3D corners with the
// faces' normals in the ring's running sense.  Shifted (every edge of its
// own length) and not, with one and with several divisions.
TEST(ChamferedTechnology, OctagonalFrustumBendsByTheTurnOfItsFaces) {
    struct Case {
        const char* name;
        double X2, Y2, C2, xc, yc;
    } cases[] = {
        {"right prism", 400, 200, 50, 0, 0},
        {"frustum", 300, 150, 40, 0, 0},
        {"shifted frustum", 300, 150, 40, 30, -20},
        {"second end wider, far off", 500, 120, 30, -90, 140},
    };
    for (const ChamferedFigure* f : {&k021000, &k021100})
        for (const Case& c : cases)
            for (const int n : {1, 4}) {
                SCOPED_TRACE(std::string(f->code) + " " + c.name + " n " + std::to_string(n));
                Values v;
                v.X2 = c.X2, v.Y2 = c.Y2, v.C2 = c.C2, v.xc = f->at.xc < 0 ? 0 : c.xc, v.yc = f->at.yc < 0 ? 0 : c.yc;
                v.seam = 2, v.divisions = n, v.fibreFirst = 0, v.fibreSecond = 0;
                Input input = BendInput(*f, v, 0);
                const PassRun run(f == &k021000 ? ExportsOf<k021000>() : ExportsOf<k021100>(), input);
                ASSERT_EQ(run.tech.sheets.count, 1);
                ASSERT_EQ(run.tech.sheets.items[0].annotationGroups.count, 1);
                const fw::AnnotationGroup& g = run.tech.sheets.items[0].annotationGroups.items[0];
                ASSERT_EQ(g.lines.count, 8);
                const std::vector<fw::Point3> p = Octagon(v.X1, v.Y1, v.C1, v.t, 0, 0, 0);
                const std::vector<fw::Point3> q = Octagon(v.X2, v.Y2, v.C2, v.t, v.xc, v.yc, v.H);
                auto face = [&](int i) {  // the face from edge i to edge i + 1
                    const int j = (i + 1) % 8;
                    return Cross(Minus(p[size_t(j)], p[size_t(i)]), Minus(q[size_t(i)], p[size_t(i)]));
                };
                double length[8], value[8];
                for (int i = 0; i < 8; ++i) {
                    const fw::Point3 before = face((i + 7) % 8), after = face(i);
                    const double cosTurn = (before.x * after.x + before.y * after.y + before.z * after.z) /
                                           (Norm(before) * Norm(after));
                    value[i] = 180 - std::acos(std::clamp(cosTurn, -1.0, 1.0)) * 180 / std::numbers::pi;
                    length[i] = Norm(Minus(q[size_t(i)], p[size_t(i)]));
                }
                // Each line on the edge of its length, every edge with its line.
                std::vector<bool> found(8, false);
                for (int l = 0; l < 8; ++l) {
                    const fw::LineRecord& line = g.lines.items[l];
                    const double developed = std::hypot(line.end.x - line.start.x, line.end.y - line.start.y);
                    bool matched = false;
                    for (int i = 0; i < 8; ++i)
                        if (!found[size_t(i)] && std::fabs(developed - length[i]) < 1e-9 &&
                            std::fabs(line.value - value[i]) < 1e-9) {
                            found[size_t(i)] = matched = true;
                            break;
                        }
                    EXPECT_TRUE(matched) << "line " << l << ": length " << developed << ", value " << line.value;
                    if (std::string(c.name) == "right prism") {
                        EXPECT_NEAR(line.value, 135.0, 1e-9) << l;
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

// Edge A, the first k vertices of the counter-clockwise developed outline,
// is the second end (the round end of 020): as long as the second end's
// polyline in space; edge B, the next k, as long as the first end's.
TEST(ChamferedTechnology, EdgeAIsTheDevelopedSecondEnd) {
    for (const auto& [f, ex] : kBound)
      for (const int n : {1, 3}) {
        SCOPED_TRACE(f->code + std::string(" n ") + std::to_string(n));
        Values v;
        v.seam = 2, v.divisions = n;
        Input input = BendInput(*f, v, 0);
        const PassRun run(ex, input);
        const fw::PlaneSheet& sheet = run.plane.sheets.items[0];
        std::vector<fw::Point2> outline(sheet.outline.items, sheet.outline.items + sheet.outline.count);
        double area = 0;
        for (size_t i = 0; i + 1 < outline.size(); ++i)
            area += outline[i].x * outline[i + 1].y - outline[i + 1].x * outline[i].y;
        if (area < 0) {
            std::reverse(outline.begin(), outline.end() - 1);
            outline.back() = outline.front();
        }
        const int k = recttrans::ChamferedPiecePoints(SeamLayout::kWhole, n);
        ASSERT_EQ(int(outline.size()), 2 * k + 1);
        const Outlines o = BuildPiece(*f, input, SeamLayout::kWhole, 0, kDevelopmentSurface, n);
        EXPECT_NEAR(Length(outline.data(), k), Length(o.second), 1e-6);
        EXPECT_NEAR(Length(outline.data() + k, k), Length(o.first), 1e-6);
    }
}

}  // namespace
}  // namespace fig::chamfered::test
