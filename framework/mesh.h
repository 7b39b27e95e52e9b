// Triangles and meshes in space: containment, nearest points and distances,
// crossings of segments, rays and lines with triangles, the segment where a
// triangle meets a plane or another triangle, chords of coplanar lines,
// projections and areas.
//
// Every operation exists for the result triangle (Triangle) and for the
// host's drawing triangle (DrawingTriangle, whose reserved double is ignored
// and left zero in triangles written).  The two forms differ only in the
// on-triangle test: the Triangle form also accepts an area difference
// relative to the triangle's size, the drawing form only the absolute one.
//
// Results follow the space primitives (space.h): 1 inside, 0 at an end or a
// corner, -1 for null or degenerate input and for misses.  Out records are
// cleared before they are filled; a failed operation leaves them zero except
// where noted.  Edges are always taken in the order A-B, B-C, C-A.  Nothing
// here allocates.
#pragma once

#include "records.h"
#include "space.h"

namespace fw {

// ---- containment ------------------------------------------------------------

// 1 when P lies on the triangle (within .01 of area difference, or within a
// millionth of the doubled area for the Triangle form); a point off the
// plane fails as well.  -1 otherwise or for null.
int IsPointOnTriangle3D(const Point3* p, const Triangle* t);
int IsPointOnDrawingTriangle(const Point3* p, const DrawingTriangle* t);

// 1 when P lies strictly behind every triangle's plane (normals outward),
// also for an empty surface; -1 otherwise or for null.
int IsPointInsideConvexSurface(const Point3* p, const SpaceSurface* surface);
int IsPointInsideConvexFace(const Point3* p, const DrawingFace* face);

// ---- nearest points and distances -------------------------------------------

// The projection on the triangle's plane when it lies on the triangle, else
// the clamped foot point on the nearest edge (the first of equal ones).
int NearestPointOnTriangle3D(const Point3* p, const Triangle* t, Point3* out);
int NearestPointOnDrawingTriangle(const Point3* p, const DrawingTriangle* t, Point3* out);

// Distance to the nearest point; for a degenerate triangle the mean distance
// to the three corners.  0 for null.
double DistanceToTriangle3D(const Point3* p, const Triangle* t);
double DistanceToDrawingTriangle(const Point3* p, const DrawingTriangle* t);

// Least distance to all triangles; 1e30 when there are none, 0 for null.
double DistanceToSurface3D(const Point3* p, const SpaceSurface* surface);
double DistanceToDrawingFace(const Point3* p, const DrawingFace* face);
double DistanceToSpaceBody(const Point3* p, const SpaceBody* body);
double DistanceToDrawingBody(const Point3* p, const DrawingBody* body);

// ---- crossings with a triangle ------------------------------------------------

// The plane crossing, accepted when it lies on the triangle.  The out point
// holds the plane crossing whenever the plane was not parallel.
int IntersectSegmentWithTriangle(const Segment3* s, const Triangle* t, Point3* out);
int IntersectSegmentWithDrawingTriangle(const Segment3* s, const DrawingTriangle* t, Point3* out);
int IntersectRayWithTriangle(const Segment3* ray, const Triangle* t, Point3* out);
int IntersectRayWithDrawingTriangle(const Segment3* ray, const DrawingTriangle* t, Point3* out);
int IntersectLineWithTriangle(const Segment3* line, const Triangle* t, Point3* out);
int IntersectLineWithDrawingTriangle(const Segment3* line, const DrawingTriangle* t, Point3* out);

// The segment along which a triangle crosses a plane or another triangle,
// from the edge crossings (inner crossings preferred).  -1 when fewer than
// two crossings are found or they coincide (a touching corner).
int IntersectTriangleWithPlane(const Triangle* t, const Triangle* plane, Segment3* out);
int IntersectDrawingTriangleWithPlane(const DrawingTriangle* t, const Triangle* plane,
                                      Segment3* out);
int IntersectTriangles(const Triangle* t1, const Triangle* t2, Segment3* out);
int IntersectDrawingTriangles(const DrawingTriangle* t1, const DrawingTriangle* t2,
                              Segment3* out);

// ---- chords in a coplanar triangle --------------------------------------------
//
// The part of a line, segment or ray (expected in the triangle's plane) that
// lies in the triangle: 1 for a chord between two points strictly inside
// edges (or an inner edge point and a segment end on the triangle), 0 when
// a corner takes part, -1 when fewer than two points are found.  A chord
// through a corner only may have zero length; callers check where it matters.

int ClipLineToTriangle(const Segment3* line, const Triangle* t, Segment3* out);
int ClipLineToDrawingTriangle(const Segment3* line, const DrawingTriangle* t, Segment3* out);
int ClipSegmentToTriangle(const Segment3* s, const Triangle* t, Segment3* out);
int ClipSegmentToDrawingTriangle(const Segment3* s, const DrawingTriangle* t, Segment3* out);
int ClipRayToTriangle(const Segment3* ray, const Triangle* t, Segment3* out);
int ClipRayToDrawingTriangle(const Segment3* ray, const DrawingTriangle* t, Segment3* out);

// ---- projections ----------------------------------------------------------------

// Both ends projected on the plane; -1 when the image is shorter than 1e-6.
int ProjectSegmentOnPlane3D(const Segment3* s, const Triangle* plane, Segment3* out);

// The chord of the segment's (ray's, line's) image on the triangle's plane.
int ClipProjectedSegmentToTriangle(const Segment3* s, const Triangle* t, Segment3* out);
int ClipProjectedRayToTriangle(const Segment3* ray, const Triangle* t, Segment3* out);
int ClipProjectedLineToTriangle(const Segment3* line, const Triangle* t, Segment3* out);
int ClipProjectedSegmentToDrawingTriangle(const Segment3* s, const DrawingTriangle* t,
                                          Segment3* out);
int ClipProjectedRayToDrawingTriangle(const Segment3* ray, const DrawingTriangle* t,
                                      Segment3* out);
int ClipProjectedLineToDrawingTriangle(const Segment3* line, const DrawingTriangle* t,
                                       Segment3* out);

// The three corners projected; -1 for a degenerate triangle or one standing
// square to the plane (image area below a millionth of its own).
int ProjectTriangleOnPlane(const Triangle* t, const Triangle* plane, Triangle* out);
int ProjectDrawingTriangleOnPlane(const DrawingTriangle* t, const Triangle* plane,
                                  DrawingTriangle* out);

// ---- areas ---------------------------------------------------------------------

// 1e30 for a null record.
double TriangleArea(const Triangle* t);
double DrawingTriangleArea(const DrawingTriangle* t);
double SurfaceArea(const SpaceSurface* surface);
double SpaceBodyArea(const SpaceBody* body);
double DrawingFaceArea(const DrawingFace* face);
double DrawingBodyArea(const DrawingBody* body);

}  // namespace fw
