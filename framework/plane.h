// Plane geometry: distances, foot points, crossings of straight pieces and of
// vertex chains, angles between directions, point-in-polygon tests, clipping
// by a polygon and the radial test about a seam apex.
//
// Most operations come twice: on ContourVertex / LineRecord (technology side)
// and on Point2 / Segment (plane side).  A Segment stands for a segment, a ray
// from (x1, y1) through (x2, y2), or the infinite line through both, as the
// operation's name says.  A chain has count - 1 edges between consecutive
// entries; a polygon is a chain whose last entry repeats its first.
//
// Results: 1 success or a crossing strictly inside, 0 a crossing within 1e-6
// of an end, -1 failure (null argument, parallel or degenerate pieces).  A
// bounded parameter is accepted in -1e-6 .. 1.000001.  The int argument after
// a chain count is not read.
//
// Ownership: crossing lists returned by the chain operations are new arrays
// made by AllocArray, exactly the returned count long; the caller releases
// them with ReleaseArray.  The clipping operations replace the caller's list
// block by one of the exact new size.
#pragma once

#include "records.h"

namespace fw {

// ---- distances and lengths -------------------------------------------------

double VertexDistance(const ContourVertex* a, const ContourVertex* b);
double Distance2D(const Point2* a, const Point2* b);
double Distance2DXY(double x1, double y1, double x2, double y2);
double VectorLength2D(const Point2* v);
double DotProduct2D(const Point2* a, const Point2* b);
double SegmentLength(const Segment* s);
double LineRecordLength(const LineRecord* line);
double ChainLength(const ContourVertex* chain, int count, int reserved);
double Polyline2DLength(const Point2* points, int count, int reserved);

// ---- foot points and distances to pieces -------------------------------------

int FootPointOnLineRecord(const ContourVertex* p, const LineRecord* line, ContourVertex* out);
int FootPointOnSegment2D(const Point2* p, const Segment* s, Point2* out);
int FootPointOnRay2D(const Point2* p, const Segment* ray, Point2* out);
int FootPointOnLine2D(const Point2* p, const Segment* line, Point2* out);

double DistanceToLineRecord(const ContourVertex* p, const LineRecord* line);
double DistanceToSegment2D(const Point2* p, const Segment* s);
double DistanceToRay2D(const Point2* p, const Segment* ray);
double DistanceToLine2D(const Point2* p, const Segment* line);
double DistanceToChain(const ContourVertex* p, const ContourVertex* chain, int count);
double DistanceToPolyline2D(const Point2* p, const Point2* points, int count);

// ---- crossings of two straight pieces ------------------------------------------

int IntersectLineRecords(const LineRecord* a, const LineRecord* b, ContourVertex* out);
int IntersectSegments2D(const Segment* a, const Segment* b, Point2* out);
int IntersectRayWithSegment2D(const Segment* ray, const Segment* s, Point2* out);
int IntersectRays2D(const Segment* a, const Segment* b, Point2* out);
int IntersectLineWithSegment2D(const Segment* line, const Segment* s, Point2* out);
int IntersectLineWithRay2D(const Segment* line, const Segment* ray, Point2* out);
int IntersectLines2D(const Segment* a, const Segment* b, Point2* out);

// ---- crossings with a chain ------------------------------------------------------
//
// The crossings sorted by their distance from the cutting piece's start, with
// duplicates within 1e-6 dropped.  1 and a new array in *out / *outCount when
// at least one crossing is found; -1 otherwise (the caller's pointer is left
// untouched and the count set to 0).

int IntersectChainWithLineRecord(const ContourVertex* chain, int count, int reserved,
                                 const LineRecord* line, ContourVertex** out, int* outCount);
int IntersectChainWithSegment2D(const Point2* chain, int count, int reserved, const Segment* s,
                                Point2** out, int* outCount);
int IntersectChainWithRay(const ContourVertex* chain, int count, int reserved,
                          const Segment* ray, ContourVertex** out, int* outCount);
int IntersectChainWithRay2D(const Point2* chain, int count, int reserved, const Segment* ray,
                            Point2** out, int* outCount);
int IntersectChainWithLine(const ContourVertex* chain, int count, int reserved,
                           const Segment* line, ContourVertex** out, int* outCount);
int IntersectChainWithLine2D(const Point2* chain, int count, int reserved, const Segment* line,
                             Point2** out, int* outCount);

// The crossing nearest to ref (among equally near ones the one nearest to the
// cutting piece's start).  1, or -1 for a null argument or no crossing.
int IntersectChainSegmentNearVertex(const ContourVertex* chain, int count, int reserved,
                                    const LineRecord* line, const ContourVertex* ref,
                                    ContourVertex* out);
int IntersectChainNearVertex(const ContourVertex* chain, int count, int reserved,
                             const Segment* ray, const ContourVertex* ref, ContourVertex* out);
int IntersectChainLineNearVertex(const ContourVertex* chain, int count, int reserved,
                                 const Segment* line, const ContourVertex* ref,
                                 ContourVertex* out);
int IntersectChainSegmentNearPoint2D(const Point2* chain, int count, int reserved,
                                     const Segment* s, const Point2* ref, Point2* out);
int IntersectChainNearPoint2D(const Point2* chain, int count, int reserved, const Segment* ray,
                              const Point2* ref, Point2* out);
int IntersectChainLineNearPoint2D(const Point2* chain, int count, int reserved,
                                  const Segment* line, const Point2* ref, Point2* out);

// ---- angles (radians) ----------------------------------------------------------------

// Brings an angle difference into (lo, hi): adds (hi - lo) while r <= lo, then
// subtracts it while r >= hi.
double NormaliseAngleInRange(double r, double lo, double hi);

double AngleBetweenSegments(const Segment* a, const Segment* b);
double AngleBetweenSegmentsInRange(const Segment* a, const Segment* b, double lo, double hi);
double AngleBetweenLineRecords(const LineRecord* a, const LineRecord* b);
double AngleBetweenLineRecordsInRange(const LineRecord* a, const LineRecord* b, double lo,
                                      double hi);
double AngleBetweenVectors2D(const Point2* a, const Point2* b);
double AngleBetweenVectors2DInRange(const Point2* a, const Point2* b, double lo, double hi);

// ---- point against polygon or triangle: 1 inside, 0 on the boundary, -1 outside ----

int IsPointInChainPolygon(const ContourVertex* p, const ContourVertex* polygon, int count,
                          int reserved);
int IsPointInPolygon2D(const Point2* p, const Point2* polygon, int count, int reserved);
int IsVertexInTriangle(const ContourVertex* p, const ContourVertex* a, const ContourVertex* b,
                       const ContourVertex* c);
int IsPointInTriangle2D(const Point2* p, const Point2* a, const Point2* b, const Point2* c);

// ---- clipping by a polygon -----------------------------------------------------------
//
// The pieces of a chain or of one piece between its crossings with the
// polygon are appended to the caller's list (*list, *listCount).  "To" keeps a
// piece whose start, end and middle are not outside; "Inside" keeps a piece
// whose middle is strictly inside.

int ClipChainToPolygon(const ContourVertex* polygon, int polygonCount, int reserved,
                       const ContourVertex* chain, int chainCount, LineRecord** list,
                       int* listCount);
int ClipChainInsidePolygon(const ContourVertex* polygon, int polygonCount, int reserved,
                           const ContourVertex* chain, int chainCount, LineRecord** list,
                           int* listCount);
int ClipLineRecordToPolygon(const ContourVertex* polygon, int polygonCount, int reserved,
                            const LineRecord* line, LineRecord** list, int* listCount);
int ClipLineRecordInsidePolygon(const ContourVertex* polygon, int polygonCount, int reserved,
                                const LineRecord* line, LineRecord** list, int* listCount);
// ClipLineRecordInsidePolygon of each of `lineCount` records in turn, the
// polygon prepared once for all of them.
int ClipLineRecordsInsidePolygon(const ContourVertex* polygon, int polygonCount, int reserved,
                                 const LineRecord* lines, int lineCount, LineRecord** list, int* listCount);
// A polygon prepared once for many clips at it, with what each of the
// operations above would otherwise build for every call: the same pieces as
// ClipChainToPolygon, ClipChainInsidePolygon and ClipLineRecordsInsidePolygon
// give.  The polygon's vertices must stay as they are while it is used.
class ClipPolygon {
public:
    ClipPolygon(const ContourVertex* polygon, int polygonCount);
    ~ClipPolygon();
    ClipPolygon(const ClipPolygon&) = delete;
    ClipPolygon& operator=(const ClipPolygon&) = delete;
    int ChainTo(const ContourVertex* chain, int chainCount, LineRecord** list, int* listCount) const;
    int ChainInside(const ContourVertex* chain, int chainCount, LineRecord** list, int* listCount) const;
    int LinesInside(const LineRecord* lines, int lineCount, LineRecord** list, int* listCount) const;

private:
    struct Prepared;
    Prepared* prepared_;
};
int ClipChainToPolygon2D(const Point2* polygon, int polygonCount, int reserved,
                         const Point2* chain, int chainCount, Segment** list, int* listCount);
int ClipChainInsidePolygon2D(const Point2* polygon, int polygonCount, int reserved,
                             const Point2* chain, int chainCount, Segment** list,
                             int* listCount);
int ClipSegmentToPolygon2D(const Point2* polygon, int polygonCount, int reserved,
                           const Segment* s, Segment** list, int* listCount);
int ClipSegmentInsidePolygon2D(const Point2* polygon, int polygonCount, int reserved,
                               const Segment* s, Segment** list, int* listCount);

// ---- radial test ----------------------------------------------------------------------
//
// 1 when every ray from the crossing of the two seam lines through an inner
// entry of either edge meets the other edge at one place (within 0.01).
int IsRadialAboutApex(const ContourVertex* edge1, int count1, int reserved1,
                      const ContourVertex* edge2, int count2, int reserved2,
                      const Segment* seam1, const Segment* seam2);
int IsRadialAboutApex2D(const Point2* edge1, int count1, int reserved1, const Point2* edge2,
                        int count2, int reserved2, const Segment* seam1, const Segment* seam2);

}  // namespace fw
