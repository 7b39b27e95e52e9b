// Mesh and sheet helpers the special forms share.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "records.h"

namespace fig::special {

using Points = std::vector<fw::Point3>;

// Appends one surface per pair of polylines, each filled by BuildStripMesh
// over m segments, in the order given.
void MeshStrips(fw::SpaceBody* body, std::initializer_list<std::pair<const Points*, const Points*>> strips,
                int m);

// Appends a surface of the given triangles (corners a, b, c each).
void CloseEnds(fw::SpaceBody* body, std::initializer_list<fw::Triangle> triangles);

// The sheet at `index`, or null.
fw::PlaneSheet* SheetAt(fw::PlaneResult* plane, int index);

}  // namespace fig::special
