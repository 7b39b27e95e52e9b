// Orientation of developed sheets, signed area, in-place reversal, the
// direction rule of closed cut contours, and thinning and clean-up of vertex
// chains, point lists, line records and segments.
//
// A developed outline of n generators has 2n + 3 points: the first polyline at
// 0 .. n, the second backwards at n + 1 .. 2n + 1, the first point repeated;
// generator k runs from point k to point 2n + 1 - k.
//
// Operations that shorten a list do so in its own array, whose room stays for
// later appends; a list that ends empty is released.
#pragma once

#include "records.h"

namespace fw {

// ---- orientation ------------------------------------------------------------------

// Turns the sheet about the origin so that its fan of generators lies
// symmetric about a horizontal line, the end towards which the generators
// converge on the left.  The rotation's result; -1 for a null sheet.
int OrientSheet(PlaneSheet* sheet);
int OrientTechSheet(TechSheet* sheet);

// The rotation angle (radians) for the fan of generators from A[k] to B[k].
// Bit 0 of flagsA / flagsB reads that chain in reverse order.  0 for a null or
// empty chain.
double OrientationAngle(const ContourVertex* a, int nA, int flagsA, const ContourVertex* b,
                        int nB, int flagsB);
double OrientationAnglePoints2D(const Point2* a, int nA, int flagsA, const Point2* b, int nB,
                                int flagsB);

// ---- area and reversal ----------------------------------------------------------------

// Signed area of the closed polygon through the points, positive when they run
// counter-clockwise; 1e30 for a null array, 0 below three points.
double SignedArea(const ContourVertex* vertices, int n, int reserved);
double SignedAreaPoints2D(const Point2* points, int n, int reserved);

// Reverse whole records in place; -1 for a null array or n <= 0, else 1.
int ReversePoints(Point3* points, int n);
int ReversePoints2D(Point2* points, int n);
int ReverseVertices(ContourVertex* vertices, int n);

// ---- direction of closed cut contours ----------------------------------------------------
//
// A closed kind-1 element of class 1 (outer cut contour) ends with good side 2
// (right), any other closed kind-1 element with good side 1 (left); the
// vertices are reversed when the element held the opposite side.

int NormaliseContourDirection(Contour* contour);
int NormalisePartDirection(TechPart* part);
int NormaliseSheetDirections(TechSheet* sheet);

// ---- thinning and clean-up ---------------------------------------------------------------

// Merges vertices closer than t to the last kept one (OR-ing their flags),
// then drops interior vertices without flags that lie within t of the chord
// past them.  The end vertices are always kept; a closed chain gets the union
// of both ends' flags at both ends.  -1 for a null or empty chain.
int SimplifyContour(ContourVertex** vertices, int* count, int reserved, double t);
int SimplifyPoints2D(Point2** points, int* count, int reserved, double t);

// Removes records shorter than 1e-6 and records whose both ends lie within t of
// another record.  -1 for a null or empty list; the result may be empty.
int CleanLineRecords(LineRecord** records, int* count, double t);
int CleanSegments(Segment** segments, int* count, double t);

}  // namespace fw
