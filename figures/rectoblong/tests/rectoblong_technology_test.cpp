// The technology pass instances of the rectangle-to-oblong transitions, run
// on each plug-in's own development and read back from the host's DXF
// writer: the closed cut outline, the bend lines of the four corner fans on
// the developed edges, and the bend points of each family (fans on both
// edges in family 018, one apex per corner on the rectangle end in 017).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "figure_walk.h"
#include "develop.h"
#include "dxf_drawing.h"
#include "dxf_writer.h"
#include "extents.h"
#include "mesh.h"
#include "rectoblong_fixture.h"
#include "rectoblong.h"
#include "results.h"

namespace fig::test {

using namespace fig::rectoblong;
namespace {

struct Exports {
    void (*build)(const fw::CalcInput*, int, fw::Point3*, fw::Point3*, int);
    int (*plane)(fw::CalcInput*, fw::PlaneResult*);
    int (*tech)(fw::CalcInput*, fw::PlaneResult*, fw::TechResult*);
};

template <const RectOblongFigure& F>
std::pair<const RectOblongFigure*, Exports> Bind() {
    using P = rectoblong::Plugin<F>;
    return {&F, {&P::Build, &P::Plane, &P::Technology}};
}

// Every figure of the family's declaration.
const auto kBound = fig::test::EachRowOf<RectOblongFigure, std::pair<const RectOblongFigure*, Exports>, rectoblong::kFigures>(
    []<const RectOblongFigure& F>() { return Bind<F>(); });
const Exports& ExportsOf(const RectOblongFigure* f) {
    return std::find_if(std::begin(kBound), std::end(kBound), [&](auto& b) { return b.first == f; })->second;
}

// Option positions of the pass (option map A).
enum : int {
    kBendSwitch = 48, kBendOutput = 49, kBendStyle = 53, kBendCount = 55, kBendGapA = 56, kBendGapB = 58,
    kBlankSwitch = 63, kBlankLine = 64, kBlankSide = 65, kBlankA = 66, kBlankB = 67,
    kAllowanceSwitch = 83, kAllowanceLine = 86, kAllowanceA = 88, kAllowanceB = 90,
};

// A development and its technology result at the given options.
struct PassRun {
    fw::PlaneResult plane{};
    fw::TechResult tech{};
    std::string dxf;

