// Operations on the host's 3D drawing that no plug-in needs: extents on the
// three axes, translation and centring.
//
// Extents: the largest (smallest) x, y or z over the corners of every
// triangle below the level; 0 for a null or empty level, and an empty body
// or face counts as 0 (not as absent) in the level above it.
#pragma once

#include "records.h"

namespace host {

double GetSpaceDrawingMaxX(const fw::SpaceDrawing* drawing);
double GetSpaceDrawingMaxY(const fw::SpaceDrawing* drawing);
double GetSpaceDrawingMaxZ(const fw::SpaceDrawing* drawing);
double GetSpaceDrawingMinX(const fw::SpaceDrawing* drawing);
double GetSpaceDrawingMinY(const fw::SpaceDrawing* drawing);
double GetSpaceDrawingMinZ(const fw::SpaceDrawing* drawing);
double GetDrawingBodyMaxX(const fw::DrawingBody* body);
double GetDrawingBodyMaxY(const fw::DrawingBody* body);
double GetDrawingBodyMaxZ(const fw::DrawingBody* body);
double GetDrawingBodyMinX(const fw::DrawingBody* body);
double GetDrawingBodyMinY(const fw::DrawingBody* body);
double GetDrawingBodyMinZ(const fw::DrawingBody* body);
double GetDrawingFaceMaxX(const fw::DrawingFace* face);
double GetDrawingFaceMaxY(const fw::DrawingFace* face);
double GetDrawingFaceMaxZ(const fw::DrawingFace* face);
double GetDrawingFaceMinX(const fw::DrawingFace* face);
double GetDrawingFaceMinY(const fw::DrawingFace* face);
double GetDrawingFaceMinZ(const fw::DrawingFace* face);

// Adds (dx, dy, dz) to every corner of the face.  1; -1 for a null face or
// one without triangles.
int TranslateDrawingFace(fw::DrawingFace* face, double dx, double dy, double dz);
// Translates every face of every body (empty faces are skipped).  1; -1 for
// a null drawing or one without bodies.
int TranslateSpaceDrawing(fw::SpaceDrawing* drawing, double dx, double dy, double dz);
// Moves the middle of the drawing's range on that axis to the given value.
// 1; -1 for a null drawing or one without bodies.
int CenterSpaceDrawingOnX(fw::SpaceDrawing* drawing, double x);
int CenterSpaceDrawingOnY(fw::SpaceDrawing* drawing, double y);
int CenterSpaceDrawingOnZ(fw::SpaceDrawing* drawing, double z);

// The size of the drawing: the largest of its x, y and z extents.
double SpaceDrawingExtent(const fw::SpaceDrawing* drawing);

}  // namespace host
