// Owners of calculation results and extents, for the families' tests.
#pragma once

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