    PassRun(const Exports& ex, Input& input) {
        ex.plane(&input.in, &plane);
        // The host removes spikes from the plane result before the pass; a
        // development of these figures has none.
        ex.tech(&input.in, &plane, &tech);
        dxf = host::TechnologyDxf(tech, host::DxfSettings{}, nullptr);
    }
    ~PassRun() {
        fw::FreeTechResult(&tech);
        fw::FreePlaneResult(&plane);
    }
    const fw::List<fw::Point2>& Developed() const { return plane.sheets.items[0].outline; }
};

double DistanceToPolyline(double x, double y, const fw::List<fw::Point2>& p) {
    double best = 1e30;
    for (int i = 0; i + 1 < p.count; ++i) {
        const double ax = p.items[i].x, ay = p.items[i].y, bx = p.items[i + 1].x, by = p.items[i + 1].y;
        const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        const double s = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(x - ax - s * dx, y - ay - s * dy));
    }
    return best;
}

// Every figure at plain options: the cut on layer "0" is one closed chain
// of lines with the development's extents, enclosing the developed area;
// where every face of the strip is flat that is the 3D surface area.
TEST(RectOblongTechnology, ClosedCutOutlineWithTheDevelopmentsExtents) {
    for (const auto& [f, ex] : kBound) {
        for (int n : {1, 2, 5}) {
            SCOPED_TRACE(std::string(f->code) + " n " + std::to_string(n));
            Input input = MakeInput(*f);
            input.Divisions(n);
            const PassRun run(ex, input);
            const DxfDrawing drawing(run.dxf);
            const std::vector<DxfLine> cut = drawing.OnLayer("0");
            ASSERT_GE(cut.size(), 3u);
            double area = 0, minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
            for (size_t i = 0; i < cut.size(); ++i) {
                const DxfLine &a = cut[i], &b = cut[(i + 1) % cut.size()];
                EXPECT_NEAR(a.x2, b.x1, 1e-5) << i;
                EXPECT_NEAR(a.y2, b.y1, 1e-5) << i;
                area += a.x1 * a.y2 - a.x2 * a.y1;
                minX = std::min(minX, a.x1), maxX = std::max(maxX, a.x1);
                minY = std::min(minY, a.y1), maxY = std::max(maxY, a.y1);
            }
            const fw::PlaneSheet& sheet = run.plane.sheets.items[0];
            EXPECT_NEAR(minX, fw::GetPlaneSheetMinX(&sheet), 1e-5);
            EXPECT_NEAR(maxX, fw::GetPlaneSheetMaxX(&sheet), 1e-5);
            EXPECT_NEAR(minY, fw::GetPlaneSheetMinY(&sheet), 1e-5);
            EXPECT_NEAR(maxY, fw::GetPlaneSheetMaxY(&sheet), 1e-5);
            double developed = 0;
            const fw::List<fw::Point2>& o = run.Developed();
            for (int i = 0; i + 1 < o.count; ++i)
                developed += o.items[i].x * o.items[i + 1].y - o.items[i + 1].x * o.items[i].y;
            EXPECT_NEAR(std::fabs(area) / 2, std::fabs(developed) / 2, 1e-6 * std::fabs(developed));
            if (f->placement == Placement::kOffset) {
                const Rings r = BuildRings(ex.build, input, kDevelopmentSurface, n);
                fw::SpaceSurface mesh{};
                fw::BuildStripMesh(r.rect.data(), int(r.rect.size()) - 1, 0, r.oblong.data(),
                                   int(r.oblong.size()) - 1, 0, &mesh);
                EXPECT_NEAR(std::fabs(area) / 2, fw::SurfaceArea(&mesh), 1e-6 * fw::SurfaceArea(&mesh));
                fw::ReleaseArray(mesh.triangles.items);
            }
            EXPECT_TRUE(drawing.points.empty());  // no bend points asked for
        }
    }
}

// Four corner fans of m interior lines and both end lines, 4m + 8 lines,
// each from the rectangle end to the oblong end of one generator and ending
// on the developed edges even where a blank or an allowance replaces them in
// the cut; their values are bend angles from the plug-in's callback.
TEST(RectOblongTechnology, BendLinesEndOnTheDevelopedEdges) {
    struct Case {
        int blank, allowance;
        const char* why;
    } cases[] = {
        {0, 0, "the developed edges are the cut"},
        {1, 0, "a blank replaces them"},
        {0, 1, "edge allowances replace them"},
    };
    for (const Case& c : cases) {
        for (const RectOblongFigure* f : {&rectoblong::k017000, &rectoblong::k017212, &rectoblong::k018100, &rectoblong::k018211}) {
            for (int m : {0, 3}) {
                SCOPED_TRACE(std::string(f->code) + " m " + std::to_string(m) + ": " + c.why);
                Input input = MakeInput(*f);
                input.Divisions(2);
                input.options[kBendSwitch].choiceIndex = 1;
                input.options[kBendCount].intValue = m;
                input.options[kBlankSwitch].choiceIndex = c.blank;
                input.options[kAllowanceSwitch].choiceIndex = c.allowance;
                // The developed edges inside a blank or allowance powder-marked,
                // apart from the punch-marked bend lines.
                input.options[kBlankLine].choiceIndex = input.options[kAllowanceLine].choiceIndex = 1;
                for (int k : {kBlankSide, kBlankA, kBlankB, kAllowanceA, kAllowanceB}) input.options[k].value = 20;
                const PassRun run(ExportsOf(f), input);
                const fw::TechSheet& sheet = run.tech.sheets.items[0];
                ASSERT_EQ(sheet.annotationGroups.count, 1);
                const fw::AnnotationGroup& group = sheet.annotationGroups.items[0];
                EXPECT_EQ(group.kind, 3);  // punch-marked
                ASSERT_EQ(group.lines.count, 4 * m + 8);
                // Each line joins the rectangle's arc of one corner, developed
                // points first .. first + n, to the oblong's quarter arc on the
                // same generators; m + 2 lines per corner.  The chaining of the
                // sheet orders the lines for the marking tool, so order and
                // direction are free.
                const fw::List<fw::Point2>& o = run.Developed();
                const int n = 2, last = 4 * n + 8;
                int perCorner[4] = {};
                for (int i = 0; i < group.lines.count; ++i) {
                    const fw::LineRecord& l = group.lines.items[i];
                    int corners = 0;
                    for (int corner = 0; corner < 4; ++corner) {
                        const int first = 1 + corner * (n + 2);
                        std::vector<fw::Point2> rect(o.items + first, o.items + first + n + 1), oblong;
                        for (int j = first; j <= first + n; ++j) oblong.push_back(o.items[2 * last + 1 - j]);
                        const fw::List<fw::Point2> r{n + 1, rect.data()}, q{n + 1, oblong.data()};
                        auto on = [](const fw::ContourVertex& v, const fw::List<fw::Point2>& arc) {
                            return DistanceToPolyline(v.x, v.y, arc) < 1e-6;
                        };
                        if ((on(l.start, r) && on(l.end, q)) || (on(l.start, q) && on(l.end, r))) {
                            ++perCorner[corner];
                            ++corners;
                        }
                    }
                    EXPECT_EQ(corners, 1) << "line " << i;
                    EXPECT_GT(l.value, 90.0) << i;
                    EXPECT_LT(l.value, 180.0) << i;
                }
                for (int corner = 0; corner < 4; ++corner) EXPECT_EQ(perCorner[corner], m + 2) << corner;
                const DxfDrawing drawing(run.dxf);
                EXPECT_EQ(drawing.OnLayer("1").size(), size_t(4 * m + 8));  // punch marking, method 1
            }
        }
    }
}

// Bend points (BendLineOutput 2) of the four corner fans, counted as the
// DXF's stop points.  Family 018 marks both ends of every line: m + 2 on
// each of the rectangle's arcs and of the oblong's quarter arcs, less the two
// oblong tips that neighbouring fans share (8m + 14).  Family 017 fans each
// corner from one apex, the middle of the rectangle's arc: m + 2 on each
// quarter arc less the two shared tips, and the four apexes (4m + 10).  With
// a blank the ends of family 018 move out onto it along their lines, where
// no two coincide, and so do the oblong ends of family 017, whose apexes stay
// on the rectangle end.  The other face of the development has no bend
// points.
TEST(RectOblongTechnology, BendPointsOfTheCornerFans) {
    struct Case {
        const RectOblongFigure* figure;
        int n, m, fibreRect, blank, outer;
        size_t points;
        const char* why;
    } cases[] = {
        {&rectoblong::k018100, 2, 2, 1, 0, 0, 30, "fans on both edges"},
        {&rectoblong::k018100, 3, 0, 1, 0, 0, 14, "end lines only"},
        {&rectoblong::k018211, 1, 2, 1, 0, 0, 30, "one division"},
        {&rectoblong::k018000, 2, 2, 1, 1, 0, 32, "on the blank"},
        {&rectoblong::k018000, 2, 2, 1, 0, 1, 0, "the other face"},
        // No two ends coincide here either: the end line of one corner's
        // fan runs from the rectangle's arc to the oblong's tip so slanted
        // that, lengthened, it leaves the blank through its side (the cut
        // segment joining the blank's edge A to its edge B) and never
        // reaches edge A's replacement, so that end gets no bend point: 32 - 1.
        {&rectoblong::k018212, 2, 2, 1, 1, 0, 31, "tilted, offset oblong: one end leaves the blank through its side"},
        {&rectoblong::k017000, 2, 2, 1, 0, 0, 18, "n even: the apex is the arc's middle vertex"},
        {&rectoblong::k017100, 1, 2, 1, 0, 0, 18, "n odd: the apex is inserted halfway"},
        {&rectoblong::k017210, 3, 0, 2, 0, 0, 10, "end lines only, outer fibre"},
        {&rectoblong::k017211, 3, 2, 0, 0, 0, 18, "inner fibre: the apex on the sharp corner"},
        {&rectoblong::k017000, 2, 2, 1, 1, 0, 20, "the oblong ends on the blank, the apexes on the rectangle end"},
        {&rectoblong::k017000, 2, 2, 1, 0, 1, 0, "the other face"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.figure->code) + " n " + std::to_string(c.n) + " m " + std::to_string(c.m) +
                     ": " + c.why);
        RectOblongValues v;
        v.fibreRect = c.fibreRect;
        Input input = MakeInput(*c.figure, v);
        input.Divisions(c.n).OuterSurface(c.outer);
        input.options[kBendSwitch].choiceIndex = 1;
        input.options[kBendOutput].choiceIndex = 2;
        input.options[kBendCount].intValue = c.m;
        input.options[kBlankSwitch].choiceIndex = c.blank;
        input.options[kBlankLine].choiceIndex = 1;
        for (int k : {kBlankSide, kBlankA, kBlankB}) input.options[k].value = 20;
        const PassRun run(ExportsOf(c.figure), input);
        const DxfDrawing drawing(run.dxf);
        std::vector<DxfPoint> stops;
        for (const DxfPoint& p : drawing.points)
            if (p.layer == "0") stops.push_back(p);
        EXPECT_EQ(stops.size(), c.points);
        if (c.outer) continue;
        const fw::List<fw::Point2>& o = run.Developed();
        auto stopAt = [&](double x, double y) {
            return std::any_of(stops.begin(), stops.end(),
                               [&](const DxfPoint& p) { return std::hypot(p.x - x, p.y - y) < 1e-5; });
        };
        for (int corner = 0; corner < 4; ++corner) {
            // The rectangle's arc of the corner is developed points
            // first .. first + n; the oblong's quarter arc the same
            // generators' other ends.
            const int first = 1 + corner * (c.n + 2), last = 4 * c.n + 8;
            const fw::Point2 &a = o.items[first + c.n / 2], &b = o.items[first + (c.n + 1) / 2];
            const bool apex = c.figure->corners == RectCorners::kFolded;
            EXPECT_EQ(stopAt((a.x + b.x) / 2, (a.y + b.y) / 2), apex) << "apex of corner " << corner;
            // A sharp inner corner puts the arc's ends on the apex.
            const bool sharp = apex && c.fibreRect == 0;
            for (int j : {first, first + c.n}) {
                EXPECT_EQ(stopAt(o.items[j].x, o.items[j].y), sharp || (!apex && !c.blank)) << "rectangle arc end " << j;
                const fw::Point2& q = o.items[2 * last + 1 - j];
                EXPECT_EQ(stopAt(q.x, q.y), !c.blank) << "oblong arc end " << j;
            }
        }
    }
}

