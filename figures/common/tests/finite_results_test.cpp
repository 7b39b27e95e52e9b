// The finite test of a 3D result over many triangles: one value that is not
// finite, wherever it sits, makes the result not finite; extreme finite
// values and signed zeros do not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "finite_results.h"
#include "parallel.h"

namespace fig::test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct FiniteCase {
    double value;  // put into one coordinate of one triangle
    bool finite;
};

TEST(AllFinite, OneBadCoordinateAnywhereInTheTrianglesMakesTheSpaceResultNotFinite) {
    const FiniteCase cases[] = {{kInf, false},      {-kInf, false}, {kNaN, false},
                                {1.7e308, true},    {-1.7e308, true}, {-0.0, true},
                                {4.9e-324, true}};
    for (const FiniteCase& c : cases) {
        for (int where = 0; where < 9; ++where) {
            std::vector<fw::Triangle> triangles(1000, fw::Triangle{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
            fw::Triangle& t = triangles[617];
            double* coordinates[9] = {&t.a.x, &t.a.y, &t.a.z, &t.b.x, &t.b.y, &t.b.z, &t.c.x, &t.c.y, &t.c.z};
            *coordinates[where] = c.value;
            fw::SpaceSurface surface{{int32_t(triangles.size()), triangles.data()}};
            fw::SpaceBody body{{1, &surface}};
            const fw::SpaceResult space{{1, &body}};
            EXPECT_EQ(AllFinite(space), c.finite) << c.value << " at coordinate " << where;
        }
    }
}

// The lists of a large mesh are tested side by side, in ranges of its
// bodies or in parts of its lists: a bad value in any one of them, at every
// eleventh triangle (so at each place in a part of any length not a
// multiple of 11) and at its last, is found on several threads as on one.
TEST(AllFinite, ABadValueInAnyOfSeveralLongListsOnSeveralThreads) {
    struct Layout {
        int bodies, surfaces, triangles;  // surfaces a body, triangles a surface
    } layouts[] = {{4, 1, 20000}, {1, 3, 40000}, {2, 2, 30000}, {600, 1, 10}};
    for (const Layout& l : layouts) {
        const int lists = l.bodies * l.surfaces;
        std::vector<std::vector<fw::Triangle>> triangles{size_t(lists)};
        std::vector<fw::SpaceSurface> surfaces{size_t(lists)};
        std::vector<fw::SpaceBody> bodies{size_t(l.bodies)};
        for (int k = 0; k < lists; ++k) {
            triangles[size_t(k)].assign(size_t(l.triangles), fw::Triangle{{1, 2, 3}, {4, 5, 6}, {7, 8, double(k)}});
            surfaces[size_t(k)] = {{l.triangles, triangles[size_t(k)].data()}};
        }
        for (int b = 0; b < l.bodies; ++b) bodies[size_t(b)] = {{l.surfaces, &surfaces[size_t(b * l.surfaces)]}};
        const fw::SpaceResult space{{l.bodies, bodies.data()}};
        std::vector<int> places;
        for (int at = 0; at < l.triangles; at += 11) places.push_back(at);
        places.push_back(l.triangles - 1);
        for (int threads : {1, 8}) {
            fw::SetMostThreads(threads);
            EXPECT_TRUE(AllFinite(space)) << lists << " lists, " << threads << " threads";
            for (int bad : {0, lists - 1}) {
                for (int at : places) {
                    fw::Triangle& t = triangles[size_t(bad)][size_t(at)];
                    t.c.z = kNaN;
                    EXPECT_FALSE(AllFinite(space)) << "list " << bad << " of " << lists << " at " << at << ", "
                                                   << threads << " threads";
                    t.c.z = double(bad);
                }
            }
        }
    }
    fw::SetMostThreads(0);
}

// Every list a level of a technology or plane result owns is tested: one
// value that is not finite in any one of them makes the result not finite.
TEST(AllFinite, ABadValueInAnyOwnedListOfATechOrPlaneResult) {
    fw::ContourVertex vertex[1] = {{0, 1, 2, 3, 4, 5, 6}};
    fw::Point2 point[1] = {{1, 2}};
    fw::LineRecord line[1] = {{90, 0, vertex[0], vertex[0]}};
    fw::Segment segment[1] = {{1, 2, 3, 4}};
    struct Lists {
        fw::ContourVertex contourVertices[1], partOutline[1], sheetOutline[1];
        fw::Point2 contourPoints[1], groupPoints[1], partPoints[1], sheetPoints[1];
        fw::LineRecord lines[1];
        fw::Point2 polylinePoints[1], planeGroupPoints[1], planeOutline[1];
        fw::Segment segments[1];
    };
    auto fill = [&](Lists& l) {
        for (auto* v : {l.contourVertices, l.partOutline, l.sheetOutline}) v[0] = vertex[0];
        for (auto* p : {l.contourPoints, l.groupPoints, l.partPoints, l.sheetPoints, l.polylinePoints,
                        l.planeGroupPoints, l.planeOutline})
            p[0] = point[0];
        l.lines[0] = line[0];
        l.segments[0] = segment[0];
    };
    enum class Bad { kNone, kTech, kPlane };
    struct Case {
        const char* where;
        Bad bad;
        double* (*value)(Lists&);
    } cases[] = {
        {"none", Bad::kNone, [](Lists&) -> double* { return nullptr; }},
        {"contour vertex", Bad::kTech, [](Lists& l) { return &l.contourVertices[0].aux3; }},
        {"contour point", Bad::kTech, [](Lists& l) { return &l.contourPoints[0].y; }},
        {"annotation line", Bad::kTech, [](Lists& l) { return &l.lines[0].end.x; }},
        {"annotation point", Bad::kTech, [](Lists& l) { return &l.groupPoints[0].x; }},
        {"part outline", Bad::kTech, [](Lists& l) { return &l.partOutline[0].y; }},
        {"part point", Bad::kTech, [](Lists& l) { return &l.partPoints[0].x; }},
        {"sheet outline", Bad::kTech, [](Lists& l) { return &l.sheetOutline[0].x; }},
        {"sheet point", Bad::kTech, [](Lists& l) { return &l.sheetPoints[0].y; }},
        {"polyline point", Bad::kPlane, [](Lists& l) { return &l.polylinePoints[0].x; }},
        {"plane group point", Bad::kPlane, [](Lists& l) { return &l.planeGroupPoints[0].y; }},
        {"plane outline", Bad::kPlane, [](Lists& l) { return &l.planeOutline[0].x; }},
        {"segment", Bad::kPlane, [](Lists& l) { return &l.segments[0].y2; }},
    };
    for (const Case& c : cases) {
        Lists l;
        fill(l);
        if (double* v = c.value(l)) *v = kNaN;
        fw::Contour contour{nullptr, 0, 0, 0, 0, {1, l.contourVertices}, {1, l.contourPoints}};
        fw::AnnotationGroup group{nullptr, 0, 0, 0, 0, {1, l.lines}, {1, l.groupPoints}};
        fw::TechPart part{};
        part.contours = {1, &contour};
        part.annotationGroups = {1, &group};
        part.outline = {1, l.partOutline};
        part.points = {1, l.partPoints};
        fw::TechSheet sheet{};
        sheet.parts = {1, &part};
        sheet.contours = {1, &contour};
        sheet.annotationGroups = {1, &group};
        sheet.outline = {1, l.sheetOutline};
        sheet.points = {1, l.sheetPoints};
        fw::TechResult tech{};
        tech.sheets = {1, &sheet};
        fw::Polyline polyline{{1, l.polylinePoints}};
        fw::SegmentList segments{{1, l.segments}};
        fw::PlaneGroup planeGroup{{1, &segments}, {1, &polyline}, {1, l.planeGroupPoints}};
        fw::PlaneSheet planeSheet{{1, &planeGroup}, {}, {}, {1, l.planeOutline}};
        const fw::PlaneResult plane{{1, &planeSheet}};
        EXPECT_EQ(AllFinite(tech), c.bad != Bad::kTech) << c.where;
        EXPECT_EQ(AllFinite(plane), c.bad != Bad::kPlane) << c.where;
    }
}

}  // namespace
}  // namespace fig::test
