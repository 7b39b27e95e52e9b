// framework-check: runs the calculation framework end to end on a built-in
// strip, without a figure or the host.
//
// It develops the strip between a rectangle and an offset circle into a
// flat outline, meshes it in 3D, builds the plane, technology and space
// results from them, copies and converts them as the host would, frees
// everything, and prints what it built.  With --dxf FILE it also writes the
// developed outline as a DXF file of LINE entities.
//
// Exit status: 0 when every step and check succeeded, 1 when one failed,
// 2 for a bad command line.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "angles.h"
#include "develop.h"
#include "lists.h"
#include "mesh.h"
#include "records.h"
#include "result_codes.h"
#include "results.h"
#include "space.h"

namespace {

using fw::Point2;
using fw::Point3;

// The built-in strip: a 400 x 300 rectangle at z = 0 and a circle of radius
// 120 about (60, -40) at z = 350, 48 generators apart.  The rectangle is
// walked from the middle of its right side counter-clockwise, 6 divisions
// per half side, so that its corners are the points 6, 18, 30 and 42; the
// circle point of each generator lies at the angle of its rectangle point.
constexpr int kDivisions = 48;
constexpr double kWidth = 400, kHeight = 300, kRadius = 120, kCx = 60, kCy = -40, kLift = 350;
constexpr int kCorners[] = {6, 18, 30, 42};

void BuildStrip(std::vector<Point3>& p, std::vector<Point3>& q) {
    const double w = kWidth / 2, h = kHeight / 2;
    // Corners in walking order, starting and ending at the right side's middle.
    const Point2 path[] = {{w, 0}, {w, h}, {-w, h}, {-w, -h}, {w, -h}, {w, 0}};
    const int steps[] = {6, 12, 12, 12, 6};
    p.clear();
    q.clear();
    for (int side = 0; side < 5; ++side) {
        for (int k = 0; k < steps[side]; ++k) {
            const double f = double(k) / steps[side];
            p.push_back({path[side].x + (path[side + 1].x - path[side].x) * f,
                         path[side].y + (path[side + 1].y - path[side].y) * f, 0});
        }
    }
    p.push_back(p.front());
    for (const Point3& r : p) {
        const double phi = std::atan2(r.y, r.x);
        q.push_back({kCx + kRadius * std::cos(phi), kCy + kRadius * std::sin(phi), kLift});
    }
    q.back() = q.front();
}

// Largest difference between a developed triangle side and its 3D length.
double LargestLengthError(const std::vector<Point3>& p, const std::vector<Point3>& q,
                          const fw::List<Point2>& outline, int* sides) {
    const int n = int(p.size()) - 1;
    auto P = [&](int j) { return outline.items[j]; };
    auto Q = [&](int j) { return outline.items[2 * n + 1 - j]; };
    auto d2 = [](const Point2& a, const Point2& b) { return std::hypot(a.x - b.x, a.y - b.y); };
    double worst = 0;
    *sides = 0;
    auto check = [&](double flat, const Point3& a, const Point3& b) {
        worst = std::max(worst, std::fabs(flat - fw::Distance3D(&a, &b)));
        ++*sides;
    };
    for (int j = 0; j <= n; ++j) {
        check(d2(P(j), Q(j)), p[j], q[j]);
        if (j == n) break;
        check(d2(P(j), Q(j + 1)), p[j], q[j + 1]);
        check(d2(P(j), P(j + 1)), p[j], p[j + 1]);
        check(d2(Q(j), Q(j + 1)), q[j], q[j + 1]);
    }
    return worst;
}

double SignedArea(const fw::List<Point2>& outline) {
    double a = 0;
    for (int32_t i = 0; i + 1 < outline.count; ++i) {
        a += outline.items[i].x * outline.items[i + 1].y - outline.items[i + 1].x * outline.items[i].y;
    }
    return a / 2;
}

// ---- DXF -----------------------------------------------------------------------

std::string Number(double v) {
    char buf[64];
    // to_chars never depends on the locale: always "." as decimal point.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return std::string(buf, res.ptr);
}

// A minimal R12 file: one ENTITIES section of LINE entities on layer 0,
// one per outline edge.
bool WriteDxf(const char* path, const fw::List<Point2>& outline, int* lines) {
    std::string text;
    auto pair = [&](int code, const std::string& value) {
        text += std::to_string(code) + "\n" + value + "\n";
    };
    pair(0, "SECTION");
    pair(2, "ENTITIES");
    *lines = 0;
    for (int32_t i = 0; i + 1 < outline.count; ++i) {
        const Point2& a = outline.items[i];
        const Point2& b = outline.items[i + 1];
        pair(0, "LINE");
        pair(8, "0");
        pair(10, Number(a.x));
        pair(20, Number(a.y));
        pair(30, Number(0));
        pair(11, Number(b.x));
        pair(21, Number(b.y));
        pair(31, Number(0));
        ++*lines;
    }
    pair(0, "ENDSEC");
    pair(0, "EOF");
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

int Usage() {
    std::fprintf(stderr, "usage: framework-check [--dxf FILE]\n");
    return 2;
}

struct Check {
    bool ok = true;
    void operator()(bool condition, const char* what) {
        if (condition) return;
        std::printf("FAILED: %s\n", what);
        ok = false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const char* dxfPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dxf") == 0 && i + 1 < argc) {
            dxfPath = argv[++i];
        } else {
            return Usage();
        }
    }
    Check check;

    std::vector<Point3> p, q;
    BuildStrip(p, q);
    std::printf("Strip: rectangle %g x %g at z = 0 to circle of radius %g about (%g, %g) at z = %g, "
                "%d divisions\n",
                kWidth, kHeight, kRadius, kCx, kCy, kLift, kDivisions);

    // Plane result: one sheet with the developed outline.
    fw::PlaneResult plane{};
    fw::PlaneSheet* sheet = fw::AppendPlaneSheet(&plane);
    check(sheet && fw::DevelopStrip(p.data(), kDivisions, 0, q.data(), kDivisions, 0, sheet) == fw::kDone,
          "develop the strip");
    if (!check.ok) return 1;
    const fw::List<Point2>& outline = sheet->outline;
    double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
    for (int32_t i = 0; i < outline.count; ++i) {
        minX = std::min(minX, outline.items[i].x);
        maxX = std::max(maxX, outline.items[i].x);
        minY = std::min(minY, outline.items[i].y);
        maxY = std::max(maxY, outline.items[i].y);
    }
    const double area = SignedArea(outline);
    std::printf("Developed outline: %d points (2n + 3), extent %.3f x %.3f, area %.3f (%s)\n",
                outline.count, maxX - minX, maxY - minY, std::fabs(area),
                area < 0 ? "clockwise" : "counter-clockwise");
    check(outline.count == 2 * kDivisions + 3, "outline of 2n + 3 points");
    int sides = 0;
    const double worst = LargestLengthError(p, q, outline, &sides);
    std::printf("True lengths: largest deviation %.3g over %d triangle sides\n", worst, sides);
    check(worst <= 1e-9 * kLift, "developed sides keep their 3D lengths");

    // Space result: one body with the strip's mesh.
    fw::SpaceResult space{};
    fw::SpaceBody* body = fw::AppendSpaceBody(&space);
    fw::SpaceSurface* surface = body ? fw::AppendSpaceSurface(body) : nullptr;
    check(surface && fw::BuildStripMesh(p.data(), kDivisions, 0, q.data(), kDivisions, 0,
                                        surface) == fw::kDone,
          "mesh the strip");
    if (surface) {
        std::printf("Mesh: %d triangles, area %.3f\n", surface->triangles.count,
                    fw::SurfaceArea(surface));
        check(surface->triangles.count == 2 * kDivisions, "two triangles per division");
    }

    // Technology result from the plane result, with the rectangle's corner
    // generators as bend lines carrying their bend values.
    fw::TechResult tech{};
    check(fw::PlaneToTechnology(&tech, &plane) == fw::kDone && tech.sheets.count == 1,
          "convert the plane result");
    fw::AnnotationGroup* bends =
        tech.sheets.count == 1 ? fw::AppendAnnotationGroup(&tech.sheets.items[0]) : nullptr;
    check(bends != nullptr, "add the bend-line group");
    std::printf("Bend values at the rectangle's corners:");
    for (int g : kCorners) {
        const double value = fw::BendValueAtGenerator(p.data(), q.data(), kDivisions + 1, g);
        std::printf(" %.3f", value);
        check(value > 0 && value < 180, "bend value between 0 and 180");
        fw::LineRecord* line = bends ? fw::AppendBlankLineRecord(bends) : nullptr;
        if (!line) continue;
        line->value = value;
        line->start.x = outline.items[g].x;
        line->start.y = outline.items[g].y;
        line->end.x = outline.items[2 * kDivisions + 1 - g].x;
        line->end.y = outline.items[2 * kDivisions + 1 - g].y;
    }
    std::printf("\n");
    if (bends) bends->elementClass = fw::kClassBendLines;
    if (tech.sheets.count == 1) {
        const fw::TechSheet& ts = tech.sheets.items[0];
        std::printf("Technology result: %d sheet, outline of %d vertices, %d annotation group of "
                    "%d bend lines\n",
                    tech.sheets.count, ts.outline.count, ts.annotationGroups.count,
                    bends ? bends->lines.count : 0);
        check(ts.outline.count == outline.count, "technology outline of every point");
    }

    // Copies and the host's 3D drawing.
    fw::PlaneResult planeCopy{};
    fw::TechResult techCopy{};
    fw::SpaceDrawing drawing{};
    check(fw::CopyPlaneResult(&planeCopy, &plane) == fw::kDone, "copy the plane result");
    check(fw::CopyTechResult(&techCopy, &tech) == fw::kDone, "copy the technology result");
    check(fw::SpaceResultToDrawing(&drawing, &space) == fw::kDone, "convert the space result");
    const bool planeSame =
        planeCopy.sheets.count == 1 && planeCopy.sheets.items[0].outline.count == outline.count &&
        std::memcmp(planeCopy.sheets.items[0].outline.items, outline.items,
                    sizeof(Point2) * size_t(outline.count)) == 0;
    const bool techSame = techCopy.sheets.count == 1 &&
                          techCopy.sheets.items[0].annotationGroups.count == 1 &&
                          techCopy.sheets.items[0].annotationGroups.items[0].lines.count == 4 &&
                          techCopy.sheets.items[0].annotationGroups.items[0].lines.items[0].value ==
                              fw::BendValueAtGenerator(p.data(), q.data(), kDivisions + 1, kCorners[0]);
    const bool drawingSame = drawing.bodies.count == 1 && drawing.bodies.items[0].faces.count == 1 &&
                             drawing.bodies.items[0].faces.items[0].triangles.count ==
                                 2 * kDivisions;
    check(planeSame, "plane copy equals its source");
    check(techSame, "technology copy equals its source");
    check(drawingSame, "3D drawing holds every triangle");
    std::printf("Copies: plane result %s, technology result %s, 3D drawing %s\n",
                planeSame ? "equal" : "DIFFERENT", techSame ? "equal" : "DIFFERENT",
                drawingSame ? "complete" : "INCOMPLETE");

    int lines = 0;
    if (dxfPath) {
        const bool written = WriteDxf(dxfPath, outline, &lines);
        check(written, "write the DXF file");
        if (written) std::printf("DXF: %d lines written to %s\n", lines, dxfPath);
    }

    // Free everything; every root must come back zeroed.
    fw::FreePlaneResult(&plane);
    fw::FreePlaneResult(&planeCopy);
    fw::FreeTechResult(&tech);
    fw::FreeTechResult(&techCopy);
    fw::FreeSpaceResult(&space);
    fw::FreeSpaceDrawing(&drawing);
    const bool freed = plane.sheets.count == 0 && plane.sheets.items == nullptr &&
                       planeCopy.sheets.items == nullptr && tech.sheets.items == nullptr &&
                       techCopy.sheets.items == nullptr && space.bodies.items == nullptr &&
                       drawing.bodies.items == nullptr;
    check(freed, "free every result");
    std::printf("Freed: plane, technology and space results, their copies and the 3D drawing\n");
    std::printf("%s\n", check.ok ? "framework-check: ok" : "framework-check: FAILED");
    return check.ok ? 0 : 1;
}