// Bend points with notches (BendLineOutput 3): the cut stays one closed
// chain, and at every bend point of output 2 a V notch replaces the point:
// its tip lies the notch depth away from it, no cut vertex is left on it, and
// the points are used up.
TEST(RectOblongTechnology, NotchedBendPointsStayInTheClosedCut) {
    for (const auto& [f, ex] : kBound) {
        SCOPED_TRACE(f->code);
        auto cut = [&, ex = ex](int output) {
            Input input = MakeInput(*f);
            input.Divisions(2);
            input.options[kBendSwitch].choiceIndex = 1;
            input.options[kBendOutput].choiceIndex = output;
            input.options[kBendCount].intValue = 2;
            input.options[39].value = 4;  // notch width
            input.options[42].value = 3;  // notch depth
            const PassRun run(ex, input);
            return DxfDrawing(run.dxf);
        };
        const DxfDrawing points = cut(2), notched = cut(3);
        std::vector<DxfLine> lines = notched.OnLayer("0");
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NEAR(lines[i].x2, lines[(i + 1) % lines.size()].x1, 1e-5) << i;
            EXPECT_NEAR(lines[i].y2, lines[(i + 1) % lines.size()].y1, 1e-5) << i;
        }
        ASSERT_FALSE(points.points.empty());
        for (const DxfPoint& p : points.points) {
            double nearest = 1e30;
            bool tip = false;
            for (const DxfLine& l : lines) {
                const double d = std::hypot(l.x1 - p.x, l.y1 - p.y);
                nearest = std::min(nearest, d);
                tip = tip || std::fabs(d - 3) < 1e-5;
            }
            EXPECT_TRUE(tip) << p.x << " " << p.y;
            EXPECT_GT(nearest, 1.0) << p.x << " " << p.y;
        }
        EXPECT_TRUE(notched.points.empty());
    }
}

