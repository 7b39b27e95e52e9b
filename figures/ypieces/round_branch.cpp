#include "round_branch.h"

#include <array>
#include <cmath>

#include "branch_pieces.h"

namespace fig::ypieces {
namespace {

using V = RoundBranchValues;

double LegAngle(const V& v) { return std::atan2(v.s / 2, v.h); }

// A leg's frame on one side: stem radius, top radius, the cosine and sine
// of the leg's angle A from the z axis, the length f of its axis and the
// slope of the stem's mitres, tan(A/2).
struct Leg {
    double rho, top, ca, sa, f, mitre;
};
Leg LegOf(const V& v, int side) {
    const double a = LegAngle(v);
    return {SideDiameter(v.D, v.t, side) / 2, SideDiameter(v.D1, v.t, side) / 2, std::cos(a), std::sin(a),
            std::hypot(v.s / 2, v.h), std::tan(a / 2)};
}

// A leg at angle w of its own circles; `sign` -1 for the first leg (towards
// -x), +1 for the second.  Its top circle is square to its axis; its bottom
// is the stem's circle through the origin square to the axis, moved along
// each generator onto x = 0 on the half towards the other leg, and the
// stem's mitre point of the same angle on the outer half.
Generator LegAt(const Leg& l, int sign, double w) {
    const double cw = std::cos(w), sw = std::sin(w);
    Generator g;
    g.q = {sign * l.f * l.sa + l.top * cw * l.ca, l.top * sw, l.f * l.ca - sign * l.top * cw * l.sa};
    const fw::Point3 bottom{l.rho * cw * l.ca, l.rho * sw, -sign * l.rho * cw * l.sa};
    if (sign < 0 ? bottom.x > 0 : bottom.x < 0) {
        Generator inner{bottom, g.q};
        TrimExact(inner, sign, false);
        g.p = inner.p;
    } else {
        g.p = {l.rho * cw, l.rho * sw, -sign * l.mitre * l.rho * cw};
    }
    return g;
}

constexpr auto kChecks = std::to_array<Check<V>>({
    {"s>0", Positive<V, &V::s>},
    {"H>0", Positive<V, &V::H>},
    {"h>0", Positive<V, &V::h>},
    {"D1>0", Positive<V, &V::D1>},
    {"D>0", Positive<V, &V::D>},
    {"t>0", Positive<V, &V::t>},
    {"D1>2t", WiderThanWalls<V, &V::D1, &V::t>},
    {"D>2t", WiderThanWalls<V, &V::D, &V::t>},
    {"h>top", [](const V& v) { return v.h > std::sin(LegAngle(v)) * (v.D1 / 2); }},
    {"s>tops", [](const V& v) { return v.s > std::cos(LegAngle(v)) * v.D1; }},
    {"H>mitre", [](const V& v) { return v.H > std::tan(LegAngle(v) / 2) * (v.D / 2) + v.h; }},
});

}  // namespace

RoundBranchValues ReadValues(const RoundBranchRow& row, const fw::CalcInput* in) {
    const RoundBranchPositions& at = row.at;
    V v;
    v.s = Param(in, at.s), v.H = Param(in, at.H), v.h = Param(in, at.h);
    v.D1 = Param(in, at.D1), v.t = Param(in, at.t), v.D = Param(in, at.D);
    v.reversedFace = ReversedFace(in);
    return v;
}

void BuildBranchPieceCurves(const RoundBranchValues& v, int piece, int side, fw::Point3* p,
                            fw::Point3* q, int n) {
    if (!p || !q || n < 1 || piece < 0 || piece >= kRoundBranchPieces) return;
    const Leg l = LegOf(v, side);
    for (int i = 0; i < n; ++i) {
        Generator g;
        switch (piece) {
            case kLeg1: g = LegAt(l, -1, PieceAngle(i, n, 0.0)); break;
            case kLeg2: g = LegAt(l, 1, PieceAngle(i, n, -kPi)); break;
            default: {
                const double w = PieceAngle(i, n, -kPi / 2);
                const double x = l.rho * std::cos(w), y = l.rho * std::sin(w);
                g = {{x, y, v.h - v.H}, {x, y, -l.mitre * std::fabs(x)}};
            }
        }
        p[i] = g.p;
        q[i] = g.q;
    }
    FinishCurves(v.reversedFace, side, p, q, n);
}

Checks<RoundBranchValues> Conditions(const RoundBranchRow&) { return kChecks; }

}  // namespace fig::ypieces
