// The plane and space drivers and the bend-line callback of the
// rectangle-to-oblong transitions, through each figure's plug-in binding.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <cmath>
#include <string>
#include <vector>

#include "figure_walk.h"
#include "develop.h"
#include "mesh.h"
#include "rectoblong_fixture.h"
#include "results.h"

namespace fig::test {

using namespace fig::rectoblong;
namespace {

struct Exports {
    void (*build)(const fw::CalcInput*, int, fw::Point3*, fw::Point3*, int);
    int (*check)(fw::CalcInput*);
    int (*plane)(fw::CalcInput*, fw::PlaneResult*);
    int (*space)(fw::CalcInput*, fw::SpaceResult*);
    void (*bendLines)(const fw::CalcInput*, fw::Point3**, fw::Point3**, int);
};

template <const RectOblongFigure& F>
std::pair<const RectOblongFigure*, Exports> Bind() {
    using P = rectoblong::Plugin<F>;
    return {&F, {&P::Build, &P::Check, &P::Plane, &P::Space, &P::BendLineContours}};
}

// Every figure of the family's declaration.
const auto kBound = fig::test::EachRowOf<RectOblongFigure, std::pair<const RectOblongFigure*, Exports>, rectoblong::kFigures>(
    []<const RectOblongFigure& F>() { return Bind<F>(); });

double Distance(const fw::Point3& a, const fw::Point3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}
double Distance(const fw::Point2& a, const fw::Point2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

double ShoelaceArea(const fw::List<fw::Point2>& p) {
    double s = 0;
    for (int i = 0; i + 1 < p.count; ++i) s += p.items[i].x * p.items[i + 1].y - p.items[i + 1].x * p.items[i].y;
    return std::fabs(s) / 2;
}

// The development keeps every true length: the generators and both edges
// of the strip have their 3D lengths, and the pattern touches both axes
// from the positive side.
TEST(RectOblongDevelopment, KeepsTheTrueLengthsOfTheStrip) {
    for (const auto& [f, ex] : kBound) {
        for (int divisions : {0, 1, 3}) {
            for (int outer : {0, 1}) {
                SCOPED_TRACE(std::string(f->code) + " divisions " + std::to_string(divisions) + " outer " +
                             std::to_string(outer));
                RectOblongValues v;
                v.fibreRect = 0;  // sharp corners on the development: fans to the oblong
                Input input = MakeInput(*f, v);
                input.Divisions(divisions).OuterSurface(outer);
                Plane plane;
                EXPECT_EQ(ex.plane(&input.in, &plane.result), 0);
                ASSERT_EQ(plane.result.sheets.count, 1);
                const fw::List<fw::Point2>& out = plane.result.sheets.items[0].outline;
                const int n = std::max(divisions, 1), m = 4 * n + 8;
                ASSERT_EQ(out.count, 2 * m + 3);
                const Rings r = BuildRings(ex.build, input, kDevelopmentSurface, n);
                double minX = 1e30, minY = 1e30;
                for (int j = 0; j <= m; ++j) {
                    const fw::Point2 &p = out.items[j], &q = out.items[2 * m + 1 - j];
                    EXPECT_NEAR(Distance(p, q), Distance(r.rect[size_t(j)], r.oblong[size_t(j)]), 1e-9) << j;
                    if (j > 0) {
                        EXPECT_NEAR(Distance(out.items[j - 1], p), Distance(r.rect[size_t(j) - 1], r.rect[size_t(j)]),
                                    1e-9);
                        EXPECT_NEAR(Distance(out.items[2 * m + 2 - j], q),
                                    Distance(r.oblong[size_t(j) - 1], r.oblong[size_t(j)]), 1e-9);
                    }
                    minX = std::min({minX, p.x, q.x});
                    minY = std::min({minY, p.y, q.y});
                }
                EXPECT_NEAR(minX, 0, 1e-9);
                EXPECT_NEAR(minY, 0, 1e-9);
            }
        }
    }
}

// Where the end rings lie in parallel planes every face of the strip is
// flat: the straight sides pair parallel lines, the short sides are
// triangles to the oblong's tips and each corner's generators meet in one
// point (the corner arcs are parallel and run with the same angle).  The
// developed area is then the surface area, whichever diagonal splits each
// face; the mesh splits them the other way than the development.
TEST(RectOblongDevelopment, FlatFacesKeepTheirArea) {
    for (const auto& [f, ex] : kBound) {
        if (f->placement != Placement::kOffset) continue;
        for (int fibre : {0, 1, 2}) {
            SCOPED_TRACE(std::string(f->code) + " fibre " + std::to_string(fibre));
            RectOblongValues v;
            v.fibreRect = fibre;
            v.fibreOblong = 2 - fibre;
            Input input = MakeInput(*f, v);
            input.Divisions(3);
            Plane plane;
            ex.plane(&input.in, &plane.result);
            const Rings r = BuildRings(ex.build, input, kDevelopmentSurface, 3);
            fw::SpaceSurface mesh{};
            ASSERT_EQ(fw::BuildStripMesh(r.rect.data(), int(r.rect.size()) - 1, 0, r.oblong.data(),
                                         int(r.oblong.size()) - 1, 0, &mesh),
                      1);
            const double area = fw::SurfaceArea(&mesh);
            fw::ReleaseArray(mesh.triangles.items);
            EXPECT_NEAR(ShoelaceArea(plane.result.sheets.items[0].outline), area, 1e-9 * area);
            EXPECT_GT(area, 2 * 300 * 300);  // at least the two long sides
        }
    }
}

// One body of four surfaces: inner wall, outer wall, first rim, second
// rim.  Steps between coincident points give no triangle: the oblong's tips
// stand three times on every ring, and the inner rectangle of family 017
// has sharp corners (n + 1 coincident points each).
TEST(RectOblongSpace, FourSurfacesWithoutDegenerateTriangles) {
    for (const auto& [f, ex] : kBound) {
        SCOPED_TRACE(f->code);
        const int n = 2;
        Input input = MakeInput(*f);
        input.Divisions(n);
        Space space;
        EXPECT_EQ(ex.space(&input.in, &space.result), 0);
        ASSERT_EQ(space.result.bodies.count, 1);
        const fw::SpaceBody& body = space.result.bodies.items[0];
        ASSERT_EQ(body.surfaces.count, 4);
        const int steps = 4 * n + 8;
        const int oblong = steps - 4;
        const int outerRect = steps, innerRect = f->corners == RectCorners::kFolded ? steps - 4 * n : steps;
        EXPECT_EQ(body.surfaces.items[0].triangles.count, innerRect + oblong);
        EXPECT_EQ(body.surfaces.items[1].triangles.count, outerRect + oblong);
        EXPECT_EQ(body.surfaces.items[2].triangles.count, innerRect + outerRect);
        EXPECT_EQ(body.surfaces.items[3].triangles.count, 2 * oblong);
        for (int s = 0; s < 4; ++s) {
            const auto& tris = body.surfaces.items[s].triangles;
            for (int i = 0; i < tris.count; ++i) EXPECT_GT(fw::TriangleArea(&tris.items[i]), 1e-9) << s << " " << i;
        }
        // The rims are flat rings of width t in their end planes: the first
        // in z = 0, and their area is about the perimeter times t.
        const auto& rim = body.surfaces.items[2].triangles;
        for (int i = 0; i < rim.count; ++i) EXPECT_EQ(rim.items[i].a.z, 0.0);
        const double width = 2 * (400 + 300) - (8 - 2 * std::numbers::pi) * (f->corners == RectCorners::kFolded ? 1.0 : 11.0);
        EXPECT_NEAR(fw::SurfaceArea(&body.surfaces.items[2]) / width, 2.0, 0.05);

        // The other face of the development leaves the 3D model unchanged.
        input.OuterSurface(1);
        Space other;
        ex.space(&input.in, &other.result);
        ExpectSameTriangles(body, other.result.bodies.items[0],
                            [](const fw::Triangle& t) { return t.b.x; });
    }
}

// The bend-line callback: the pass allocates 4k + 13 points per end, the
// callback builds the rings with k + 1 divisions and removes the middles of
// the +x, +y and -x sides, leaving the seam point at both ends and the k + 2
// points of each corner between them.
TEST(RectOblongBendLines, CallbackLeavesTheCornerGenerators) {
    for (const auto& [f, ex] : kBound) {
        for (int k : {1, 4}) {
            for (int outer : {0, 1}) {
                SCOPED_TRACE(std::string(f->code) + " k " + std::to_string(k) + " outer " + std::to_string(outer));
                Input input = MakeInput(*f);
                input.OuterSurface(outer);
                const int allocated = 4 * k + 13;
                auto* first = static_cast<fw::Point3*>(fw::AllocArray(allocated, sizeof(fw::Point3)));
                auto* second = static_cast<fw::Point3*>(fw::AllocArray(allocated, sizeof(fw::Point3)));
                ex.bendLines(&input.in, &first, &second, k);
                const int left = BendLinePointCount(BendLineForm::kRectangle, k);
                ASSERT_EQ(left, 4 * k + 10);
                const Rings r = BuildRings(ex.build, input, kDevelopmentSurface, k + 1);
                for (int c = 0; c < 4; ++c)
                    for (int j = 0; j <= k + 1; ++j) {
                        // Corner c keeps its k + 2 points, in ring order.
                        const size_t at = size_t(1 + c * (k + 2) + j), from = size_t(1 + c * (k + 3) + j);
                        EXPECT_EQ(first[at].x, r.rect[from].x);
                        EXPECT_EQ(first[at].y, r.rect[from].y);
                        EXPECT_EQ(second[at].x, r.oblong[from].x);
                        EXPECT_EQ(second[at].z, r.oblong[from].z);
                        EXPECT_NE(first[at].x, 0.0);
                        EXPECT_NE(first[at].y, 0.0);
                    }
                for (int i : {0, left - 1}) {
                    EXPECT_EQ(first[i].x, 0.0);
                    EXPECT_EQ(first[i].y, r.rect[0].y);
                    EXPECT_EQ(second[i].y, r.oblong[0].y);
                }
                fw::ReleaseArray(first);
                fw::ReleaseArray(second);
            }
        }
    }
}

// A description file that gives fewer records than the figure reads: the
// missing values read as 0 and nothing is read or written past the lists.
TEST(RectOblongExports, MissingRecordsReadAsZero) {
    for (const auto& [f, ex] : kBound) {
        SCOPED_TRACE(f->code);
        Input input(0, 0, 0);
        Plane plane;
        Space space;
        EXPECT_EQ(ex.plane(&input.in, &plane.result), 0);
        EXPECT_EQ(ex.space(&input.in, &space.result), 0);
        EXPECT_EQ(plane.result.sheets.count, 1);
        EXPECT_EQ(ex.check(&input.in), 0);
    }
}

}  // namespace
}  // namespace fig::test
