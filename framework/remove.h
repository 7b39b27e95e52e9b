// Shortening and clearing the count-and-array lists of the result records.
//
// A removal moves the records behind the removed ones down bitwise in the
// same block (they keep their own blocks) and allocates nothing; the block
// keeps its room for growing again and is released when the list becomes
// empty.  Results are 1 on success and -1 when nothing was done; on a bad
// argument the list is left unchanged.
#pragma once

#include "records.h"

namespace fw {

// ---- owner lists -----------------------------------------------------------
//
// Remove(owner, index) frees record index deeply and drops it from the list:
// -1 for a null owner, an empty list (null array or count <= 0), a negative
// index or index > count - 1.  Clear(owner) frees every record and leaves the
// list empty: -1 for a null owner, 1 without change for an empty list.

int RemoveTechSheet(TechResult* result, int32_t index);
int ClearTechSheets(TechResult* result);
int RemovePart(TechSheet* sheet, int32_t index);
int ClearParts(TechSheet* sheet);
int RemoveContour(TechSheet* sheet, int32_t index);
int ClearContours(TechSheet* sheet);
int RemoveAnnotationGroup(TechSheet* sheet, int32_t index);
int ClearAnnotationGroups(TechSheet* sheet);
int RemovePartContour(TechPart* part, int32_t index);
int ClearPartContours(TechPart* part);
int RemovePartAnnotationGroup(TechPart* part, int32_t index);
int ClearPartAnnotationGroups(TechPart* part);
int RemovePlaneSheet(PlaneResult* result, int32_t index);
int ClearPlaneSheets(PlaneResult* result);
int RemovePlaneGroup(PlaneSheet* sheet, int32_t index);
int ClearPlaneGroups(PlaneSheet* sheet);
int RemoveSegmentList(PlaneSheet* sheet, int32_t index);
int ClearSegmentLists(PlaneSheet* sheet);
int RemovePolyline(PlaneSheet* sheet, int32_t index);
int ClearPolylines(PlaneSheet* sheet);
int RemoveGroupPolyline(PlaneGroup* group, int32_t index);
int ClearGroupPolylines(PlaneGroup* group);
int RemoveSpaceBody(SpaceResult* result, int32_t index);
int ClearSpaceBodies(SpaceResult* result);
int RemoveDrawingBody(SpaceDrawing* drawing, int32_t index);
int ClearDrawingBodies(SpaceDrawing* drawing);
int RemoveDrawingFace(DrawingBody* body, int32_t index);
int ClearDrawingFaces(DrawingBody* body);

// ---- by-reference lists of vertices and points -------------------------------
//
// These take the address of the array pointer and of the count.  -1 for a
// null array, count <= 0 or an index outside 0 .. count - 1.

int RemoveVertex(ContourVertex** array, int32_t* count, int32_t index);
int RemovePoint2(Point2** array, int32_t* count, int32_t index);
int RemovePoint3(Point3** array, int32_t* count, int32_t index);

// Remove records first .. last, both included: -1 for a null array,
// count <= 0, first < 0, last > count - 1 or last < first.  The Point3 form
// also refuses a range of one record (first == last; use RemovePoint3).
int RemoveVertexRange(ContourVertex** array, int32_t* count, int32_t first, int32_t last);
int RemovePoint2Range(Point2** array, int32_t* count, int32_t first, int32_t last);
int RemovePoint3Range(Point3** array, int32_t* count, int32_t first, int32_t last);

// ---- releasing without clearing ----------------------------------------------
//
// Release the flat list of an element (a contour's vertices, an annotation
// group's lines) or of a bare list record (a polyline's points, a segment
// list's segments, a surface's triangles) without zeroing it first, and leave
// the list empty.  -1 for a null element, else 1.

int ReleaseElementList(Contour* contour);
int ReleaseElementList(AnnotationGroup* group);
int ReleaseList(Polyline* polyline);
int ReleaseList(SegmentList* segmentList);
int ReleaseList(SpaceSurface* surface);

}  // namespace fw
