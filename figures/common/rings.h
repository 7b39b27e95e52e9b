// The closed end outlines (rings) the figures build their strips from, each
// written once: the round or elliptic ring, the rounded rectangle and the
// oblong.  Points lie in z = 0; a figure places them afterwards.
#pragma once

#include <cmath>
#include <memory>
#include <numbers>

#include "records.h"

namespace fig {

// The outline forms and how their point counts follow from the division
// value n (at least 1) and from a builder count b.
enum class OutlineForm {
    kRound,      // b steps around the whole circumference: b + 1 points
    kRectangle,  // b divisions of each of the four corner arcs: 4b + 9 points
    kOblong,     // b divisions of each of the two semicircles: 2b + 5 points
    kChamfered,  // b points on each of the eight small arcs of the chamfered corners: 8b + 5 points
};

constexpr int BuilderCount(OutlineForm form, int n) {
    return form == OutlineForm::kRound ? 4 * n
           : form == OutlineForm::kOblong ? 2 * n
                                          : n;
}
constexpr int PointCount(OutlineForm form, int b) {
    return form == OutlineForm::kRound ? b + 1
           : form == OutlineForm::kRectangle ? 4 * b + 9
           : form == OutlineForm::kChamfered ? 8 * b + 5
                                             : 2 * b + 5;
}
// Builder count of the end-crossing contour test (the outer outlines): the
// drivers' count, so that every generator of the development is tested.
// (n divisions per semicircle would miss the oblong's tips for an odd n.)
constexpr int ContourTestCount(OutlineForm form, int n) { return BuilderCount(form, n); }

// Angle of point i of a round ring of m steps: from -pi, turned by `seam`.
inline double RingAngle(int i, int m, double seam) {
    return (m > 0 ? 2 * std::numbers::pi * i / m : 0.0) - std::numbers::pi + seam;
}

// The cosines and sines of a ring's angles angle(0, m, seam) ..
// angle(m, m, seam).  The rings of one calculation share their angles (both
// ends, every surface, the check's and the views' rings alike): the tables
// of the last few forms, counts and seams (to the bit) asked for are kept,
// for every thread.  A table lives as long as a RingTrig holds it; cos and
// sin are null when there is no memory for it, and Cos and Sin then measure
// each angle themselves.  (Kept apart from the threads: a thread's own
// storage with a destructor would keep a plug-in loaded after it is
// closed.)
struct RingTable;
using RingAngleForm = double (*)(int i, int m, double seam);
struct RingTrig {
    std::shared_ptr<const RingTable> table;
    const double* cos = nullptr;
    const double* sin = nullptr;
    RingAngleForm angle = nullptr;
    int m = 0;
    double seam = 0;
    double Cos(int i) const { return cos ? cos[i] : std::cos(angle(i, m, seam)); }
    double Sin(int i) const { return sin ? sin[i] : std::sin(angle(i, m, seam)); }
};
RingTrig KeptRingTrig(RingAngleForm angle, int m, double seam);

// Angle of point i of a round ring of m steps from `start` on.
inline double StepAngle(int i, int m, double start) { return 2 * std::numbers::pi * i / m + start; }

// The ellipse of half axes ax, ay in m steps (m + 1 points); the last point
// closes the ring on the seam exactly.
void EllipseRing(double ax, double ay, double seam, int m, fw::Point3* p);

// The rounded rectangle of half extents hx, hy with n divisions per corner
// arc: 4n + 9 points, counter-clockwise seen from above, a side middle, the
// corner arc after it, the next side middle and so on, closing on the first
// point.  rho[c] is the radius of the c-th corner the ring passes.
enum class RingStart {
    kMinusX,  // the middle of the -x side first, the corner (-x,-y) next
    kMinusY,  // the middle of the -y side first, the corner (+x,-y) next
};
// How an arc point is computed.  Both give the same arc; each family keeps
// the one its results were made with, so that they stay bit for bit.
enum class ArcForm {
    kCentred,   // from the arc's centre: h - r + r trig, trig the cosine or sine of the arc angle
    kFromSide,  // back from the side: h - r (1 - trig), the cosine as the sine of the complement
};
void RoundedRectangleRing(double hx, double hy, const double rho[4], int n, RingStart start, ArcForm form,
                          fw::Point3* p);

// The oblong of semicircle radius rs whose centres lie at x = +-e, with b
// divisions per semicircle: 2b + 5 points from the middle of the -y side
// round the +x semicircle, the middle of the +y side, the -x semicircle,
// back to the first point.  emit(x, y, angle) takes each point with its
// angle about its semicircle's centre (+-pi/2 for the side middles).
template <typename Emit>
void OblongRing(double e, double rs, int b, Emit&& emit) {
    auto step = [&](int j) { return b > 0 ? j * std::numbers::pi / b : 0.0; };
    emit(0.0, -rs, -std::numbers::pi / 2);
    for (int j = 0; j <= b; ++j) {
        const double h = step(j) - std::numbers::pi / 2;
        emit(e + rs * std::cos(h), rs * std::sin(h), h);
    }
    emit(0.0, rs, std::numbers::pi / 2);
    for (int j = 0; j <= b; ++j) {
        const double h = step(j) + std::numbers::pi / 2;
        emit(-e + rs * std::cos(h), rs * std::sin(h), h);
    }
    emit(0.0, -rs, -std::numbers::pi / 2);
}

}  // namespace fig
