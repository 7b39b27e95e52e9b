// The plane and space drivers, the bend-line callbacks and the technology
// export of the pipes, through the plug-in bindings of each figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <cmath>
#include <string>
#include <vector>

#include "figure_walk.h"
#include "pipe_fixture.h"
#include "pipes.h"
#include "results.h"

namespace fig::test {

using namespace fig::pipes;
namespace {

// Calls a figure's exports through its binding.
struct Exports {
    void (*build)(const fw::CalcInput*, int, fw::Point3*, fw::Point3*, int);
    int (*plane)(fw::CalcInput*, fw::PlaneResult*);
    int (*space)(fw::CalcInput*, fw::SpaceResult*);
    int (*tech)(fw::CalcInput*, fw::PlaneResult*, fw::TechResult*);
    void (*bendLines)(const fw::CalcInput*, fw::Point3**, fw::Point3**, int);
};

template <const PipeFigure& F>
Exports Bind() {
    using P = pipes::Plugin<F>;
    return {&P::Build, &P::Plane, &P::Space, &P::Technology, &P::BendLineContours};
}

// Every figure of the family's declaration.
const auto kBound = fig::test::EachRowOf<PipeFigure, std::pair<const PipeFigure*, Exports>, pipes::kFigures>(
    []<const PipeFigure& F>() { return std::pair{&F, Bind<F>()}; });

double Length2(double x, double y) { return std::sqrt(x * x + y * y); }

// The development of a pipe whose generators are all parallel (every
// figure but the offset ones) is known in closed form: generator j lies at
// y = s_j, the length of the faceted section's outline up to point j, and
// runs from x = z1_j to x = z2_j, both less the smallest z1.  Square ends
// give the rectangle of the perimeter by the length; inclined ends the
// cosine edges of the cut.
TEST(PipeDevelopment, MatchesTheClosedFormOfTheFacetedSection) {
    for (const auto& [f, ex] : kBound) {
        if (f->ends == Ends::kOffset) continue;
        for (int divisions : {1, 3}) {
            for (int outer : {0, 1}) {
                SCOPED_TRACE(std::string(f->code) + " divisions " + std::to_string(divisions) +
                             " outer " + std::to_string(outer));
                PipeValues v;
                v.L = 150;
                Input input = MakeInput(*f, v);
                input.Divisions(divisions).OuterSurface(outer).SeamAngle(25);
                Plane plane;
                EXPECT_EQ(ex.plane(&input.in, &plane.result), 0);
                ASSERT_EQ(plane.result.sheets.count, 1);
                const fw::List<fw::Point2>& out = plane.result.sheets.items[0].outline;

                const OutlineForm form = FormOf(f->section);
                const int b = BuilderCount(form, divisions);
                const int count = PointCount(form, b);
                std::vector<fw::Point3> p(static_cast<size_t>(count)), q(p.size());
                ex.build(&input.in, kDevelopmentSurface, p.data(), q.data(), b);
                const int n = count - 1;
                ASSERT_EQ(out.count, 2 * n + 3);

                double zmin = 1e30;
                for (const auto& pt : p) zmin = std::min(zmin, pt.z);
                double s = 0;
                for (int j = 0; j <= n; ++j) {
                    if (j > 0) s += Length2(p[size_t(j)].x - p[size_t(j) - 1].x, p[size_t(j)].y - p[size_t(j) - 1].y);
                    const fw::Point2& a = out.items[j];
                    const fw::Point2& c = out.items[2 * n + 1 - j];
                    EXPECT_NEAR(a.x, p[size_t(j)].z - zmin, 1e-9) << j;
                    EXPECT_NEAR(a.y, s, 1e-9) << j;
                    EXPECT_NEAR(c.x, q[size_t(j)].z - zmin, 1e-9) << j;
                    EXPECT_NEAR(c.y, s, 1e-9) << j;
                }
                EXPECT_EQ(out.items[2 * n + 2].x, out.items[0].x);
                EXPECT_EQ(out.items[2 * n + 2].y, out.items[0].y);
            }
        }
    }
}

// The same from the section's own formulas, without the builder: the
// perimeter of each faceted section and, for a round pipe with inclined
// ends, the cosine edge.
TEST(PipeDevelopment, PerimeterAndCosineEdgeInClosedForm) {
    const double pi = std::numbers::pi;
    struct Case {
        const PipeFigure* figure;
        double perimeter;  // development surface, Divisions 3
        const char* why;
    } cases[] = {
        {&pipes::k001000, 12 * 198 * std::sin(pi / 12), "regular 12-gon of D - t"},
        {&pipes::k002000, 2 * (198 - 2) + 2 * (118 - 2) + 4 * 3 * 2 * 1 * std::sin(pi / 12),
         "folded corners on the middle fibre, R = t/2"},
        {&pipes::k003000, 2 * (198 - 22) + 2 * (118 - 22) + 4 * 3 * 2 * 11 * std::sin(pi / 12),
         "corner radius r + t/2"},
        {&pipes::k005000, 4 * 40 + 2 * 6 * 2 * 59 * std::sin(pi / 12), "oblong, 2n chords per semicircle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Input input = MakeInput(*c.figure);
        input.Divisions(3);
        Plane plane;
        const Exports& ex = std::find_if(std::begin(kBound), std::end(kBound),
                                         [&](auto& e) { return e.first == c.figure; })->second;
        ex.plane(&input.in, &plane.result);
        const fw::List<fw::Point2>& out = plane.result.sheets.items[0].outline;
        const int n = (out.count - 3) / 2;
        // Rectangle (0, 0) .. (L, perimeter).
        EXPECT_NEAR(out.items[0].x, 0, 1e-9);
        EXPECT_NEAR(out.items[0].y, 0, 1e-9);
        EXPECT_NEAR(out.items[n].x, 0, 1e-9);
        EXPECT_NEAR(out.items[n].y, c.perimeter, 1e-9);
        EXPECT_NEAR(out.items[n + 1].x, 400, 1e-9);
        EXPECT_NEAR(out.items[n + 1].y, c.perimeter, 1e-9);
        EXPECT_NEAR(out.items[2 * n + 1].x, 400, 1e-9);
        EXPECT_NEAR(out.items[2 * n + 1].y, 0, 1e-9);
    }

    // Round pipe, first end inclined by b1 = -10 degrees: generator j at
    // y = j c (c the chord of the 4n-gon) starts at x = -tan(b1) r cos(phi_j)
    // less its smallest value.
    Input input = MakeInput(pipes::k001200);
    input.Divisions(3);
    Plane plane;
    pipes::Plugin<pipes::k001200>::Plane(&input.in, &plane.result);
    const fw::List<fw::Point2>& out = plane.result.sheets.items[0].outline;
    const double r = 99, chord = 2 * r * std::sin(pi / 12), k = -std::tan(-10 * pi / 180);
    for (int j = 0; j <= 12; ++j) {
        const double phi = 2 * pi * j / 12 - pi;
        EXPECT_NEAR(out.items[j].x, k * r * std::cos(phi) - k * r * -1, 1e-9) << j;
        EXPECT_NEAR(out.items[j].y, j * chord, 1e-9) << j;
    }
}

TEST(PipeDevelopment, OffsetPipeKeepsItsGeneratorsAndTouchesBothAxes) {
    for (const PipeFigure* f : {&pipes::k001100, &pipes::k002100, &pipes::k003100, &pipes::k004100, &pipes::k005100}) {
        SCOPED_TRACE(f->code);
        const Exports& ex = std::find_if(std::begin(kBound), std::end(kBound),
                                         [&](auto& e) { return e.first == f; })->second;
        Input input = MakeInput(*f);
        input.Divisions(2);
        Plane plane;
        ex.plane(&input.in, &plane.result);
        const fw::List<fw::Point2>& out = plane.result.sheets.items[0].outline;
        const int b = BuilderCount(FormOf(f->section), 2);
        const int count = PointCount(FormOf(f->section), b);
        ASSERT_EQ(out.count, 2 * count + 1);
        std::vector<fw::Point3> p(static_cast<size_t>(count)), q(p.size());
        ex.build(&input.in, 0, p.data(), q.data(), b);
        double minX = 1e30, minY = 1e30;
        for (int j = 0; j < count; ++j) {
            const fw::Point2 &a = out.items[j], &c = out.items[2 * count - 1 - j];
            const double g = std::sqrt(std::pow(q[size_t(j)].x - p[size_t(j)].x, 2) +
                                       std::pow(q[size_t(j)].y - p[size_t(j)].y, 2) +
                                       std::pow(q[size_t(j)].z - p[size_t(j)].z, 2));
            EXPECT_NEAR(Length2(c.x - a.x, c.y - a.y), g, 1e-9) << j;
            minX = std::min({minX, a.x, c.x});
            minY = std::min({minY, a.y, c.y});
        }
        EXPECT_NEAR(minX, 0, 1e-12);
        EXPECT_NEAR(minY, 0, 1e-12);
    }
}

// One body of four surfaces: inner wall, outer wall, first rim, second
// rim.  Steps between coincident corner points give no triangle.
TEST(PipeSpace, FourSurfacesOnTheirOwnSides) {
    for (const auto& [f, ex] : kBound) {
        SCOPED_TRACE(f->code);
        PipeValues v;
        v.r = 0;  // sharp inner corners on the 003 figures too
        Input input = MakeInput(*f, v);
        input.Divisions(2);
        Space space;
        EXPECT_EQ(ex.space(&input.in, &space.result), 0);
        ASSERT_EQ(space.result.bodies.count, 1);
        const fw::SpaceBody& body = space.result.bodies.items[0];
        ASSERT_EQ(body.surfaces.count, 4);
        const OutlineForm form = FormOf(f->section);
        const int b = BuilderCount(form, 2);
        const int steps = PointCount(form, b) - 1;
        const bool sharpInside = form == OutlineForm::kRectangle;
        const int lost = sharpInside ? 4 * b : 0;  // zero-length steps of the inner outlines
        EXPECT_EQ(body.surfaces.items[0].triangles.count, 2 * steps - 2 * lost);
        EXPECT_EQ(body.surfaces.items[1].triangles.count, 2 * steps);
        EXPECT_EQ(body.surfaces.items[2].triangles.count, 2 * steps - lost);
        EXPECT_EQ(body.surfaces.items[3].triangles.count, 2 * steps - lost);

        // Outer and inner wall of a round pipe: radii D/2 and D/2 - t.
        if (f->section == Section::kRound) {
            for (int s : {0, 1}) {
                const double r = s == 1 ? v.X / 2 : v.X / 2 - v.t;
                const auto& tris = body.surfaces.items[s].triangles;
                for (int i = 0; i < tris.count; ++i)
                    for (const fw::Point3* pt : {&tris.items[i].a, &tris.items[i].b, &tris.items[i].c}) {
                        const double x = pt->x - (f->ends == Ends::kOffset ? v.ex * pt->z / v.L : 0);
                        EXPECT_NEAR(Length2(x, pt->y), r, 1e-9);
                    }
            }
        }
        // The other face of the development leaves the 3D model unchanged.
        input.OuterSurface(1);
        Space other;
        ex.space(&input.in, &other.result);
        ExpectSameTriangles(body, other.result.bodies.items[0],
                            [](const fw::Triangle& t) { return t.b.x; });
    }
}

// Bend-line callbacks: the pass allocates the arrays for k lines, the
// callback leaves the generators of the bend lines between one point
// before the first and one after the last.
TEST(PipeBendLines, CallbacksLeaveTheGeneratorsOfTheBendLines) {
    for (const auto& [f, ex] : kBound) {
        for (int k : {0, 1, 4}) {
            for (int outer : {0, 1}) {
                SCOPED_TRACE(std::string(f->code) + " k " + std::to_string(k) + " outer " +
                             std::to_string(outer));
                Input input = MakeInput(*f);
                input.OuterSurface(outer);
                const BendLineForm form = BendFormOf(f->section);
                const int allocated = form == BendLineForm::kRound    ? k + 2
                                      : form == BendLineForm::kOblong ? 2 * k + 7
                                                                      : 4 * k + 13;
                auto* first = static_cast<fw::Point3*>(fw::AllocArray(allocated, sizeof(fw::Point3)));
                auto* second = static_cast<fw::Point3*>(fw::AllocArray(allocated, sizeof(fw::Point3)));
                ex.bendLines(&input.in, &first, &second, k);
                const int left = BendLinePointCount(form, k);
                const PipeValues v;
                const double hx = (v.X - v.t) / 2, hy = (v.Y - v.t) / 2;
                for (int i = 0; i < left; ++i) {
                    const fw::Point3 &p = first[i], &q = second[i];
                    const bool end = i == 0 || i == left - 1;
                    switch (form) {
                        case BendLineForm::kRound: {
                            // On the development section: the circle or ellipse.
                            const double ay = f->section == Section::kElliptic ? hy : hx;
                            EXPECT_NEAR(p.x * p.x / (hx * hx) + p.y * p.y / (ay * ay), 1.0, 1e-12);
                            break;
                        }
                        case BendLineForm::kRectangle:
                            // Only corner-arc points between the two seam points.
                            if (!end) {
                                EXPECT_TRUE(std::fabs(p.x) > 1 && std::fabs(p.y) > 1) << i;
                            }
                            break;
                        case BendLineForm::kFoldedCorners:
                            // Only arc interiors: off both straight sides.
                            if (!end) {
                                EXPECT_TRUE(std::fabs(p.x) < hx && std::fabs(p.y) < hy) << i;
                            }
                            break;
                        case BendLineForm::kOblong:
                            if (!end) {
                                EXPECT_FALSE(std::fabs(p.x) < 1e-9 && p.y > 0) << i;
                            }
                            break;
                    }
                    EXPECT_LT(p.z, q.z);
                }
                if (form != BendLineForm::kRound) {
                    // The seam point stays at both ends.
                    EXPECT_EQ(first[0].x, first[left - 1].x);
                    EXPECT_EQ(first[0].y, first[left - 1].y);
                }
                fw::ReleaseArray(first);
                fw::ReleaseArray(second);
            }
        }
    }
}

// A description file that gives fewer records than the figure reads: the
// missing values read as 0 and nothing is read or written past the lists.
TEST(PipeExports, MissingRecordsReadAsZero) {
    for (const auto& [f, ex] : kBound) {
        SCOPED_TRACE(f->code);
        NoRecordsRun run;
        run.Run(ex);
        EXPECT_EQ(run.plane.result.sheets.count, 1);
        EXPECT_EQ(CheckPipeConditions(*f, &run.input.in), 0);
    }
}

// The technology export runs the section's pass: the developed outline
// comes back as the sheet's closed outer cut, the bend lines (here 4 corners
// of 2 interior lines and both end lines) carry the values of the figure's
// own bend-line callback.
TEST(PipeTechnology, RunsTheSectionsPass) {
    Input input = MakeInput(pipes::k003210);
    input.options[48].choiceIndex = 1;  // bend lines, punch-marked
    input.options[55].intValue = 2;
    Plane plane;
    pipes::Plugin<pipes::k003210>::Plane(&input.in, &plane.result);
    fw::TechResult tech{};
    EXPECT_EQ(pipes::Plugin<pipes::k003210>::Technology(&input.in, &plane.result, &tech), 0);
    ASSERT_EQ(tech.sheets.count, 1);
    const fw::TechSheet& sheet = tech.sheets.items[0];
    EXPECT_EQ(sheet.elementClass, 1);
    EXPECT_EQ(sheet.kind, 1);
    ASSERT_GE(sheet.outline.count, 5);
    EXPECT_EQ(sheet.outline.items[0].x, sheet.outline.items[sheet.outline.count - 1].x);
    ASSERT_EQ(sheet.annotationGroups.count, 1);
    const fw::AnnotationGroup& group = sheet.annotationGroups.items[0];
    ASSERT_EQ(group.lines.count, 16);
    int ends = 0, interior = 0;
    for (int i = 0; i < group.lines.count; ++i) {
        ends += std::fabs(group.lines.items[i].value - 165) < 1e-6;
        interior += std::fabs(group.lines.items[i].value - 150) < 1e-6;
    }
    EXPECT_EQ(ends, 8);
    EXPECT_EQ(interior, 8);
    fw::FreeTechResult(&tech);
}

}  // namespace
}  // namespace fig::test
