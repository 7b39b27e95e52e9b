// The bend value of the tangent line at point 1 of a rectangle-to-round
// piece, from its 3D points alone, for the technology tests of both kinds of
// figure of the family.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "records.h"

namespace fig::rectround::test {

// Point 1 starts the piece's first corner, next to a seam at a side middle:
// 180 minus the turn between the flat side face and the first corner facet,
// the piece built with the callback's division.  Outlines: the rectangle and
// round points of the piece (members rect and round).
template <typename Outlines>
double TangentBend(const Outlines& c) {
    const fw::Point3 &p0 = c.rect[0], &p1 = c.rect[1], &q1 = c.round[1];
    const fw::Point3 mid2{(c.rect[2].x + c.round[2].x) / 2, (c.rect[2].y + c.round[2].y) / 2,
                          (c.rect[2].z + c.round[2].z) / 2};
    auto cross = [](fw::Point3 a, fw::Point3 b) {
        return fw::Point3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    auto minus = [](fw::Point3 a, fw::Point3 b) { return fw::Point3{a.x - b.x, a.y - b.y, a.z - b.z}; };
    // Both normals taken in the strip's running sense.
    const fw::Point3 side = cross(minus(p1, p0), minus(q1, p0));
    const fw::Point3 corner = cross(minus(mid2, p1), minus(q1, p1));
    const double cosTurn = (side.x * corner.x + side.y * corner.y + side.z * corner.z) /
                           (std::hypot(side.x, side.y, side.z) * std::hypot(corner.x, corner.y, corner.z));
    return 180 - std::acos(std::clamp(cosTurn, -1.0, 1.0)) * 180 / std::numbers::pi;
}

}  // namespace fig::rectround::test
