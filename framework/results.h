// Freeing, deep-copying and converting whole result records.
//
// Free operations release every block a record owns (flat arrays are zeroed
// first), leave the record itself zeroed and return 1, or -1 for a null
// record.  The record itself is never released: roots belong to their caller
// and records inside arrays go with their array.  Freeing twice is harmless.
//
// Copy and convert operations take (destination, source): they first free the
// destination, then fill it with new blocks of exactly the needed size (names
// are duplicated, int fields copied) and return 1.  A source list with a null
// array is taken as empty.  When an allocation fails, the partly made
// destination is freed again (left zeroed) and the result is -1, so that no
// list is ever left with a count and no array.  A null argument gives -1.
//
// The reverse conversions (technology to plane, drawing to space) use the
// points lists, not the vertices: an element comes back with the plane points
// from which it was made.
#pragma once

#include "records.h"

namespace fw {

// ---- free ----------------------------------------------------------------

int FreeTechResult(TechResult* result);
int FreeTechSheet(TechSheet* sheet);
int FreePart(TechPart* part);
int FreeContour(Contour* contour);
int FreeAnnotationGroup(AnnotationGroup* group);

int FreePlaneResult(PlaneResult* result);
int FreePlaneSheet(PlaneSheet* sheet);
int FreePlaneGroup(PlaneGroup* group);
int FreeSegmentList(SegmentList* list);
int FreePolyline(Polyline* polyline);

int FreeSpaceResult(SpaceResult* result);
int FreeSpaceBody(SpaceBody* body);
int FreeSpaceSurface(SpaceSurface* surface);

int FreeSpaceDrawing(SpaceDrawing* drawing);
int FreeDrawingBody(DrawingBody* body);
int FreeDrawingFace(DrawingFace* face);

// ---- deep copy -----------------------------------------------------------
// Copying a record onto itself leaves it unchanged and returns 1.

int CopyTechResult(TechResult* dest, const TechResult* source);
int CopyTechSheet(TechSheet* dest, const TechSheet* source);
int CopyPart(TechPart* dest, const TechPart* source);
int CopyContour(Contour* dest, const Contour* source);
int CopyAnnotationGroup(AnnotationGroup* dest, const AnnotationGroup* source);

int CopyPlaneResult(PlaneResult* dest, const PlaneResult* source);
int CopyPlaneSheet(PlaneSheet* dest, const PlaneSheet* source);
int CopyPlaneGroup(PlaneGroup* dest, const PlaneGroup* source);
int CopySegmentList(SegmentList* dest, const SegmentList* source);
int CopyPolyline(Polyline* dest, const Polyline* source);

int CopySpaceBody(SpaceBody* dest, const SpaceBody* source);

// ---- plane geometry to technology ------------------------------------------

// One TechSheet per PlaneSheet; the root's names and ints stay 0.
int PlaneToTechnology(TechResult* tech, const PlaneResult* plane);
// Parts from groups, annotation groups from segment lists, contours from
// polylines, points a copy of the outline, outline one vertex per outline
// point; elementClass, kind and goodSide -1 (no pass has handled the sheet),
// group, number, saved and treeState 0.
int PlaneSheetToTechSheet(TechSheet* sheet, const PlaneSheet* planeSheet);
// Annotation groups from segment lists, contours from polylines, points a
// copy of the group's points, outline one vertex per point; header ints 0.
int PlaneGroupToPart(TechPart* part, const PlaneGroup* group);
// One LineRecord per segment, zero except the start and end x, y.
int SegmentListToAnnotationGroup(AnnotationGroup* annotationGroup, const SegmentList* segmentList);
// Points a copy of the polyline's points, vertices one per point.
int PolylineToContour(Contour* contour, const Polyline* polyline);

// ---- technology to plane geometry ------------------------------------------

int TechnologyToPlane(PlaneResult* plane, const TechResult* tech);
int TechSheetToPlaneSheet(PlaneSheet* planeSheet, const TechSheet* sheet);
int PartToPlaneGroup(PlaneGroup* group, const TechPart* part);
int AnnotationGroupToSegmentList(SegmentList* segmentList, const AnnotationGroup* annotationGroup);
int ContourToPolyline(Polyline* polyline, const Contour* contour);

// ---- space geometry and the host's 3D drawing ------------------------------

// One DrawingBody per SpaceBody, one DrawingFace per SpaceSurface, one
// DrawingTriangle per Triangle (reserved 0, corners in order); names null and
// tree states 0.
int SpaceResultToDrawing(SpaceDrawing* drawing, const SpaceResult* space);
// The same for a result that is released next: the triangles are cleared
// as they are converted, and each triangle list is left with its cleared
// block and a count of 0 for the release to free.  Of a result with
// kLargeResultBytes of triangles or more, the whole pages among them are
// handed back (ClearArrayBytes), so that the result and the drawing are not
// held whole at once.  A failed conversion may leave the result partly
// cleared, its counts kept.
constexpr std::size_t kLargeResultBytes = kOwnPagesBytes;
int MoveSpaceResultToDrawing(SpaceDrawing* drawing, SpaceResult* space);
int SpaceBodyToDrawingBody(DrawingBody* drawingBody, const SpaceBody* spaceBody);
int SpaceSurfaceToDrawingFace(DrawingFace* drawingFace, const SpaceSurface* spaceSurface);

int DrawingToSpaceResult(SpaceResult* space, const SpaceDrawing* drawing);
int DrawingBodyToSpaceBody(SpaceBody* spaceBody, const DrawingBody* drawingBody);
int DrawingFaceToSpaceSurface(SpaceSurface* spaceSurface, const DrawingFace* drawingFace);

// ---- vertex and point arrays -------------------------------------------------

// New arrays of n records (x, y taken over, everything else 0), owned by the
// caller and released with ReleaseArray.  Null for a null input, n <= 0 or a
// failed allocation.
ContourVertex* Points2ToVertices(const Point2* points, int32_t n);
Point2* VerticesToPoints2(const ContourVertex* vertices, int32_t n);

}  // namespace fw
