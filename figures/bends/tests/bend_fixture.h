// Calculation inputs built in code for the bend and offset figures, and the
// curves of their pieces.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bend_figures.h"
#include "calc_input_builder.h"
#include "offset_figures.h"
#include "result_owners.h"

namespace fig::bends::test {

using fig::test::Input;
using fig::test::Plane;
using fig::test::Space;

// Parameter values by meaning; MakeInput puts them at the figure's positions.
struct BendValues {
    double R = 300, D = 100, D2 = 150, t = 2, angle = 90;
    // n counts the segments between the two end pieces: a segmented bend has n + 2 pieces and n +
    // 1 joints, so the default 2 gives four pieces and three joints. An elbow such as k070100 has
    // one joint with the same default.
    int n = 2;
    double S = 100, E = 80, startTilt = 0, endTilt = 0, startTurn = 0, endTurn = 0, g0 = 5;
    int layout = 0;
    double gap = 0;
};

// There is no segment count here: the offset tests expect three pieces and two joints.
struct OffsetValues {
    double L0 = 1000, S = 200, E = 200, D = 100, e1 = 300, t = 2, e2 = 0;
    double startTilt = 0, endTilt = 0, startTurn = 0, endTurn = 0;
    int layout = 0;
    double gap = 0;
};

// Writes intValue alone. An index outside params, a negative one included, is dropped silently, so
// the caller need not check the position first.
inline void SetInt(Input& input, int at, int v) {
    if (at >= 0 && at < int(input.params.size())) input.params[size_t(at)].intValue = v;
}

inline Input MakeInput(const BendFigure& f, const BendValues& v = {}) {
    Input input(16, 120, 16);
    const BendPositions& at = f.at;
    input.Param(at.radius, v.R).Param(at.diameter, v.D).Param(at.startDiameter, v.D2).Param(at.thickness, v.t);
    input.Param(at.angle, v.angle).Param(at.startLength, v.S).Param(at.endLength, v.E);
    input.Param(at.startTilt, v.startTilt).Param(at.endTilt, v.endTilt);
    input.Param(at.startTurn, v.startTurn).Param(at.endTurn, v.endTurn);
    input.Param(at.allowance, v.g0).Param(at.gap, v.gap).Choice(at.layout, v.layout);
    SetInt(input, at.segments, v.n);
    // One division makes four intervals round the pipe (k = 4 * divisions in the layout tests). A
    // test that wants more calls Divisions again on the returned input.
    input.Divisions(1);
    return input;
}

inline Input MakeInput(const OffsetFigure& f, const OffsetValues& v = {}) {
    Input input(16, 120, 16);
    const OffsetPositions& at = f.at;
    input.Param(at.overall, v.L0).Param(at.startLength, v.S).Param(at.endLength, v.E).Param(at.diameter, v.D);
    input.Param(at.offset1, v.e1).Param(at.thickness, v.t).Param(at.offset2, v.e2);
    input.Param(at.startTilt, v.startTilt).Param(at.endTilt, v.endTilt);
    input.Param(at.startTurn, v.startTurn).Param(at.endTurn, v.endTurn);
    input.Param(at.gap, v.gap).Choice(at.layout, v.layout);
    input.Divisions(1);
    return input;
}

// Sets the gap between pieces joined in one sheet, which is separate from the gap parameter that
// spaces single pieces. It changes the caller's input and returns the same object for chaining.
inline Input& SheetGap(Input& input, double gap) {
    input.options[15].value = gap;
    return input;
}

inline std::string Name(const char* code) { return std::string("calc") + code; }

// The pieces of a figure for one side in layout order, at the input's k.
inline std::vector<PieceCurves> PiecesOf(const BendFigure& f, const Input& input, int side) {
    const BendView v = ReadView(f, &input.in);
    // Taking the pieces in LayoutOrder lets the tests compare pieces[j] with plane sheet j by
    // index.
    return BendPieces(GeometryOf(v), LayoutOrder(v), side, v.k);
}
inline std::vector<PieceCurves> PiecesOf(const OffsetFigure& f, const Input& input, int side) {
    const OffsetView v = ReadView(f, &input.in);
    return OffsetPieces(GeometryOf(v), side, v.k);
}

inline double Distance(const fw::Point3& a, const fw::Point3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}
inline double Distance(const fw::Point2& a, const fw::Point2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A tol of 0 demands equal coordinates.
inline void ExpectPoint(const fw::Point3& p, double x, double y, double z, double tol) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

// Two sets of pieces hold the same points.
inline void ExpectSamePieces(const std::vector<PieceCurves>& a, const std::vector<PieceCurves>& b) {
    // A size mismatch ends this helper before b is indexed by a's piece numbers; the calling test
    // itself runs on.
    ASSERT_EQ(a.size(), b.size());
    for (size_t p = 0; p < a.size(); ++p)
        for (size_t i = 0; i < a[p].first.size(); ++i) {
            // No tolerance here: the points must be equal, not merely close.
            EXPECT_EQ(Distance(a[p].first[i], b[p].first[i]), 0);
            EXPECT_EQ(Distance(a[p].last[i], b[p].last[i]), 0);
        }
}

}  // namespace fig::bends::test
