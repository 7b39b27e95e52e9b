// A branch pipe on a round pipe at right angles, as ring pairs and meshes
// that keep the ring rules of the branch-on-body figures: the body about the
// z axis, the branch about the x axis leaving towards +x from the plane
// x = 0, both rings running in the positive sense about their axis.
#pragma once

#include <numbers>
#include <cmath>
#include <vector>

#include "develop.h"
#include "records.h"
#include "results.h"

namespace fw::teefixture {


struct Rings {
    std::vector<Point3> a;
    std::vector<Point3> b;
    int32_t count() const { return int32_t(a.size()) - 1; }
};

// Body of radius r from z0 to z1; point 0 at the side opposite the branch.
inline Rings BodyRings(double r, double z0, double z1, int n) {
    Rings rings;
    for (int i = 0; i <= n; ++i) {
        const double t = -std::numbers::pi + 2 * std::numbers::pi * (i % n) / n;
        rings.a.push_back({r * std::cos(t), r * std::sin(t), z0});
        rings.b.push_back({r * std::cos(t), r * std::sin(t), z1});
    }
    return rings;
}

// Branch of radius r about the line y = 0, z = zc, from x = 0 to x = length.
inline Rings BranchRings(double r, double zc, double length, int n) {
    Rings rings;
    for (int i = 0; i <= n; ++i) {
        const double t = -std::numbers::pi / 2 + 2 * std::numbers::pi * (i % n) / n;
        rings.a.push_back({0, r * std::cos(t), zc + r * std::sin(t)});
        rings.b.push_back({length, r * std::cos(t), zc + r * std::sin(t)});
    }
    return rings;
}

struct Mesh {
    Mesh() = default;
    explicit Mesh(const Rings& rings) {
        BuildStripMesh(rings.a.data(), rings.count(), 0, rings.b.data(), rings.count(), 0,
                       &surface);
    }
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh() { FreeSpaceSurface(&surface); }
    SpaceSurface surface{};
};

}  // namespace fw::teefixture
