// Extents, translation, moves, centring and rotation of the plane and
// technology records, at every level of the trees.
//
// Extents give the largest or smallest x or y of a level; a null or empty
// level gives 0, and so does a nested member that is itself empty (it counts
// as the value 0, not as absent).  The points lists of technology elements are
// copies of the plane points they came from: the extents ignore them.
//
// Translations add (dx, dy) in place; 1, or -1 with nothing changed for a null
// or empty level.  A translation moves the points lists of parts, sheets and
// contours (a contour's only when it has vertices) but not those of
// annotation groups.  Moves translate so that the level's smallest (or
// largest) x or y becomes the given value; centring puts the middle of the
// extent there.
//
// Rotations turn about the origin, or about (cx, cy) in the About forms, by an
// angle in radians, counter-clockwise positive.  A composite rotation checks
// its whole level first and, when any part of it cannot be rotated (a missing
// points or outline array), returns -1 with nothing turned.
//
// Only x and y change: vertex flags and auxiliary doubles, line values and
// every other field stay.  Nothing here allocates.
#pragma once

#include "records.h"

namespace fw {

// ---- extents, translation and moves, level by level -------------------------------

// Polyline
double GetPolylineMaxX(const Polyline* polyline);
double GetPolylineMaxY(const Polyline* polyline);
double GetPolylineMinX(const Polyline* polyline);
double GetPolylineMinY(const Polyline* polyline);
int TranslatePolyline(Polyline* polyline, double dx, double dy);
int TranslatePolylineByPoints(Polyline* polyline, const Point2* to, const Point2* from);
int MovePolylineToMinX(Polyline* polyline, double x);
int MovePolylineToMinY(Polyline* polyline, double y);

// SegmentList
double GetSegmentListMaxX(const SegmentList* segmentList);
double GetSegmentListMaxY(const SegmentList* segmentList);
double GetSegmentListMinX(const SegmentList* segmentList);
double GetSegmentListMinY(const SegmentList* segmentList);
int TranslateSegmentList(SegmentList* segmentList, double dx, double dy);
int TranslateSegmentListByPoints(SegmentList* segmentList, const Point2* to, const Point2* from);
int MoveSegmentListToMinX(SegmentList* segmentList, double x);
int MoveSegmentListToMinY(SegmentList* segmentList, double y);

// PlaneGroup
double GetPlaneGroupMaxX(const PlaneGroup* planeGroup);
double GetPlaneGroupMaxY(const PlaneGroup* planeGroup);
double GetPlaneGroupMinX(const PlaneGroup* planeGroup);
double GetPlaneGroupMinY(const PlaneGroup* planeGroup);
int TranslatePlaneGroup(PlaneGroup* planeGroup, double dx, double dy);
int TranslatePlaneGroupByPoints(PlaneGroup* planeGroup, const Point2* to, const Point2* from);
int MovePlaneGroupToMinX(PlaneGroup* planeGroup, double x);
int MovePlaneGroupToMinY(PlaneGroup* planeGroup, double y);

// PlaneSheet
double GetPlaneSheetMaxX(const PlaneSheet* planeSheet);
double GetPlaneSheetMaxY(const PlaneSheet* planeSheet);
double GetPlaneSheetMinX(const PlaneSheet* planeSheet);
double GetPlaneSheetMinY(const PlaneSheet* planeSheet);
int TranslatePlaneSheet(PlaneSheet* planeSheet, double dx, double dy);
int TranslatePlaneSheetByPoints(PlaneSheet* planeSheet, const Point2* to, const Point2* from);
int MoveToMinX(PlaneSheet* planeSheet, double x);
int MoveToMinY(PlaneSheet* planeSheet, double y);

// PlaneResult
double GetPlaneResultMaxX(const PlaneResult* planeResult);
double GetPlaneResultMaxY(const PlaneResult* planeResult);
double GetPlaneResultMinX(const PlaneResult* planeResult);
double GetPlaneResultMinY(const PlaneResult* planeResult);
int TranslatePlaneResult(PlaneResult* planeResult, double dx, double dy);
int TranslatePlaneResultByPoints(PlaneResult* planeResult, const Point2* to, const Point2* from);
int MovePlaneResultToMinX(PlaneResult* planeResult, double x);
int MovePlaneResultToMinY(PlaneResult* planeResult, double y);

// Contour
double GetContourMaxX(const Contour* contour);
double GetContourMaxY(const Contour* contour);
double GetContourMinX(const Contour* contour);
double GetContourMinY(const Contour* contour);
int TranslateContour(Contour* contour, double dx, double dy);
int TranslateContourByPoints(Contour* contour, const ContourVertex* to, const ContourVertex* from);
int MoveContourToMinX(Contour* contour, double x);
int MoveContourToMinY(Contour* contour, double y);

// AnnotationGroup
double GetAnnotationGroupMaxX(const AnnotationGroup* annotationGroup);
double GetAnnotationGroupMaxY(const AnnotationGroup* annotationGroup);
double GetAnnotationGroupMinX(const AnnotationGroup* annotationGroup);
double GetAnnotationGroupMinY(const AnnotationGroup* annotationGroup);
int TranslateAnnotationGroup(AnnotationGroup* annotationGroup, double dx, double dy);
int TranslateAnnotationGroupByPoints(AnnotationGroup* annotationGroup, const ContourVertex* to, const ContourVertex* from);
int MoveAnnotationGroupToMinX(AnnotationGroup* annotationGroup, double x);
int MoveAnnotationGroupToMinY(AnnotationGroup* annotationGroup, double y);

// TechPart
double GetTechPartMaxX(const TechPart* techPart);
double GetTechPartMaxY(const TechPart* techPart);
double GetTechPartMinX(const TechPart* techPart);
double GetTechPartMinY(const TechPart* techPart);
int TranslateTechPart(TechPart* techPart, double dx, double dy);
int TranslateTechPartByPoints(TechPart* techPart, const ContourVertex* to, const ContourVertex* from);
int MoveTechPartToMinX(TechPart* techPart, double x);
int MoveTechPartToMinY(TechPart* techPart, double y);

// TechSheet
double GetTechSheetMaxX(const TechSheet* techSheet);
double GetTechSheetMaxY(const TechSheet* techSheet);
double GetTechSheetMinX(const TechSheet* techSheet);
double GetTechSheetMinY(const TechSheet* techSheet);
int TranslateTechSheet(TechSheet* techSheet, double dx, double dy);
int TranslateTechSheetByPoints(TechSheet* techSheet, const ContourVertex* to, const ContourVertex* from);
int MoveTechSheetToMinX(TechSheet* techSheet, double x);
int MoveTechSheetToMinY(TechSheet* techSheet, double y);

// TechResult
double GetTechResultMaxX(const TechResult* techResult);
double GetTechResultMaxY(const TechResult* techResult);
double GetTechResultMinX(const TechResult* techResult);
double GetTechResultMinY(const TechResult* techResult);
int TranslateTechResult(TechResult* techResult, double dx, double dy);
int TranslateTechResultByPoints(TechResult* techResult, const ContourVertex* to, const ContourVertex* from);
int MoveTechResultToMinX(TechResult* techResult, double x);
int MoveTechResultToMinY(TechResult* techResult, double y);
// The sheets of a technology result whose group equals `group`.  The extents
// are 0 for a null result or one without sheets, and -1e30 (largest) or 1e30
// (smallest) when no sheet has the group.  The translation and the moves give
// 1 also when no sheet has the group (nothing moves), -1 for a null result or
// one without sheets.
double GetSheetGroupMaxX(const TechResult* result, int group);
double GetSheetGroupMaxY(const TechResult* result, int group);
double GetSheetGroupMinX(const TechResult* result, int group);
double GetSheetGroupMinY(const TechResult* result, int group);
int TranslateSheetGroup(TechResult* result, int group, double dx, double dy);
int TranslateSheetGroupByPoints(TechResult* result, int group, const ContourVertex* to,
                                const ContourVertex* from);
int MoveSheetGroupToMinX(TechResult* result, int group, double x);
int MoveSheetGroupToMinY(TechResult* result, int group, double y);

// ---- moves to a maximum and centring ---------------------------------------------------

// Translate the sheet so that its largest x (y) becomes x (y); -1 for a null or
// empty sheet.
int MoveToMaxX(PlaneSheet* sheet, double x);
int MoveToMaxY(PlaneSheet* sheet, double y);

// Translate so that the middle of the extent lies at the given coordinate;
// the translation's result, -1 for a null or empty record.
int CenterPolylineOnX(Polyline* polyline, double x);
int CenterPolylineOnY(Polyline* polyline, double y);
int CenterSegmentListOnX(SegmentList* segmentList, double x);
int CenterSegmentListOnY(SegmentList* segmentList, double y);
int CenterPlaneGroupOnX(PlaneGroup* planeGroup, double x);
int CenterPlaneGroupOnY(PlaneGroup* planeGroup, double y);
int CenterPlaneSheetOnX(PlaneSheet* sheet, double x);
int CenterPlaneSheetOnY(PlaneSheet* sheet, double y);
int CenterPlaneResultOnX(PlaneResult* planeResult, double x);
int CenterPlaneResultOnY(PlaneResult* planeResult, double y);
int CenterContourOnX(Contour* contour, double x);
int CenterContourOnY(Contour* contour, double y);
int CenterAnnotationGroupOnX(AnnotationGroup* annotationGroup, double x);
int CenterAnnotationGroupOnY(AnnotationGroup* annotationGroup, double y);
int CenterTechPartOnX(TechPart* techPart, double x);
int CenterTechPartOnY(TechPart* techPart, double y);
int CenterTechSheetOnX(TechSheet* techSheet, double x);
int CenterTechSheetOnY(TechSheet* techSheet, double y);
int CenterTechResultOnX(TechResult* techResult, double x);
int CenterTechResultOnY(TechResult* techResult, double y);
int CenterSheetGroupOnX(TechResult* result, int group, double x);
int CenterSheetGroupOnY(TechResult* result, int group, double y);

// ---- rotation ---------------------------------------------------------------------------

int RotateXY(double* x, double* y, double angle);
int RotateXYAbout(double* x, double* y, double angle, double cx, double cy);
int RotatePoint(Point2* point, double angle);
int RotatePointAbout(Point2* point, double angle, double cx, double cy);
int RotateVertex(ContourVertex* vertex, double angle);
int RotateVertexAbout(ContourVertex* vertex, double angle, double cx, double cy);
int RotatePoints(Point2* points, int count, double angle);
int RotatePointsAbout(Point2* points, int count, double angle, double cx, double cy);
int RotateVertices(ContourVertex* vertices, int count, double angle);
int RotateVerticesAbout(ContourVertex* vertices, int count, double angle, double cx, double cy);
int RotatePolyline(Polyline* polyline, double angle);
int RotatePolylineAbout(Polyline* polyline, double angle, double cx, double cy);
int RotateSegmentList(SegmentList* list, double angle);
int RotateSegmentListAbout(SegmentList* list, double angle, double cx, double cy);
int RotateContour(Contour* contour, double angle);
int RotateContourAbout(Contour* contour, double angle, double cx, double cy);
int RotateAnnotationGroup(AnnotationGroup* group, double angle);
int RotateAnnotationGroupAbout(AnnotationGroup* group, double angle, double cx, double cy);
int RotatePlaneGroup(PlaneGroup* group, double angle);
int RotatePlaneGroupAbout(PlaneGroup* group, double angle, double cx, double cy);
int RotatePlaneSheet(PlaneSheet* sheet, double angle);
int RotatePlaneSheetAbout(PlaneSheet* sheet, double angle, double cx, double cy);
int RotateTechPart(TechPart* part, double angle);
int RotateTechPartAbout(TechPart* part, double angle, double cx, double cy);
int RotateTechSheet(TechSheet* sheet, double angle);
int RotateTechSheetAbout(TechSheet* sheet, double angle, double cx, double cy);

}  // namespace fw
