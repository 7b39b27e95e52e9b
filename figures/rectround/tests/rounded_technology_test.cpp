// The technology pass of the rectangle-to-round transitions with rounded
// corners, run by each plug-in's export on its own development: the corner
// fans of each layout with their bend values, the bend points on both edges,
// the pieces laid side by side, the edge the edge-A options act on, and the
// plain chained cut with every switch off.
//
// Edge A of every developed sheet is the developed round end, edge B the
// developed rectangle end read backwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "extents.h"
#include "lists.h"
#include "orient.h"
#include "results.h"
#include "figures/rectround/tests/rounded_fixture.h"
#include "technology.h"

namespace fig::rectround::test {
namespace {

using recttrans::kDevelopmentSurface;
using recttrans::PieceCount;

// Option positions of the pass (option map A).
enum : int {
    kNotchWidth = 39,
    kNotchDepth = 42,
    kBendSwitch = 48,
    kBendOutput = 49,
    kBendCount = 55,
    kAllowanceSwitch = 83,
    kAllowanceType = 84,
    kAllowanceEdges = 85,
    kAllowanceA = 88,
};

struct PassRun {
    fw::PlaneResult plane{};
    fw::TechResult tech{};
    PassRun(const RoundedExports& ex, Input& input) {
        ex.plane(&input.in, &plane);
        ex.tech(&input.in, &plane, &tech);
    }
    ~PassRun() {
        fw::FreeTechResult(&tech);
        fw::FreePlaneResult(&plane);
    }
};

Input BendInput(const RoundedFigure& f, const RoundedValues& values, int m, int output) {
    Input input = MakeRounded(f, values);
    input.options[kBendSwitch].choiceIndex = 1;
    input.options[kBendOutput].choiceIndex = output;
    input.options[kBendCount].intValue = m;
    return input;
}
RoundedValues Seamed(int seam, int n) {
    RoundedValues v;
    v.seam = seam, v.divisions = n;
    return v;
}

int CornersOf(SeamLayout layout) { return 4 / PieceCount(layout); }

double LineLength(const fw::LineRecord& r) { return std::hypot(r.end.x - r.start.x, r.end.y - r.start.y); }
bool HasLineOfLength(const fw::AnnotationGroup& g, double length) {
    for (int i = 0; i < g.lines.count; ++i)
        if (std::fabs(LineLength(g.lines.items[i]) - length) < 1e-9) return true;
    return false;
}

// 180 minus the turn between the two faces of the strip at generator i of
// the outlines: the triangles on either side of it, their normals taken in
// the strip's running sense.
double FoldAt(const RoundedOutlines& o, size_t i) {
    auto minus = [](fw::Point3 a, fw::Point3 b) { return fw::Point3{a.x - b.x, a.y - b.y, a.z - b.z}; };
    auto cross = [](fw::Point3 a, fw::Point3 b) {
        return fw::Point3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    const fw::Point3 &p = o.rect[i], &q = o.round[i];
    const fw::Point3 before = cross(minus(q, p), minus(o.rect[i - 1], p));
    const fw::Point3 after = cross(minus(o.rect[i + 1], p), minus(q, p));
    const double c = (before.x * after.x + before.y * after.y + before.z * after.z) /
                     (std::hypot(before.x, before.y, before.z) * std::hypot(after.x, after.y, after.z));
    return 180 - std::acos(std::clamp(c, -1.0, 1.0)) * 180 / std::numbers::pi;
}

// The generators of the bend lines of a piece, in the order of its fans:
// every corner generator of the piece built with m + 1 divisions.
std::vector<size_t> BendGenerators(SeamLayout layout, int m) {
    std::vector<size_t> out;
    for (int c = 0; c < CornersOf(layout); ++c)
        for (int j = 0; j <= m + 1; ++j) out.push_back(size_t(c * (m + 3) + 1 + j));
    return out;
}

// Every seam value of every figure: one sheet per piece, a group per piece
// of the multi-piece layouts laid out from x = 0 side by side 4 % of the
// whole width (measured before) apart, each touching y = 0; each sheet's bend group holds the
// m + 2 lines of each of its corners, each as long as its generator in
// space, with a bend value between 90 and 180 degrees.
TEST(RoundedTechnology, FansAndGroupsOfEveryLayout) {
    for (const RoundedExports& ex : kRoundedExports)
        for (int seam = 0; seam < 7; ++seam)
            for (const auto& [n, m] : {std::pair{1, 0}, std::pair{2, 2}, std::pair{3, 1}}) {
                SCOPED_TRACE(std::string(ex.figure->code) + " seam " + std::to_string(seam) + " n " +
                             std::to_string(n) + " m " + std::to_string(m));
                const SeamLayout layout = RoundedLayoutOf(seam);
                Input input = BendInput(*ex.figure, Seamed(seam, n), m, 0);
                const PassRun run(ex, input);
                const int pieces = PieceCount(layout);
                ASSERT_EQ(run.tech.sheets.count, pieces);
                // The whole width before the layout: the pieces overlap, each
                // developed from x = 0.
                double width = 0;
                for (int s = 0; s < pieces; ++s)
                    width = std::max(width, fw::GetPlaneSheetMaxX(&run.plane.sheets.items[s]));
                double lastMaxX = 0;
                for (int s = 0; s < pieces; ++s) {
                    const fw::TechSheet& sheet = run.tech.sheets.items[s];
                    EXPECT_EQ(sheet.group, pieces == 1 ? 1 : s + 1);
                    ASSERT_EQ(sheet.annotationGroups.count, 1);
                    const fw::AnnotationGroup& g = sheet.annotationGroups.items[0];
                    EXPECT_EQ(g.elementClass, 4);
                    EXPECT_EQ(g.kind, 3);
                    const std::vector<size_t> at = BendGenerators(layout, m);
                    ASSERT_EQ(g.lines.count, int(at.size()));
                    const RoundedOutlines d = BuildRoundedPiece(*ex.figure, input, layout, s, kDevelopmentSurface, n);
                    for (int i = 0; i < g.lines.count; ++i) {
                        EXPECT_GT(g.lines.items[i].value, 90.0) << i;
                        EXPECT_LE(g.lines.items[i].value, 180.0) << i;
                    }
                    // The start and end lines of each corner lie on its first
                    // and last generator (the pass may leave the group in
                    // either direction: matched by length).
                    for (int c = 0; c < CornersOf(layout); ++c)
                        for (int end : {0, n}) {
                            const size_t gen = size_t(c * (n + 2) + 1 + end);
                            EXPECT_TRUE(HasLineOfLength(g, Span(d.rect[gen], d.round[gen])))
                                << "corner " << c << " generator " << gen;
                        }
                    if (pieces > 1) {
                        EXPECT_NEAR(fw::GetTechSheetMinY(&sheet), 0.0, 1e-9);
                        EXPECT_NEAR(fw::GetTechSheetMinX(&sheet), s == 0 ? 0.0 : lastMaxX + 0.04 * width, 1e-9);
                        lastMaxX = fw::GetTechSheetMaxX(&sheet);
                    }
                }
            }
}

// With the round end parallel to the rectangle every face of the strip is
// flat, so each line's value is the fold between the faces on either side
// of its generator, found from the 3D points of the piece built with the
// callback's division (m + 1 = 4 or 1, so every line lies on a generator):
// the tangent lines between a side triangle and a corner and the lines
// inside the corners alike.
TEST(RoundedTechnology, BendValuesAreTheFoldsOfTheFaces) {
    for (const RoundedExports& ex : kRoundedExports) {
        if (ex.figure->placement != Placement::kOffset) continue;
        for (int seam : {1, 4, 5, 6})
            for (int m : {0, 3}) {
                SCOPED_TRACE(std::string(ex.figure->code) + " seam " + std::to_string(seam) + " m " +
                             std::to_string(m));
                const SeamLayout layout = RoundedLayoutOf(seam);
                Input input = BendInput(*ex.figure, Seamed(seam, 4), m, 1);
                const PassRun run(ex, input);
                ASSERT_EQ(run.tech.sheets.count, PieceCount(layout));
                for (int s = 0; s < run.tech.sheets.count; ++s) {
                    const fw::AnnotationGroup& g = run.tech.sheets.items[s].annotationGroups.items[0];
                    EXPECT_EQ(g.kind, 2);  // powder-marked
                    const RoundedOutlines o = BuildRoundedPiece(*ex.figure, input, layout, s, kDevelopmentSurface, m + 1);
                    const std::vector<size_t> at = BendGenerators(layout, m);
                    ASSERT_EQ(g.lines.count, int(at.size()));
                    // Each line found on its generator by its length.
                    for (int i = 0; i < g.lines.count; ++i) {
                        const fw::LineRecord& r = g.lines.items[i];
                        int found = 0;
                        for (size_t gen : at) {
                            if (std::fabs(LineLength(r) - Span(o.rect[gen], o.round[gen])) > 1e-9) continue;
                            ++found;
                            EXPECT_NEAR(r.value, FoldAt(o, gen), 1e-9) << "piece " << s << " line " << i;
                        }
                        EXPECT_GE(found, 1) << "piece " << s << " line " << i;
                    }
                }
            }
    }
}

// Bend points instead of lines: the ends of each corner's m + 2 lines on the
// rectangle end (edge B) and on the round end (edge A), where the round
// points of two corners meeting at a side middle are one point of the cut.
TEST(RoundedTechnology, BendPointsOnBothEdges) {
    for (const RoundedExports& ex : kRoundedExports)
        for (int seam = 0; seam < 7; ++seam)
            for (const auto& [n, m] : {std::pair{1, 0}, std::pair{2, 2}}) {
                SCOPED_TRACE(std::string(ex.figure->code) + " seam " + std::to_string(seam) + " n " +
                             std::to_string(n) + " m " + std::to_string(m));
                const SeamLayout layout = RoundedLayoutOf(seam);
                Input input = BendInput(*ex.figure, Seamed(seam, n), m, 2);
                Input notched = BendInput(*ex.figure, Seamed(seam, n), m, 3);
                notched.options[kNotchWidth].value = 4;
                notched.options[kNotchDepth].value = 3;
                const PassRun run(ex, input), notches(ex, notched);
                ASSERT_EQ(run.tech.sheets.count, PieceCount(layout));
                ASSERT_EQ(notches.tech.sheets.count, PieceCount(layout));
                const int corners = CornersOf(layout);
                for (int s = 0; s < run.tech.sheets.count; ++s) {
                    const fw::TechSheet& sheet = run.tech.sheets.items[s];
                    EXPECT_EQ(sheet.annotationGroups.count, 0);
                    int flagged = 0;
                    for (int i = 0; i + 1 < sheet.outline.count; ++i)
                        flagged += (sheet.outline.items[i].flags & fw::kVertexBendStop) ? 1 : 0;
                    EXPECT_EQ(flagged, 2 * corners * (m + 2) - (corners - 1));
                    // Output 3 cuts V notches there: the cut gains vertices.
                    EXPECT_GT(notches.tech.sheets.items[s].outline.count, sheet.outline.count);
                    EXPECT_EQ(notches.tech.sheets.items[s].annotationGroups.count, 0);
                }
            }
}

double Length(const fw::ContourVertex* p, int count) {
    double l = 0;
    for (int i = 0; i + 1 < count; ++i) l += std::hypot(p[i + 1].x - p[i].x, p[i + 1].y - p[i].y);
    return l;
}
double Length(const std::vector<fw::Point3>& p) {
    double l = 0;
    for (size_t i = 0; i + 1 < p.size(); ++i) l += Span(p[i], p[i + 1]);
    return l;
}

// The edge-A options act on the round end: an offset allowance kept on
// edge A only leaves one edge line, the developed round end, as long as the
// round end's polyline in space.
TEST(RoundedTechnology, EdgeAIsTheDevelopedRoundEnd) {
    for (const RoundedExports& ex : kRoundedExports)
        for (int seam : {0, 4, 6}) {
            SCOPED_TRACE(std::string(ex.figure->code) + " seam " + std::to_string(seam));
            Input input = MakeRounded(*ex.figure, Seamed(seam, 3));
            input.options[kAllowanceSwitch].choiceIndex = 1;
            input.options[kAllowanceType].choiceIndex = 1;
            input.options[kAllowanceEdges].choiceIndex = 0;
            input.options[kAllowanceA].value = 30;
            const PassRun run(ex, input);
            const SeamLayout layout = RoundedLayoutOf(seam);
            for (int s = 0; s < run.tech.sheets.count; ++s) {
                const fw::TechSheet& sheet = run.tech.sheets.items[s];
                const RoundedOutlines o = BuildRoundedPiece(*ex.figure, input, layout, s, kDevelopmentSurface, 3);
                int lines = 0;
                for (int c = 0; c < sheet.contours.count; ++c) {
                    const fw::Contour& contour = sheet.contours.items[c];
                    if (contour.elementClass != 2) continue;
                    ++lines;
                    EXPECT_NEAR(Length(contour.vertices.items, contour.vertices.count), Length(o.round), 1e-6);
                    EXPECT_GT(std::fabs(Length(o.round) - Length(o.rect)), 1.0);
                }
                EXPECT_EQ(lines, 1) << "sheet " << s;
            }
        }
}

// With every switch off each sheet is its developed outline as one closed
// cut: same extents, same area, no line groups, no parts.
TEST(RoundedTechnology, EverySwitchOffGivesTheChainedCut) {
    for (const RoundedExports& ex : kRoundedExports)
        for (int seam : {0, 3, 4, 6}) {
            SCOPED_TRACE(std::string(ex.figure->code) + " seam " + std::to_string(seam));
            Input input = MakeRounded(*ex.figure, Seamed(seam, 4));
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
                    ta += t.outline.items[i].x * t.outline.items[i + 1].y - t.outline.items[i + 1].x * t.outline.items[i].y;
                for (int i = 0; i + 1 < p.outline.count; ++i)
                    pa += p.outline.items[i].x * p.outline.items[i + 1].y - p.outline.items[i + 1].x * p.outline.items[i].y;
                EXPECT_NEAR(std::fabs(ta), std::fabs(pa), 1e-6 * std::fabs(pa));
                EXPECT_NEAR(fw::GetTechSheetMaxX(&t) - fw::GetTechSheetMinX(&t),
                            fw::GetPlaneSheetMaxX(&p) - fw::GetPlaneSheetMinX(&p), 1e-9);
                EXPECT_NEAR(fw::GetTechSheetMaxY(&t) - fw::GetTechSheetMinY(&t),
                            fw::GetPlaneSheetMaxY(&p) - fw::GetPlaneSheetMinY(&p), 1e-9);
            }
        }
}

}  // namespace
}  // namespace fig::rectround::test
