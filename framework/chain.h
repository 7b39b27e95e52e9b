// Contour chaining: ordering of line records, joining of the contours of one
// kind into as few contours as possible, turning closed cut contours into
// outlines or parts, and cutting the loops out of a vertex chain.
//
// Kinds are chained in the order 108, 108, 101, 5, 4, 2, 3, 1 (kind 108 twice,
// so that the second pass can join what the first left apart); kinds 8, 9 and
// 109 are not chained.  The contours chained are taken out of their owner,
// joined in the order of least total gap between their ends, and put back at
// the end of the owner's contour list.  A contour whose good side is free (-1)
// may also be tried reversed as the first of an order; any contour may be
// entered by its end.  Joined contours keep only their class, kind, good side
// and vertices.
//
// t is the joining tolerance: two ends are joined when they lie closer than t.
#pragma once

#include "records.h"

namespace fw {

// ---- technology side ----------------------------------------------------------------

// OrderLineRecords on every annotation group, ChainPartContours on every part,
// then ChainSheetContoursOfKind for each kind in turn.  1; -1 for null.
int ChainSheetContours(TechSheet* sheet, double t);

// OrderLineRecords on every annotation group, then ChainContoursOfKind for
// each kind in turn.  1; -1 for null.
int ChainPartContours(TechPart* part, double t);

// Chains the part's contours (and its outline, when the part has that kind) of
// one kind; a single closed kind-1 contour of a part without outline becomes
// its outline.  1 when nothing of the kind was found; otherwise, when the
// part's kind is the kind chained, the result of simplifying its outline (-1
// when it has none), else 1.  -1 for a null part.
int ChainContoursOfKind(TechPart* part, int kind, double t);

// The same for a sheet's own outline and contours.  Several closed kind-1
// contours become parts of their own; when kind 1 is chained, every other
// contour and line of the sheet is then cut at the parts' outlines, the
// pieces inside handed to the parts, and what lies outside every part dropped.
int ChainSheetContoursOfKind(TechSheet* sheet, int kind, double t);

// Reorders the group's records in place (reversing some) so that the summed
// jumps from one record's end to the next one's start are small.  The value
// travels with its record; the reserved double stays with its slot.  1 (also
// for an empty group); -1 for null.
int OrderLineRecords(AnnotationGroup* group);

// One greedy step on positions 0 .. n-1: the candidate whose start or end is
// nearest to ends[0] moves to position 1, turned round (order entry negated,
// start and end exchanged) when entered by its end.  Returns the gap bridged;
// 0 when n <= 1.
double OrderByNearestEnd(ContourVertex* starts, ContourVertex* ends, int* order, int n);

// Cuts the loops out of a chain: where a segment crosses a later non-adjacent
// one farther than 1e-6 mm from the ends of both, the vertices between are
// replaced by the crossing.  Ends
// with SimplifyContour (1e-6) and returns its result; t is not read.
int RemoveSelfIntersections(ContourVertex** vertices, int* count, int reserved, double t);

// ---- plane side ---------------------------------------------------------------------

// The counterparts on plane records: all polylines and the point list (or
// outline) chained in one run, every start also tried reversed.
int ChainPlaneSheet(PlaneSheet* sheet, double t);
int ChainPlaneGroup(PlaneGroup* group, double t);
int OrderSegments(SegmentList* list);
double OrderByNearestEndPoints2D(Point2* starts, Point2* ends, int* order, int n);
int RemoveSelfIntersectionsPoints2D(Point2** points, int* count, int reserved, double t);

}  // namespace fw
