// The technology pass of the round-end transitions on their own
// developments: how far the bend lines reach (the developed edges, or the
// allowance edges of the concentric cones), bend points on the outer edges
// in every variant, the lines of the fans and their bend values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "figure_walk.h"
#include "results.h"
#include "roundends.h"
#include "roundends.h"
#include "roundends_fixture.h"

namespace fig::test {

using namespace fig::roundends;
namespace {

using Run = int (*)(fw::CalcInput*, fw::PlaneResult*, fw::TechResult*);
using Develop = int (*)(fw::CalcInput*, fw::PlaneResult*);

struct Bound {
    const RoundEndFigure* figure;
    Develop plane;
    Run technology;
};
template <const RoundEndFigure& F>
Bound Bind() {
    return {&F, &roundends::Plugin<F>::Plane, &roundends::Plugin<F>::Technology};
}
// Every figure of the family's declaration.
const std::vector<Bound> kBound = fig::test::EachRowOf<RoundEndFigure, Bound, roundends::kFigures>(
    []<const RoundEndFigure& F>() { return Bind<F>(); });
const Bound& BoundOf(const RoundEndFigure& f) {
    return *std::find_if(std::begin(kBound), std::end(kBound), [&](const Bound& b) { return b.figure == &f; });
}

using Settings = std::map<tech::Slot, double>;  // choices and counts given as numbers

void Apply(Input& in, const Settings& settings) {
    for (const auto& [slot, v] : settings) {
        fw::OptionRecord& r = in.options[size_t(tech::kOptionMapA.index[slot])];
        r.choiceIndex = int(v);
        r.intValue = int(v);
        r.value = v;
    }
}

void Calculate(const RoundEndFigure& f, const Settings& settings, Results& r, int divisions = 2) {
    Input in = MakeInput(f);
    in.Divisions(divisions).SeamAngle(20);
    Apply(in, settings);
    const Bound& b = BoundOf(f);
    b.plane(&in.in, &r.plane);
    EXPECT_EQ(b.technology(&in.in, &r.plane, &r.tech), 0);
}

// Distance of (x, y) from a closed chain of points.
template <typename P>
double Distance(const P* points, int count, double x, double y) {
    double best = 1e30;
    for (int i = 0; i + 1 < count; ++i) {
        const P &a = points[i], &b = points[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        const double u = l2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(a.x + u * dx - x, a.y + u * dy - y));
    }
    return best;
}

const Settings kBendLines{{tech::kBendLineSwitch, 1}, {tech::kBendLineCount, 3}};
Settings With(Settings s, const Settings& more) {
    for (const auto& kv : more) s[kv.first] = kv.second;
    return s;
}
const Settings kBlank{{tech::kBlankSwitch, 1}, {tech::kBlankSideMargin, 10}, {tech::kBlankMarginA, 15},
                      {tech::kBlankMarginB, 15}};
Settings Allowance(int type) {
    return {{tech::kEdgeAllowanceSwitch, 1}, {tech::kEdgeAllowanceType, type},
            {tech::kEdgeAllowanceEdges, 2}, {tech::kEdgeAllowanceA, 15}, {tech::kEdgeAllowanceB, 15}};
}

// Where the bend lines end: on the developed edges (inside a blank or an
// allowance) or on the outer edges that replace them.
TEST(RoundEndTechnology, BendLinesReachTheOuterEdgesOnlyWhereTheVariantSays) {
    struct Case {
        const RoundEndFigure* figure;
        Settings settings;
        bool reachOuter;
        const char* why;
    } cases[] = {
        {&roundends::k011200, kBlank, false, "plain fans stop inside the blank"},
        {&roundends::k012210, kBlank, false, "the elliptic ones too"},
        {&roundends::k013200, kBlank, false, "and the oblong ones"},
        {&roundends::k010000, kBlank, false, "a blank is no allowance"},
        {&roundends::k120000, kBlank, false, "nor for the cut cone"},
        {&roundends::k011000, Allowance(1), true, "offset allowance: the cone's lines reach it"},
        {&roundends::k010000, Allowance(1), true, "the other concentric cone too"},
        {&roundends::k120000, Allowance(1), false, "the cut cone only reaches a shaped allowance"},
        {&roundends::k011110, Allowance(1), false, "plain fans never"},
        {&roundends::k013000, Allowance(1), false, "nor the oblong's"},
        {&roundends::k011000, Allowance(0), true, "shaped allowance"},
        {&roundends::k120000, Allowance(0), true, "the cut cone reaches a shaped allowance"},
        {&roundends::k012000, Allowance(0), false, "plain fans never"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.figure->code) + ": " + c.why);
        Results r;
        Calculate(*c.figure, With(kBendLines, c.settings), r);
        ASSERT_EQ(r.tech.sheets.count, 1);
        const fw::TechSheet& s = r.tech.sheets.items[0];
        const fw::List<fw::Point2>& developed = r.plane.sheets.items[0].outline;
        ASSERT_EQ(s.annotationGroups.count, 1);
        const fw::AnnotationGroup& g = s.annotationGroups.items[0];
        ASSERT_EQ(g.lines.count, c.figure->shape == EndShape::kOblong ? 2 * 3 + 4 : 3);
        for (int i = 0; i < g.lines.count; ++i) {
            for (const fw::ContourVertex* end : {&g.lines.items[i].start, &g.lines.items[i].end}) {
                const double onDeveloped = Distance(developed.items, developed.count, end->x, end->y);
                const double onCut = Distance(s.outline.items, s.outline.count, end->x, end->y);
                if (c.reachOuter) {
                    EXPECT_LT(onCut, 1e-6) << i;
                    EXPECT_GT(onDeveloped, 1) << i;
                } else {
                    EXPECT_LT(onDeveloped, 1e-6) << i;
                }
            }
        }
        // The outer edges are there, well away from the development.
        double farthest = 0;
        for (int i = 0; i < s.outline.count; ++i)
            farthest = std::max(farthest, Distance(developed.items, developed.count, s.outline.items[i].x,
                                                   s.outline.items[i].y));
        EXPECT_GT(farthest, 10);
    }
}

// Bend points go into the outer edges in every variant, whichever edges the
// fans' lines reach: m per edge on the round ends' one fan, m + 2 per
// half-circle fan on the oblong's.
TEST(RoundEndTechnology, BendPointsLieOnTheAllowanceInEveryVariant) {
    for (const RoundEndFigure* f : {&roundends::k011000, &roundends::k011212, &roundends::k120000, &roundends::k012211,
                                    &roundends::k013210}) {
        SCOPED_TRACE(f->code);
        Results r;
        Calculate(*f, With(With(kBendLines, Allowance(1)), {{tech::kBendLineOutput, 2}}), r);
        ASSERT_EQ(r.tech.sheets.count, 1);
        const fw::TechSheet& s = r.tech.sheets.items[0];
        int flagged = 0;
        const fw::List<fw::Point2>& developed = r.plane.sheets.items[0].outline;
        for (int i = 0; i < s.outline.count; ++i) {
            const fw::ContourVertex& v = s.outline.items[i];
            if (!(v.flags & fw::kVertexBendStop)) continue;
            ++flagged;
            // The oblong's end lines at the circle's single seam point meet
            // the cut where the allowance closes on the seam.
            const int c = (developed.count - 1) / 2;
            bool corner = false;
            for (int at : {0, c - 1, c, 2 * c - 1})
                corner = corner || std::hypot(developed.items[at].x - v.x, developed.items[at].y - v.y) < 1e-9;
            if (!corner) {
                EXPECT_GT(Distance(developed.items, developed.count, v.x, v.y), 1) << "on the allowance " << i;
            }
        }
        EXPECT_EQ(flagged, f->shape == EndShape::kOblong ? 2 * 2 * (3 + 2) : 2 * 3);
        EXPECT_EQ(s.annotationGroups.count, 0);
    }
}

// Without interior lines the round fans make nothing and their empty group
// goes; the oblong's two fans keep their start and end lines.
TEST(RoundEndTechnology, NoInteriorLines) {
    for (const RoundEndFigure* f : {&roundends::k010000, &roundends::k012100, &roundends::k120000, &roundends::k013100}) {
        SCOPED_TRACE(f->code);
        Results r;
        Calculate(*f, {{tech::kBendLineSwitch, 1}, {tech::kBendLineCount, 0}}, r);
        const fw::TechSheet& s = r.tech.sheets.items[0];
        if (f->shape == EndShape::kOblong) {
            ASSERT_EQ(s.annotationGroups.count, 1);
            EXPECT_EQ(s.annotationGroups.items[0].lines.count, 4);
        } else {
            EXPECT_EQ(s.annotationGroups.count, 0);
        }
    }
}

// Bend values from the figure's callback: a cylinder of m + 1 facets turns by
// 360 / (m + 1) at every line; a cone's facets turn less, all alike; the
// oblong's lines at the ends of its half circles meet the flat triangles of
// its straight sides.
TEST(RoundEndTechnology, BendValuesComeFromTheFacetsOfTheCallback) {
    for (int m : {3, 7}) {
        SCOPED_TRACE(m);
        EndValues cylinder;
        cylinder.x1 = cylinder.x2 = 300;
        Input in = MakeInput(roundends::k011000, cylinder);
        Apply(in, {{tech::kBendLineSwitch, 1}, {tech::kBendLineCount, m}});
        Results r;
        roundends::Plugin<roundends::k011000>::Plane(&in.in, &r.plane);
        roundends::Plugin<roundends::k011000>::Technology(&in.in, &r.plane, &r.tech);
        const fw::AnnotationGroup& g = r.tech.sheets.items[0].annotationGroups.items[0];
        ASSERT_EQ(g.lines.count, m);
        for (int i = 0; i < m; ++i) EXPECT_NEAR(g.lines.items[i].value, 180 - 360.0 / (m + 1), 1e-9) << i;

        Results cone;
        Calculate(roundends::k010000, {{tech::kBendLineSwitch, 1}, {tech::kBendLineCount, m}}, cone);
        const fw::AnnotationGroup& c = cone.tech.sheets.items[0].annotationGroups.items[0];
        ASSERT_EQ(c.lines.count, m);
        for (int i = 0; i < m; ++i) {
            EXPECT_GT(c.lines.items[i].value, 180 - 360.0 / (m + 1) + 1) << i;
            EXPECT_NEAR(c.lines.items[i].value, c.lines.items[0].value, 1e-9) << i;
        }
    }
    Results r;
    Calculate(roundends::k013000, kBendLines, r);
    const fw::AnnotationGroup& g = r.tech.sheets.items[0].annotationGroups.items[0];
    ASSERT_EQ(g.lines.count, 10);
    for (int i = 0; i < g.lines.count; ++i) {
        EXPECT_GT(g.lines.items[i].value, 90) << i;
        EXPECT_LT(g.lines.items[i].value, 180) << i;
    }
}

// With every switch off the pass leaves one closed cut outline: the
// development itself, its 2k + 1 points on every figure (a Divisions value
// below 2 counting as 1).
TEST(RoundEndTechnology, EverySwitchOffLeavesTheDevelopmentAsTheCut) {
    for (const Bound& b : kBound) {
        for (int divisions : {-3, 0, 1, 3}) {
            SCOPED_TRACE(std::string(b.figure->code) + " divisions " + std::to_string(divisions));
            Results r;
            Calculate(*b.figure, {}, r, divisions);
            ASSERT_EQ(r.tech.sheets.count, 1);
            const fw::TechSheet& s = r.tech.sheets.items[0];
            const fw::List<fw::Point2>& developed = r.plane.sheets.items[0].outline;
            const int n = std::max(divisions, 1);
            const int k = b.figure->shape == EndShape::kOblong ? 4 * n + 5 : 4 * n + 1;
            EXPECT_EQ(developed.count, 2 * k + 1);
            EXPECT_EQ(s.kind, 1);
            ASSERT_GE(s.outline.count, 4);
            EXPECT_EQ(s.outline.items[0].x, s.outline.items[s.outline.count - 1].x);
            EXPECT_EQ(s.outline.items[0].y, s.outline.items[s.outline.count - 1].y);
            for (int i = 0; i < s.outline.count; ++i)
                EXPECT_LT(Distance(developed.items, developed.count, s.outline.items[i].x, s.outline.items[i].y), 1e-9);
            for (int i = 0; i < developed.count; ++i)
                EXPECT_LT(Distance(s.outline.items, s.outline.count, developed.items[i].x, developed.items[i].y), 1e-9);
        }
    }
}

// On an oblong-to-round transition the end lines of the fans meet the circle
// at its single seam point; on a sector blank their extension can leave the
// blank through its side and miss the outer edge.  That end gets no bend
// point, rather than a spike out to the development's corner.
TEST(RoundEndTechnology, BendPointsOfTheOblongStayOnASectorBlank) {
    Results r;
    Calculate(roundends::k013210, With(With(kBendLines, kBlank), {{tech::kBendLineOutput, 2}}), r);
    ASSERT_EQ(r.tech.sheets.count, 1);
    const fw::TechSheet& s = r.tech.sheets.items[0];
    const fw::List<fw::Point2>& developed = r.plane.sheets.items[0].outline;
    int flagged = 0;
    for (int i = 0; i < s.outline.count; ++i) {
        EXPECT_GT(Distance(developed.items, developed.count, s.outline.items[i].x, s.outline.items[i].y), 1) << i;
        if (s.outline.items[i].flags & fw::kVertexBendStop) ++flagged;
    }
    // Both ends of every other line are still marked on the blank.
    EXPECT_EQ(flagged, 2 * 2 * (3 + 2) - 1);
}

}  // namespace
}  // namespace fig::test
