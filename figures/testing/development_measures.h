// Measures the development tests compare with the model: a sheet's outline
// area, a triangle's area in space and 3D vector arithmetic.
#pragma once

#include <cmath>
#include <vector>

#include "mesh.h"
#include "records.h"
#include "space.h"

namespace fig::test {

// The area the sheet's closed outline (its last point its first) encloses,
// positive counter-clockwise.
inline double OutlineArea(const fw::PlaneSheet& s) {
    double a = 0;
    for (int i = 0; i + 1 < s.outline.count; ++i)
        a += s.outline.items[i].x * s.outline.items[i + 1].y - s.outline.items[i + 1].x * s.outline.items[i].y;
    return a / 2;
}

// The area of the triangle in space, as the framework measures one.
inline double TriangleArea(const fw::Point3& a, const fw::Point3& b, const fw::Point3& c) {
    const fw::Triangle t{a, b, c};
    return fw::TriangleArea(&t);
}
inline double TriangleArea(const fw::Triangle& t) { return fw::TriangleArea(&t); }

// The sum of the areas the sheets' outlines enclose.
inline double SheetsArea(const fw::PlaneResult& plane) {
    double sum = 0;
    for (int s = 0; s < plane.sheets.count; ++s) sum += std::fabs(OutlineArea(plane.sheets.items[s]));
    return sum;
}

// The area in space of the strip between two curves of as many points,
// point j of one joined to points j and j + 1 of the other.
inline double StripArea(const std::vector<fw::Point3>& first, const std::vector<fw::Point3>& second) {
    double surface = 0;
    for (size_t j = 0; j + 1 < first.size(); ++j)
        surface += TriangleArea(first[j], second[j], second[j + 1]) + TriangleArea(first[j], second[j + 1], first[j + 1]);
    return surface;
}

inline fw::Point3 Minus(const fw::Point3& a, const fw::Point3& b) { return fw::Sub3(a, b); }
inline fw::Point3 Cross(const fw::Point3& a, const fw::Point3& b) { return fw::Cross3(a, b); }
inline double Norm(const fw::Point3& a) { return std::sqrt(fw::Dot3(a, a)); }

}  // namespace fig::test
