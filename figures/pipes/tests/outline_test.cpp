// Outline builders of the pipes: parameter positions, section sizes per
// surface, seam, end planes and the reversal for the other face.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "figure_facts.h"
#include "pipe_fixture.h"
#include "pipes.h"

namespace fig::test {

using namespace fig::pipes;
namespace {

TEST(PipeTables, PositionsFollowTheParameterLayouts) {
    // The layout of each figure as its data table gives it: one key per
    // position, "-" for a position the figure does not read.
    for (const PipeFigure* f : kFigures) {
        SCOPED_TRACE(f->code);
        const Layout layout = LayoutOf(f->code);
        ASSERT_GT(layout.count, 0);
        std::map<std::string, int> at = layout.at;
        const int k = layout.count;
        auto pos = [&](std::initializer_list<const char*> names) {
            for (const char* n : names)
                if (at.count(n)) return at[n];
            return -1;
        };
        EXPECT_EQ(f->at.length, pos({"L"}));
        EXPECT_EQ(f->at.sizeX, pos({"D", "A", "X"}));
        EXPECT_EQ(f->at.sizeY, pos({"D", "B", "Y"}));
        EXPECT_EQ(f->at.thickness, pos({"t"}));
        EXPECT_EQ(f->at.radius, pos({"r"}));
        EXPECT_EQ(f->at.fibre, pos({"fib"}));
        EXPECT_EQ(f->at.offsetX, pos({"ex"}));
        EXPECT_EQ(f->at.offsetY, pos({"ey"}));
        EXPECT_EQ(f->at.incline2, pos({"b2"}));
        EXPECT_EQ(f->at.incline1, pos({"b1"}));
        EXPECT_EQ(f->at.turn2, pos({"g2"}));
        EXPECT_EQ(f->at.turn1, pos({"g1"}));
        EXPECT_EQ(ParameterCount(*f), k);
        // Only round and elliptic outlines turn by the seam angle.
        if (f->seamAngle) EXPECT_TRUE(f->section == Section::kRound || f->section == Section::kElliptic);
    }
}

struct Outline {
    std::vector<fw::Point3> first, second;
};

Outline Build(const PipeFigure& f, const Input& input, int side, int b) {
    const int count = PointCount(FormOf(f.section), b);
    // One spare point each, which the builder must not touch.
    Outline o{std::vector<fw::Point3>(size_t(count) + 1, fw::Point3{7, 7, 7}),
              std::vector<fw::Point3>(size_t(count) + 1, fw::Point3{7, 7, 7})};
    BuildPipeContours(f, &input.in, side, o.first.data(), o.second.data(), b);
    EXPECT_EQ(o.first.back().x, 7);
    EXPECT_EQ(o.second.back().z, 7);
    o.first.pop_back();
    o.second.pop_back();
    return o;
}

// Points per outline for the driver's Divisions value: 0, 1 and negative
// values count as 1.
TEST(PipeOutlines, PointCountsFollowDivisions) {
    struct Case {
        int divisions, round, rectangle, oblong;
    } cases[] = {{-3, 5, 13, 9}, {0, 5, 13, 9}, {1, 5, 13, 9}, {2, 9, 17, 13}, {5, 21, 29, 25}};
    for (const Case& c : cases) {
        Input input = MakeInput(pipes::k001000);
        input.Divisions(c.divisions);
        const int n = DivisionValue(&input.in);
        EXPECT_EQ(PointCount(OutlineForm::kRound, BuilderCount(OutlineForm::kRound, n)), c.round);
        EXPECT_EQ(PointCount(OutlineForm::kRectangle, BuilderCount(OutlineForm::kRectangle, n)),
                  c.rectangle);
        EXPECT_EQ(PointCount(OutlineForm::kOblong, BuilderCount(OutlineForm::kOblong, n)), c.oblong);
    }
}

// Every outline is closed on the seam generator, which lies at the middle of
// the left side (rectangles), of the bottom side (oblongs) or at -180
// degrees plus the seam angle (rounds and ellipses).
TEST(PipeOutlines, ClosedOnTheSeam) {
    for (const PipeFigure* f : kFigures) {
        for (double seam : {0.0, 30.0}) {
            SCOPED_TRACE(std::string(f->code) + " seam " + std::to_string(seam));
            Input input = MakeInput(*f);
            input.SeamAngle(seam);
            const int b = BuilderCount(FormOf(f->section), 3);
            const Outline o = Build(*f, input, kOuterSurface, b);
            const fw::Point3& p = o.first.front();
            EXPECT_EQ(o.first.back().x, p.x);
            EXPECT_EQ(o.first.back().y, p.y);
            EXPECT_EQ(o.second.back().z, o.second.front().z);
            const PipeValues v;
            double x = 0, y = 0;
            switch (f->section) {
                case Section::kRound:
                case Section::kElliptic: {
                    const double s = (f->seamAngle ? seam : 0.0) * std::numbers::pi / 180 - std::numbers::pi;
                    const double ay = f->section == Section::kRound ? v.X / 2 : v.Y / 2;
                    x = v.X / 2 * std::cos(s);
                    y = ay * std::sin(s);
                    break;
                }
                case Section::kRectFolded:
                case Section::kRectRadius: x = -v.X / 2; break;
                case Section::kOblong: y = -v.Y / 2; break;
            }
            EXPECT_NEAR(p.x, x, 1e-12);
            EXPECT_NEAR(p.y, y, 1e-12);
        }
    }
}

TEST(PipeOutlines, OneDivisionGivesFiveRoundPointsAtQuarterTurns) {
    Input input = MakeInput(pipes::k001100);
    input.SeamAngle(10);
    const Outline o = Build(pipes::k001100, input, kOuterSurface, 4);
    ASSERT_EQ(o.first.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const double a = (-180.0 + 90.0 * i + 10.0) * std::numbers::pi / 180;
        EXPECT_NEAR(o.first[size_t(i)].x, 100 * std::cos(a), 1e-12) << i;
        EXPECT_NEAR(o.first[size_t(i)].y, 100 * std::sin(a), 1e-12) << i;
    }
}

// Size of the section on each surface, measured on the built outline.
struct Measured {
    double xs, ys, r;  // extents and the corner (or semicircle) radius
};

// The rounded-rectangle corner radius: distance of a corner-arc point from
// its arc centre, with the arc centre derived from the extents and a guess
// of the radius that the point's distance confirms.
Measured Measure(const PipeFigure& f, const Outline& o, int b) {
    double xs = 0, ys = 0;
    for (const auto& p : o.first) {
        xs = std::max(xs, 2 * std::fabs(p.x));
        ys = std::max(ys, 2 * std::fabs(p.y));
    }
    double r = 0;
    if (FormOf(f.section) == OutlineForm::kRectangle) {
        // Arc 1: points 1 .. b+1; its ends are (-xs/2, -ys/2 + R) and (-xs/2 + R, -ys/2).
        r = o.first[size_t(b) + 1].x + xs / 2;
        const fw::Point3 c{-xs / 2 + r, -ys / 2 + r, 0};
        for (int j = 1; j <= b + 1; ++j)
            EXPECT_NEAR(std::hypot(o.first[size_t(j)].x - c.x, o.first[size_t(j)].y - c.y), r, 1e-9);
    } else if (FormOf(f.section) == OutlineForm::kOblong) {
        r = ys / 2;
        for (int j = 1; j <= b + 1; ++j)
            EXPECT_NEAR(std::hypot(o.first[size_t(j)].x - (xs / 2 - r), o.first[size_t(j)].y), r, 1e-9);
    } else {
        const double ax = xs / 2, ay = ys / 2;
        for (const auto& p : o.first)
            EXPECT_NEAR(p.x * p.x / (ax * ax) + p.y * p.y / (ay * ay), 1.0, 1e-12);
    }
    return {xs, ys, r};
}

TEST(PipeOutlines, SectionSizesPerSurface) {
    // X = 200, Y = 120, t = 2, r = 10.
    struct Case {
        const PipeFigure* figure;
        int side, fibre;
        Measured expected;
        const char* why;
    } cases[] = {
        {&pipes::k001000, 1, 0, {200, 200, 0}, "round outer: D"},
        {&pipes::k001000, 0, 0, {198, 198, 0}, "round development: D - t"},
        {&pipes::k001000, -1, 0, {196, 196, 0}, "round inner: D - 2t"},
        {&pipes::k004000, 0, 0, {198, 118, 0}, "ellipse development: both axes less t, not a parallel curve"},
        {&pipes::k004000, -1, 0, {196, 116, 0}, "ellipse inner"},
        {&pipes::k002000, 1, 0, {200, 120, 2}, "folded outer: corner radius t"},
        {&pipes::k002000, -1, 0, {196, 116, 0}, "folded inner: sharp corners"},
        {&pipes::k002000, 0, 0, {196, 116, 0}, "folded development, fibre inner"},
        {&pipes::k002000, 0, 1, {198, 118, 1}, "folded development, middle fibre"},
        {&pipes::k002000, 0, 2, {200, 120, 2}, "folded development, fibre outer"},
        {&pipes::k002000, 0, 7, {200, 120, 0}, "folded development, unknown fibre"},
        {&pipes::k002000, 5, 1, {200, 120, 0}, "folded, unknown side"},
        {&pipes::k003000, 1, 0, {200, 120, 12}, "radius outer: r + t"},
        {&pipes::k003000, 0, 0, {198, 118, 11}, "radius development: r + t/2"},
        {&pipes::k003000, -1, 0, {196, 116, 10}, "radius inner: r"},
        {&pipes::k003000, 3, 0, {200, 120, 0}, "radius, unknown side"},
        {&pipes::k005000, 1, 0, {200, 120, 60}, "oblong outer"},
        {&pipes::k005000, 0, 0, {198, 118, 59}, "oblong development: straight sides keep A - B"},
        {&pipes::k005000, -1, 0, {196, 116, 58}, "oblong inner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PipeValues v;
        v.fibre = c.fibre;
        Input input = MakeInput(*c.figure, v);
        // Rounds and semicircles need their quarter points for the extents.
        const OutlineForm form = FormOf(c.figure->section);
        const int b = form == OutlineForm::kRound ? 12 : form == OutlineForm::kOblong ? 4 : 3;
        const Outline o = Build(*c.figure, input, c.side, b);
        const Measured m = Measure(*c.figure, o, b);
        EXPECT_NEAR(m.xs, c.expected.xs, 1e-12);
        EXPECT_NEAR(m.ys, c.expected.ys, 1e-12);
        EXPECT_NEAR(m.r, c.expected.r, 1e-12);
    }
}

TEST(PipeOutlines, SharpCornersKeepTheirCoincidentPoints) {
    // Folded corners developed on the inner fibre, and a zero corner radius
    // on the inner surface: each corner keeps b + 1 equal points.
    PipeValues v;
    v.fibre = 0;
    v.r = 0;
    for (auto [figure, side] : {std::pair{&pipes::k002000, 0}, std::pair{&pipes::k003000, -1}}) {
        Input input = MakeInput(*figure, v);
        const int b = 4;
        const Outline o = Build(*figure, input, side, b);
        ASSERT_EQ(o.first.size(), size_t(4 * b + 9));
        for (int j = 1; j <= b + 1; ++j) {
            EXPECT_EQ(o.first[size_t(j)].x, -98);
            EXPECT_EQ(o.first[size_t(j)].y, -58);
        }
    }
}

// End planes and the offset of the second end, with every parameter given a
// distinct value: the first end in the plane z = -tan(b1)(x cos g1 + y sin g1),
// the second in z = L + tan(b2)(x cos g2 + y sin g2), moved by (ex, ey).
TEST(PipeOutlines, EndPlanesAndOffsets) {
    const PipeValues v;
    const double d = std::numbers::pi / 180;
    for (const PipeFigure* f : kFigures) {
        SCOPED_TRACE(f->code);
        Input input = MakeInput(*f, v);
        const Outline o = Build(*f, input, kOuterSurface, BuilderCount(FormOf(f->section), 2));
        const bool offset = f->ends == Ends::kOffset;
        const double ex = offset ? v.ex : 0;
        const double ey = offset && f->at.offsetY >= 0 ? v.ey : 0;
        const double b1 = f->at.incline1 >= 0 ? v.b1 * d : 0, b2 = f->at.incline2 >= 0 ? v.b2 * d : 0;
        const double g1 = f->at.turn1 >= 0 ? v.g1 * d : 0, g2 = f->at.turn2 >= 0 ? v.g2 * d : 0;
        for (size_t i = 0; i < o.first.size(); ++i) {
            const fw::Point3 &p = o.first[i], &q = o.second[i];
            EXPECT_NEAR(q.x - p.x, ex, 1e-12);
            EXPECT_NEAR(q.y - p.y, ey, 1e-12);
            EXPECT_NEAR(p.z, -std::tan(b1) * (p.x * std::cos(g1) + p.y * std::sin(g1)), 1e-12);
            EXPECT_NEAR(q.z, v.L + std::tan(b2) * (p.x * std::cos(g2) + p.y * std::sin(g2)), 1e-12);
        }
    }
}

// Option 7 at 1 reverses the development outline pair, never the inner and
// outer surfaces.
TEST(PipeOutlines, OuterSurfaceReversesOnlyTheDevelopment) {
    for (const PipeFigure* f : kFigures) {
        SCOPED_TRACE(f->code);
        Input input = MakeInput(*f);
        const int b = BuilderCount(FormOf(f->section), 2);
        for (int side : {-1, 0, 1}) {
            input.OuterSurface(0);
            const Outline plain = Build(*f, input, side, b);
            input.OuterSurface(1);
            const Outline other = Build(*f, input, side, b);
            const size_t n = plain.first.size();
            for (size_t i = 0; i < n; ++i) {
                const size_t j = side == 0 ? n - 1 - i : i;
                EXPECT_EQ(other.first[j].x, plain.first[i].x);
                EXPECT_EQ(other.first[j].y, plain.first[i].y);
                EXPECT_EQ(other.second[j].z, plain.second[i].z);
            }
        }
    }
}

}  // namespace
}  // namespace fig::test
