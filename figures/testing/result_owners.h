// Owners of calculation results and extents, for the families' tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "lists.h"
#include "results.h"

namespace fig::test {

struct Plane {
    fw::PlaneResult result{};
    Plane() = default;
    Plane(const Plane&) = delete;
    ~Plane() { fw::FreePlaneResult(&result); }
    const fw::PlaneSheet& sheet(int i) const { return result.sheets.items[i]; }
};
struct Space {
    fw::SpaceResult result{};
    Space() = default;
    Space(const Space&) = delete;
    ~Space() { fw::FreeSpaceResult(&result); }
};

// A plane and a technology result.
struct Results {
    fw::PlaneResult plane{};
    fw::TechResult tech{};
    Results() = default;
    Results(const Results&) = delete;
    ~Results() {
        fw::FreePlaneResult(&plane);
        fw::FreeTechResult(&tech);
    }
};

// The surfaces of two bodies consist of the same triangles, compared by
// one coordinate of each: coordinate(triangle) of the one equals the other's.
template <typename Coordinate>
void ExpectSameTriangles(const fw::SpaceBody& a, const fw::SpaceBody& b, Coordinate coordinate) {
    for (int s = 0; s < 4; ++s) {
        const auto& t0 = a.surfaces.items[s].triangles;
        const auto& t1 = b.surfaces.items[s].triangles;
        ASSERT_EQ(t0.count, t1.count);
        for (int i = 0; i < t0.count; ++i) EXPECT_EQ(coordinate(t0.items[i]), coordinate(t1.items[i]));
    }
}

// Extents of points.
struct Box {
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    void Add(double x, double y) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    void Add(const Box& b) {
        Add(b.minX, b.minY);
        Add(b.maxX, b.maxY);
    }
};
template <typename P>
Box BoxOf(const fw::List<P>& l) {
    Box b;
    for (int i = 0; i < l.count; ++i) b.Add(l.items[i].x, l.items[i].y);
    return b;
}

}  // namespace fig::test
