// Development (flat pattern) of the ruled strip between two 3D polylines,
// its 3D mesh, and the trimming of a 3D polyline.
//
// A strip is given by two polylines P and Q of n segments (n + 1 points);
// P[j]-Q[j] is generator j.  Where the counts differ the smaller one is used
// and the rest of the longer polyline is ignored.  The reserved words are
// passed as 0 and not read.
//
// The developed outline has exactly 2n + 3 points: P'[j] at index j,
// Q'[j] at index 2n + 1 - j (the Q side runs backwards), and index 0
// repeated at 2n + 2.  P'[0] lies at (0, 0), Q'[0] at (|P[0]Q[0]|, 0), and
// the strip grows towards +y: the outline of a cylinder is a rectangle run
// clockwise.  Callers split the outline into its two edges by index.
#pragma once

#include <cstdint>

#include "records.h"
#include "space.h"

namespace fw {

// Lays the strip flat triangle by triangle with the true 3D lengths of all
// sides and writes the outline into sheet->outline (a block of exactly
// 2n + 3 points owned by the sheet; an outline already there is released).
// 1 on success; -1 for a null argument, a negative count or a failed
// allocation, leaving the sheet unchanged.
int DevelopStrip(const Point3* p, int32_t nP, int32_t reservedP, const Point3* q, int32_t nQ,
                 int32_t reservedQ, PlaneSheet* sheet);

// Meshes the same strip in 3D: per step the triangles (P[j], P[j+1], Q[j])
// and (Q[j+1], Q[j], P[j+1]), each kept only when its P or Q side is at
// least 1e-6 long.  The surface's triangles are replaced (the old block is
// released) by a block of exactly the kept ones.  1 when at least one was
// kept; -1 for a null argument (surface unchanged), a failed allocation, or
// when every step was degenerate (surface left empty).
int BuildStripMesh(const Point3* p, int32_t nP, int32_t reservedP, const Point3* q, int32_t nQ,
                   int32_t reservedQ, SpaceSurface* surface);

// The part of a polyline of `count` points from path length a to path
// length L - b, as a new block of exactly its points stored in *outPoints
// and *outCount (the caller releases it with ReleaseArray).  -1 with the
// outputs untouched for a, b <= 0, a null or empty polyline or null
// outputs; -1 with *outCount = 0 when 2 (a + b) >= L.
int TrimPolyline3D(const Point3* points, int32_t count, Point3** outPoints, int32_t* outCount,
                   double a, double b);

// ---- development with transferred curves ------------------------------------------

// Develops the strip as DevelopStrip and transfers a curve of m segments
// (m + 1 points) lying on the strip into new PlaneGroups of the sheet, point
// by point through the strip triangle nearest to each point.  A curve that
// runs around the seam (the first generator, where the strip is cut open)
// is split there into two parts, each trimmed by 0.01 at both ends (more
// when its transfer comes out longer than the whole curve) and transferred
// into a group of its own; any other curve becomes one group of m + 1
// points.  The seam test needs at least 4 segments on the first polyline.
// -1 when the development fails; otherwise 1 (nothing transferred for a
// null curve, m <= 0 or a strip of no segments).
int DevelopStripWithLines(const Point3* p, int32_t nP, int32_t reservedP, const Point3* q,
                          int32_t nQ, int32_t reservedQ, const Point3* curve, int32_t m,
                          PlaneSheet* sheet);

// ---- joining pieces into polylines ----------------------------------------------------
//
// The pieces are taken in their order; a chain continues while the next
// piece starts within t of the chain's end, and becomes a new contour (or
// polyline) when it is longer than t, or earlier when it has closed on
// itself (its end within t / 2 of its start).  Shorter chains are dropped.
// The vertices keep their flags and auxiliary values; the new contours are
// otherwise zeroed.  The piece list is consumed (its block released, its
// count set to 0) whenever its addresses are valid.  Returns the number of
// contours or polylines appended at the end of the owner's list; 0 for a
// null or empty list or a null owner.

int JoinLineRecordsIntoPartContours(LineRecord** records, int32_t* count, TechPart* part,
                                    double t);
int JoinLineRecordsIntoSheetContours(LineRecord** records, int32_t* count, TechSheet* sheet,
                                     double t);
int JoinSegmentsIntoGroupPolylines(Segment** segments, int32_t* count, PlaneGroup* group,
                                   double t);
int JoinSegmentsIntoSheetPolylines(Segment** segments, int32_t* count, PlaneSheet* sheet,
                                   double t);

}  // namespace fw