// Laid out from the other face the pattern gets neither bend lines nor bend
// points, whatever the bend-line options say.
TEST(RectOblongTechnology, OtherFaceHasNoBendLines) {
    for (const auto& [f, ex] : kBound) {
        for (int output : {0, 1, 3}) {
            SCOPED_TRACE(std::string(f->code) + " output " + std::to_string(output));
            Input input = MakeInput(*f);
            input.OuterSurface(1);
            input.options[kBendSwitch].choiceIndex = 1;
            input.options[kBendOutput].choiceIndex = output;
            input.options[kBendCount].intValue = 3;
            const PassRun run(ex, input);
            ASSERT_EQ(run.tech.sheets.count, 1);
            EXPECT_EQ(run.tech.sheets.items[0].annotationGroups.count, 0);
            EXPECT_EQ(run.tech.surface, 1);
            const DxfDrawing drawing(run.dxf);
            EXPECT_TRUE(drawing.points.empty());
            EXPECT_FALSE(drawing.OnLayer("0").empty());
        }
    }
}

// A description file that gives fewer records than the pass reads: the
// missing options read as 0 and nothing is written past the lists.
TEST(RectOblongTechnology, MissingRecordsReadAsZero) {
    for (const auto& [f, ex] : kBound) {
        SCOPED_TRACE(f->code);
        for (int options : {0, 20}) {
            Input input(0, options, 0);
            const PassRun run(ex, input);
            EXPECT_EQ(run.tech.sheets.count, 1);
        }
    }
}

}  // namespace
}  // namespace fig::test
