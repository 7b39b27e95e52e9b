// Crossings of two straight pieces and of a piece with a chain.
#include "plane_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "lists.h"
#include "parallel.h"
#include "result_codes.h"

namespace fw {

using namespace planar;

// ---- crossings of two pieces ---------------------------------------------------------

int IntersectLineRecords(const LineRecord* a, const LineRecord* b, ContourVertex* out) {
    // The null checks come first because the next statement writes through out. On kBadArgument
    // out keeps its old content. Past this point it starts zeroed, so out must not be a vertex of
    // a or b: it would be cleared before the crossing is computed from them.
    if (!a || !b || !out) return kBadArgument;
    *out = ContourVertex{};
    // Both pieces are bounded at both ends, so a meeting point on their extensions does not count
    // as a crossing.
    const Crossing c =
        CrossPieces(Start(*a), End(*a), Bound::kSegment, Start(*b), End(*b), Bound::kSegment);
    // The code and the written flag are separate results: when nothing was written, out stays
    // zeroed and the code alone tells the caller why.
    if (c.written) {
        // The sign of clamp picks an end of b, never of a, so swapping the two arguments can
        // change which vertex is returned. Copying b's own vertex keeps everything it holds, where
        // PointAt builds one from the coordinates alone.
        if (c.clamp < 0)
            *out = b->start;
        else if (c.clamp > 0)
            *out = b->end;
        else
            *out = PointAt<ContourVertex>(c.point);
    }
    return c.code;
}
// Cross2D takes the pointers themselves, so what happens on null is decided there. The chain
// functions below read the piece before their call and have to check it first.
int IntersectSegments2D(const Segment* a, const Segment* b, Point2* out) {
    return Cross2D(a, Bound::kSegment, b, Bound::kSegment, out);
}
// Each bound belongs to the piece before it: a Segment record only gives two points, and the bound
// says how far the piece runs beyond them. The order of the arguments therefore matters here.
int IntersectRayWithSegment2D(const Segment* ray, const Segment* s, Point2* out) {
    return Cross2D(ray, Bound::kRay, s, Bound::kSegment, out);
}
int IntersectRays2D(const Segment* a, const Segment* b, Point2* out) {
    return Cross2D(a, Bound::kRay, b, Bound::kRay, out);
}
// With line (0,0) to (1,0) and s from (3,-1) to (3,1), the unbounded line meets s at (3,0), while
// IntersectSegments2D finds the first piece ending short at x = 1.
int IntersectLineWithSegment2D(const Segment* line, const Segment* s, Point2* out) {
    return Cross2D(line, Bound::kLine, s, Bound::kSegment, out);
}
int IntersectLineWithRay2D(const Segment* line, const Segment* ray, Point2* out) {
    return Cross2D(line, Bound::kLine, ray, Bound::kRay, out);
}
int IntersectLines2D(const Segment* a, const Segment* b, Point2* out) {
    return Cross2D(a, Bound::kLine, b, Bound::kLine, out);
}

// ---- crossings with a chain --------------------------------------------------------------

int IntersectChainWithLineRecord(const ContourVertex* chain, int count, int,
                                 const LineRecord* line, ContourVertex** out, int* outCount) {
    // Start and End read the record, so this check must come before the call. The chain and the
    // output pointers are passed on as they are, and the unnamed int is ignored.
    if (!line) return kBadArgument;
    return ChainCrossings(chain, count, Start(*line), End(*line), Bound::kSegment, out, outCount);
}
int IntersectChainWithSegment2D(const Point2* chain, int count, int, const Segment* s,
                                Point2** out, int* outCount) {
    if (!s) return kBadArgument;
    return ChainCrossings(chain, count, Start(*s), End(*s), Bound::kSegment, out, outCount);
}
// The piece is a plain Segment even though the chain has full vertices, and the crossings come out
// in the chain's own vertex type.
int IntersectChainWithRay(const ContourVertex* chain, int count, int, const Segment* ray,
                          ContourVertex** out, int* outCount) {
    if (!ray) return kBadArgument;
    return ChainCrossings(chain, count, Start(*ray), End(*ray), Bound::kRay, out, outCount);
}
int IntersectChainWithRay2D(const Point2* chain, int count, int, const Segment* ray,
                            Point2** out, int* outCount) {
    if (!ray) return kBadArgument;
    return ChainCrossings(chain, count, Start(*ray), End(*ray), Bound::kRay, out, outCount);
}
int IntersectChainWithLine(const ContourVertex* chain, int count, int, const Segment* line,
                           ContourVertex** out, int* outCount) {
    if (!line) return kBadArgument;
    return ChainCrossings(chain, count, Start(*line), End(*line), Bound::kLine, out, outCount);
}
int IntersectChainWithLine2D(const Point2* chain, int count, int, const Segment* line,
                             Point2** out, int* outCount) {
    if (!line) return kBadArgument;
    return ChainCrossings(chain, count, Start(*line), End(*line), Bound::kLine, out, outCount);
}

// This group writes one crossing to out instead of a list, with ref deciding which, so the caller
// has no array to release.
int IntersectChainSegmentNearVertex(const ContourVertex* chain, int count, int,
                                    const LineRecord* line, const ContourVertex* ref,
                                    ContourVertex* out) {
    if (!line) return kBadArgument;
    return NearestCrossing(chain, count, Start(*line), End(*line), Bound::kSegment, ref, out);
}
// The name does not say so, but the piece is taken as a ray; the segment and line forms have names
// of their own.
int IntersectChainNearVertex(const ContourVertex* chain, int count, int, const Segment* ray,
                             const ContourVertex* ref, ContourVertex* out) {
    if (!ray) return kBadArgument;
    return NearestCrossing(chain, count, Start(*ray), End(*ray), Bound::kRay, ref, out);
}
int IntersectChainLineNearVertex(const ContourVertex* chain, int count, int, const Segment* line,
                                 const ContourVertex* ref, ContourVertex* out) {
    // For example, if the line crosses the chain at x = 2 and x = 8 and ref lies on it at x = 7,
    // the distances are 5 and 1, and the crossing at x = 8 is the nearest.
    if (!line) return kBadArgument;
    return NearestCrossing(chain, count, Start(*line), End(*line), Bound::kLine, ref, out);
}
int IntersectChainSegmentNearPoint2D(const Point2* chain, int count, int, const Segment* s,
                                     const Point2* ref, Point2* out) {
    if (!s) return kBadArgument;
    return NearestCrossing(chain, count, Start(*s), End(*s), Bound::kSegment, ref, out);
}
// As with the vertex form, the bound here is a ray.
int IntersectChainNearPoint2D(const Point2* chain, int count, int, const Segment* ray,
                              const Point2* ref, Point2* out) {
    if (!ray) return kBadArgument;
    return NearestCrossing(chain, count, Start(*ray), End(*ray), Bound::kRay, ref, out);
}
int IntersectChainLineNearPoint2D(const Point2* chain, int count, int, const Segment* line,
                                  const Point2* ref, Point2* out) {
    if (!line) return kBadArgument;
    return NearestCrossing(chain, count, Start(*line), End(*line), Bound::kLine, ref, out);
}


}  // namespace fw
