// Fixtures shared by the technology operation tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "records.h"

namespace fw::testing {

// A bare pair, so that the tests can write points as nested braces.
struct XY {
    double x;
    double y;
};

// A vertex chain in a block of its own (as the operations expect, since they
// may release or replace it), released at the end of the test.
class Chain {
public:
    // Leaves a null pointer and count 0, the empty input that the failure tests need.
    Chain() = default;
    Chain(std::initializer_list<XY> points) : Chain(std::vector<XY>(points)) {}
    explicit Chain(const std::vector<XY>& points) {
        count = int32_t(points.size());
        items = count ? static_cast<ContourVertex*>(AllocArray(count, sizeof(ContourVertex)))
                      : nullptr;
        // Writes only x and y; flags and stored directions are set by the test through operator[].
        for (int32_t i = 0; i < count; ++i) {
            items[i].x = points[i].x;
            items[i].y = points[i].y;
        }
    }
    // A copy would share the block, and both destructors would release it.
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;
    ~Chain() { ReleaseArray(items); }
    // The index is not checked, and a reference obtained here must not be kept across an operation
    // that may replace the block.
    ContourVertex& operator[](int32_t i) { return items[i]; }
    // Reads pointer and count at the time of the call, so after an operation it shows the new
    // chain.
    std::vector<XY> Points() const {
        std::vector<XY> out;
        for (int32_t i = 0; i < count; ++i) out.push_back({items[i].x, items[i].y});
        return out;
    }

    ContourVertex* items = nullptr;
    int32_t count = 0;
};

// The braces zero the remaining fields, so no direction is stored.
inline ContourVertex Vertex(double x, double y, int32_t flags = 0) {
    ContourVertex v{};
    v.x = x;
    v.y = y;
    v.flags = flags;
    return v;
}

// Counts are compared first, so the loop can index both lists. The tolerance applies to x and y
// separately, and the first point outside it is named in the message.
inline ::testing::AssertionResult SamePoints(const std::vector<XY>& actual,
                                             const std::vector<XY>& expected,
                                             double tol = 1e-9) {
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << "count " << actual.size() << ", expected " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i) {
        if (std::fabs(actual[i].x - expected[i].x) > tol ||
            std::fabs(actual[i].y - expected[i].y) > tol)
            return ::testing::AssertionFailure()
                   << "point " << i << " is (" << actual[i].x << ", " << actual[i].y
                   << "), expected (" << expected[i].x << ", " << expected[i].y << ")";
    }
    return ::testing::AssertionSuccess();
}

// Does the work of Chain::Points for vertices held elsewhere; a count of 0 gives an empty list.
inline std::vector<XY> PointsOf(const ContourVertex* v, int32_t n) {
    std::vector<XY> out;
    for (int32_t i = 0; i < n; ++i) out.push_back({v[i].x, v[i].y});
    return out;
}

inline double Dist(XY a, XY b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace fw::testing
