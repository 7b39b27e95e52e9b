// A branch cut into the body it stands on: the curve where the branch's
// straight generators meet the body's triangle mesh, the body mesh
// re-triangulated along its crossing with the branch's mesh, and the hole
// opened by removing the body triangles inside the branch.
//
// The meshes are strips of BuildStripMesh (develop.h) whose normals point
// away from their own axis.  A generator runs from a point of the branch's
// first ring (inside the body) to the same point of its second ring (the
// branch's far end).  The operations find their candidate triangles through
// a box tree, so their results are those of testing every triangle in list
// order, at a cost that grows about linearly with the division counts.
#pragma once

#include <cstdint>

#include "calc_input.h"
#include "records.h"

namespace fw {

// Fills curve[0 .. count] with one point per generator i (ringA[i] to
// ringB[i]): the crossing with the first triangle in list order that the
// generator crosses properly; when it only touches triangles (within a
// millionth of its length of an end), the crossing of the last one touched;
// when it meets none, or the mesh is null or empty, ringA[i] itself, by
// which callers recognise a generator that misses the body.  Returns the
// number of generators that cross or touch a triangle: a generator that only
// touches the mesh where it starts (a branch's side line tangent to a body of
// its own width) counts as meeting it though its point is ringA[i].  Nothing,
// and 0, for null rings or curve or a negative count.
int32_t IntersectGeneratorsWithMesh(const SpaceSurface* mesh, const Point3* ringA,
                                 const Point3* ringB, int32_t count, Point3* curve);

// Cuts every body triangle along the full lines of its crossing segments
// with the branch triangles (IntersectTriangles, tested with the whole
// triangle), so that the crossing of the two meshes is made of triangle
// edges.  A triangle split by a chord becomes the corner triangle and the
// rest cut along its shorter diagonal, all three with the triangle's sense
// of rotation; pieces of no area (at most 1e-12 of their triangle's, which
// chords through corners leave) are dropped; a triangle no branch triangle
// crosses is kept as it was, in its place.  The body's list is replaced by a block of exactly the pieces; the
// branch is only read.  1, or -1 with the body unchanged for a null argument
// or when memory runs out.
int CutMeshByMesh(SpaceSurface* bodyMesh, const SpaceSurface* branchMesh);

// The side test of a figure: 1 when the point lies on the side of the body
// from which the branch leaves, -1 otherwise.  It reads only its arguments:
// the triangles of a long mesh are tested on several threads at once.
using BranchSideTest = int (*)(const CalcInput* input, const Point3* point);

// Removes each triangle of mesh whose centroid lies strictly inside the
// other (open, outward-facing) mesh (IsPointInsideConvexSurface) and on the
// branch side (isOnBranchSide gives 1).  The prism of an open tube also
// passes through the far wall of the body; the side test keeps that wall.
// The kept triangles stay in order in a new block of exactly their number;
// side is not read.  1, or -1 with the mesh unchanged for a null mesh, other
// mesh or test, or when memory runs out.
int RemoveTrianglesInsideMesh(const CalcInput* input, int side, SpaceSurface* mesh,
                              const SpaceSurface* otherMesh, BranchSideTest isOnBranchSide);

// CutMeshByMesh of the body by the branch, then RemoveTrianglesInsideMesh
// of the cut body with the branch and the side test, in one pass: the same
// triangles in the same order.  1, or -1 with the body unchanged for a null
// argument or when memory runs out.
int CutHoleInMesh(const CalcInput* input, SpaceSurface* bodyMesh, const SpaceSurface* branchMesh,
                  BranchSideTest isOnBranchSide);

// Moves triangles[0 .. count-1] to triangles[1 .. count] and writes the
// triangle (p1, p2, p3) into element 0.  The array has room for count + 1.
// 1, or -1 for a null argument or a negative count.
int InsertTriangleAtFront(const Point3* p1, const Point3* p2, const Point3* p3,
                          Triangle* triangles, int32_t count);

}  // namespace fw
