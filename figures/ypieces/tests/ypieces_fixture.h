// Calculation inputs of the Y-pieces built in code, every figure as one
// case of a table, and small geometry helpers of their tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "calc_input_builder.h"
#include "records.h"
#include "ypieces.h"

namespace fig::ypieces::test {

using fig::test::Input;

// An input with the parameters by position, options enough for every
// technology map and `conditions` condition records; option 17 at
// `divisions`.
inline Input MakeInput(const std::vector<double>& params, int conditions, int divisions = 1) {
    Input input(int(params.size()), 110, conditions);
    for (size_t k = 0; k < params.size(); ++k) input.Param(int(k), params[k]);
    input.Divisions(divisions);
    return input;
}

// Both curves of one piece.
struct Curves {
    std::vector<fw::Point3> p, q;
};

// One figure as a row of the tests' table: its defaults (they pass its
// check) and its functions reached through the row.
struct FigureCase {
    std::string code;
    std::vector<double> defaults;
    int pieces;
    int conditions;
    std::function<void(const fw::CalcInput*, int piece, int side, fw::Point3*, fw::Point3*, int n)> build;
    std::function<int(const fw::CalcInput*, fw::PlaneResult*)> develop;
    std::function<int(const fw::CalcInput*, fw::SpaceResult*)> mesh;
    std::function<int(fw::CalcInput*)> check;
    // The plug-in's plane and technology exports, and its pass's options.
    int (*plane)(fw::CalcInput*, fw::PlaneResult*) = nullptr;
    int (*technology)(fw::CalcInput*, fw::PlaneResult*, fw::TechResult*) = nullptr;
    const tech::TechnologyVariant* variant = nullptr;

    Input MakeDefaultInput(int divisions = 1) const { return MakeInput(defaults, conditions, divisions); }
    Curves Build(const Input& input, int piece, int side, int n) const {
        Curves c{std::vector<fw::Point3>(size_t(n) + 1), std::vector<fw::Point3>(size_t(n) + 1)};
        build(&input.in, piece, side, c.p.data(), c.q.data(), n);
        return c;
    }
};

template <const auto& R>
FigureCase CaseOf(std::vector<double> defaults) {
    const auto& row = R;
    const auto* r = &R;
    FigureCase c;
    c.code = row.code;
    c.defaults = std::move(defaults);
    c.pieces = PieceCount(row);
    c.conditions = int(Conditions(row).size());
    c.build = [r](const fw::CalcInput* in, int piece, int side, fw::Point3* p, fw::Point3* q, int n) {
        BuildBranchPieceCurves(ReadValues(*r, in), piece, side, p, q, n);
    };
    c.develop = [r](const fw::CalcInput* in, fw::PlaneResult* plane) { return DevelopFigure(*r, in, plane); };
    c.mesh = [r](const fw::CalcInput* in, fw::SpaceResult* space) { return MeshFigure(*r, in, space); };
    c.check = [r](fw::CalcInput* in) { return CheckFigure(*r, in); };
    c.plane = &Plugin<R>::Plane;
    c.technology = &Plugin<R>::Technology;
    c.variant = &R.variant;
    return c;
}

// The ten figures with sound defaults, in the order of their codes.
inline const std::vector<FigureCase>& AllFigures() {
    static const std::vector<FigureCase> all = {
        CaseOf<k060000>({500, 600, 400, 2, 200}),
        CaseOf<k060100>({1000, 900, 2, 300, 300}),
        CaseOf<k060110>({40, 30, 600, 500, 300, 2, 250}),
        CaseOf<k061000>({1000, 800, 400, 2, 600}),
        CaseOf<k061100>({300, 250, 900, 700, 2, 400, 350, 300}),
        CaseOf<k062000>({1000, 800, 400, 2, 600}),
        CaseOf<k062100>({300, 250, 900, 700, 2, 400, 350, 300}),
        CaseOf<k063000>({1000, 1500, 800, 300, 2, 500}),
        CaseOf<k064000>({1000, 1500, 800, 300, 200, 2, 500}),
        CaseOf<k064100>({200, 250, 30, 0, 1500, 800, 500, 2, 300, 250, 1000}),
    };
    return all;
}
inline const FigureCase& Figure(const std::string& code) {
    for (const FigureCase& c : AllFigures())
        if (c.code == code) return c;
    throw std::invalid_argument(code);
}

inline double Dist(const fw::Point3& a, const fw::Point3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}
inline double Dist(const fw::Point2& a, const fw::Point2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Distance of a point from the line through the origin in direction d (unit).
inline double DistanceFromAxis(const fw::Point3& p, const fw::Point3& base, const fw::Point3& d) {
    const fw::Point3 v{p.x - base.x, p.y - base.y, p.z - base.z};
    const double along = v.x * d.x + v.y * d.y + v.z * d.z;
    return std::sqrt(std::max(0.0, v.x * v.x + v.y * v.y + v.z * v.z - along * along));
}

#define EXPECT_POINT_NEAR(actual, ex, ey, ez, tol)  \
    do {                                            \
        const fw::Point3 a_ = (actual);             \
        EXPECT_NEAR(a_.x, (ex), (tol));             \
        EXPECT_NEAR(a_.y, (ey), (tol));             \
        EXPECT_NEAR(a_.z, (ez), (tol));             \
    } while (0)

// A curve against its expected points, one by one.
inline void ExpectCurve(const std::vector<fw::Point3>& actual, std::initializer_list<fw::Point3> expected,
                        double tol) {
    ASSERT_EQ(actual.size(), expected.size());
    size_t i = 0;
    for (const fw::Point3& e : expected) {
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_POINT_NEAR(actual[i], e.x, e.y, e.z, tol);
        ++i;
    }
}

}  // namespace fig::ypieces::test
