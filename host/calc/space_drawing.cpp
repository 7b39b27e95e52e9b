/*
 * Measures and moves the host's 3D drawing, a tree of bodies, faces and triangles. Reading takes
 * one walk per level, each folding the results of the level below with Extreme; the public getters
 * only pick the level, the axis and the direction. Writing ends in TranslateDrawingFace, which
 * changes the corners in place, and centring is a measurement followed by such a translation. No
 * extent is stored, so a value fetched before a move has to be fetched again after it.
 */
#include "space_drawing.h"

#include <algorithm>

namespace host {
namespace {

enum Axis { kX, kY, kZ };

double Coordinate(const fw::Point3& p, Axis axis) {
    return axis == kX ? p.x : axis == kY ? p.y : p.z;
}

// The three levels share one walk: the largest (or smallest, when `max` is
// false) value over the level's members, starting at -1e30 (1e30), and 0 for
// an empty level.
double Extreme(double current, double value, bool max) {
    return max ? std::max(current, value) : std::min(current, value);
}

double FaceExtent(const fw::DrawingFace* face, Axis axis, bool max) {
    if (!face || face->triangles.count <= 0 || !face->triangles.items) return 0;
    // The start value must lose against the first corner, so coordinates have to stay inside -1e30
    // to 1e30. The early return above keeps it from leaking out of a face without triangles.
    double e = max ? -1e30 : 1e30;
    for (int i = 0; i < face->triangles.count; ++i) {
        const fw::DrawingTriangle& t = face->triangles.items[i];
        e = Extreme(e, Coordinate(t.a, axis), max);
        e = Extreme(e, Coordinate(t.b, axis), max);
        e = Extreme(e, Coordinate(t.c, axis), max);
    }
    return e;
}

double BodyExtent(const fw::DrawingBody* body, Axis axis, bool max) {
    if (!body || body->faces.count <= 0 || !body->faces.items) return 0;
    double e = max ? -1e30 : 1e30;
    // An empty face joins in with its 0: faces reaching from 5 to 8 on an axis plus one empty face
    // give a minimum of 0 and a maximum of 8.
    for (int i = 0; i < body->faces.count; ++i)
        e = Extreme(e, FaceExtent(&body->faces.items[i], axis, max), max);
    return e;
}

double DrawingExtent(const fw::SpaceDrawing* drawing, Axis axis, bool max) {
    if (!drawing || drawing->bodies.count <= 0 || !drawing->bodies.items) return 0;
    double e = max ? -1e30 : 1e30;
    for (int i = 0; i < drawing->bodies.count; ++i)
        e = Extreme(e, BodyExtent(&drawing->bodies.items[i], axis, max), max);
    return e;
}

bool HasBodies(const fw::SpaceDrawing* drawing) {
    return drawing && drawing->bodies.count > 0 && drawing->bodies.items;
}

// Shifts along one axis so that the midpoint of smallest and largest value lands on `at`. With a
// range of 2 to 6 and `at` 0 the midpoint is 4, the shift -4 and the new range -2 to 2.
int CenterOn(fw::SpaceDrawing* drawing, Axis axis, double at) {
    // Tested before measuring, because the extents of an empty drawing are 0 and would pass for a
    // real range.
    if (!HasBodies(drawing)) return -1;
    const double shift =
        at - (DrawingExtent(drawing, axis, false) + DrawingExtent(drawing, axis, true)) * 0.5;
    TranslateSpaceDrawing(drawing, axis == kX ? shift : 0, axis == kY ? shift : 0,
                          axis == kZ ? shift : 0);
    return 1;
}

}  // namespace

double GetSpaceDrawingMaxX(const fw::SpaceDrawing* d) { return DrawingExtent(d, kX, true); }
double GetSpaceDrawingMaxY(const fw::SpaceDrawing* d) { return DrawingExtent(d, kY, true); }
double GetSpaceDrawingMaxZ(const fw::SpaceDrawing* d) { return DrawingExtent(d, kZ, true); }
double GetSpaceDrawingMinX(const fw::SpaceDrawing* d) { return DrawingExtent(d, kX, false); }
double GetSpaceDrawingMinY(const fw::SpaceDrawing* d) { return DrawingExtent(d, kY, false); }
double GetSpaceDrawingMinZ(const fw::SpaceDrawing* d) { return DrawingExtent(d, kZ, false); }
double GetDrawingBodyMaxX(const fw::DrawingBody* b) { return BodyExtent(b, kX, true); }
double GetDrawingBodyMaxY(const fw::DrawingBody* b) { return BodyExtent(b, kY, true); }
double GetDrawingBodyMaxZ(const fw::DrawingBody* b) { return BodyExtent(b, kZ, true); }
double GetDrawingBodyMinX(const fw::DrawingBody* b) { return BodyExtent(b, kX, false); }
double GetDrawingBodyMinY(const fw::DrawingBody* b) { return BodyExtent(b, kY, false); }
double GetDrawingBodyMinZ(const fw::DrawingBody* b) { return BodyExtent(b, kZ, false); }
double GetDrawingFaceMaxX(const fw::DrawingFace* f) { return FaceExtent(f, kX, true); }
double GetDrawingFaceMaxY(const fw::DrawingFace* f) { return FaceExtent(f, kY, true); }
double GetDrawingFaceMaxZ(const fw::DrawingFace* f) { return FaceExtent(f, kZ, true); }
double GetDrawingFaceMinX(const fw::DrawingFace* f) { return FaceExtent(f, kX, false); }
double GetDrawingFaceMinY(const fw::DrawingFace* f) { return FaceExtent(f, kY, false); }
double GetDrawingFaceMinZ(const fw::DrawingFace* f) { return FaceExtent(f, kZ, false); }

int TranslateDrawingFace(fw::DrawingFace* face, double dx, double dy, double dz) {
    if (!face || face->triangles.count <= 0 || !face->triangles.items) return -1;
    for (int i = 0; i < face->triangles.count; ++i) {
        fw::DrawingTriangle& t = face->triangles.items[i];
        // Pointers into the stored triangle, so the sums land in the drawing; a loop over Point3
        // values would move copies.
        for (fw::Point3* p : {&t.a, &t.b, &t.c}) {
            p->x += dx;
            p->y += dy;
            p->z += dz;
        }
    }
    return 1;
}

int TranslateSpaceDrawing(fw::SpaceDrawing* drawing, double dx, double dy, double dz) {
    if (!HasBodies(drawing)) return -1;
    for (int b = 0; b < drawing->bodies.count; ++b) {
        fw::DrawingBody& body = drawing->bodies.items[b];
        // The null test on the items sits in the loop condition, so a body with a count but no
        // list is passed over. The -1 that an empty face returns is dropped: the drawing as a
        // whole still counts as translated.
        for (int f = 0; f < body.faces.count && body.faces.items; ++f)
            TranslateDrawingFace(&body.faces.items[f], dx, dy, dz);
    }
    return 1;
}

int CenterSpaceDrawingOnX(fw::SpaceDrawing* d, double x) { return CenterOn(d, kX, x); }
int CenterSpaceDrawingOnY(fw::SpaceDrawing* d, double y) { return CenterOn(d, kY, y); }
int CenterSpaceDrawingOnZ(fw::SpaceDrawing* d, double z) { return CenterOn(d, kZ, z); }

// Differences of largest and smallest, so extents of 2, 4 and 1 give 4. A null or empty drawing
// gives 0, which a caller that divides by the size has to rule out first.
double SpaceDrawingExtent(const fw::SpaceDrawing* d) {
    return std::max({GetSpaceDrawingMaxX(d) - GetSpaceDrawingMinX(d),
                     GetSpaceDrawingMaxY(d) - GetSpaceDrawingMinY(d),
                     GetSpaceDrawingMaxZ(d) - GetSpaceDrawingMinZ(d)});
}

}  // namespace host
