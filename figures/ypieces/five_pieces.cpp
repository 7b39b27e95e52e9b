#include "five_pieces.h"

#include <array>
#include <cmath>

#include "branch_pieces.h"

namespace fig::ypieces {
namespace {

using V = FivePieceValues;

// Angle of the branch axes from the z axis.
double AxisAngle(const V& v) { return std::atan2(v.s / 2, v.h); }

// One branch on a side: its radius, the cosine and sine of its outlet
// angle, the tangent of half the turn at its knee and its outlet length;
// `sign` -1 for branch 1 (towards -x), +1 for branch 2.
struct Branch {
    double r, cb, sb, tg, length;
    int sign;
};
Branch BranchOf(const V& v, int branch, int side) {
    const double beta = (branch == 1 ? v.beta1 : v.beta2) * kDegree;
    const double diameter = branch == 1 ? v.D1 : v.D2;
    return {SideDiameter(diameter, v.t, side) / 2, std::cos(beta), std::sin(beta),
            std::tan(kPi / 4 - beta / 2 - AxisAngle(v) / 2), branch == 1 ? v.L1 : v.L2, branch == 1 ? -1 : 1};
}

// What every point of one side needs: the trunk radius, the slope of the
// trunk's mitres and both branches.
struct Frame {
    double r, mitre;
    Branch b1, b2;
};
Frame FrameOf(const V& v, int side) {
    return {SideDiameter(v.D, v.t, side) / 2, std::tan(AxisAngle(v) / 2), BranchOf(v, 1, side), BranchOf(v, 2, side)};
}

// The knee curve of a branch: its circle turned onto the knee's mitre plane.
fw::Point3 Knee(const V& v, const Branch& b, double c, double s) {
    const double u = b.r * c, w = u * b.tg;
    if (b.sign < 0) return {w * b.cb + u * b.sb - v.s / 2, b.r * s, v.h + u * b.cb - w * b.sb};
    return {w * b.cb + u * b.sb + v.s / 2, b.r * s, v.h + w * b.sb - u * b.cb};
}

// The outlet end of a branch, its length along the outlet axis from the knee.
fw::Point3 OutletEnd(const V& v, const Branch& b, double c, double s) {
    const double u = b.r * c;
    if (b.sign < 0) return {u * b.sb - b.length * b.cb - v.s / 2, b.r * s, v.h + u * b.cb + b.length * b.sb};
    return {b.length * b.cb + u * b.sb + v.s / 2, b.r * s, v.h + b.length * b.sb - u * b.cb};
}

// The untrimmed generator of a branch body at the angle of cosine c and
// sine s: from the trunk's mitre plane on its side to the knee.
Generator BodyAt(const V& v, const Frame& f, const Branch& b, double c, double s) {
    const double x = f.r * c;
    return {{x, f.r * s, -b.sign * x * f.mitre}, Knee(v, b, c, s)};
}
Generator BodyAt(const V& v, const Frame& f, const Branch& b, double phi) {
    return BodyAt(v, f, b, std::cos(phi), std::sin(phi));
}

double StartAngle(const V& v, int piece) {
    switch (piece) {
        case kTrunk: return -kPi / 2;
        case kBody2: return 0.0;
        // In the asymmetric figure outlet 2 starts half a turn later, so its
        // seam continues the crotch-side generator of branch body 2.
        case kOutlet2: return v.symmetric ? 0.0 : kPi;
        default: return kPi;
    }
}

// ---- conditions ------------------------------------------------------------------------

double Gamma(const V& v, double beta) { return kPi / 4 - beta * kPi / 360 - AxisAngle(v) / 2; }

constexpr auto k064000Checks = std::to_array<Check<V>>({
    {"s>0", Positive<V, &V::s>},
    {"H>0", Positive<V, &V::H>},
    {"h>0", Positive<V, &V::h>},
    {"L>0", Positive<V, &V::L1>},
    {"D1>0", Positive<V, &V::D1>},
    {"D>0", Positive<V, &V::D>},
    {"t>0", Positive<V, &V::t>},
    {"D1>2t", WiderThanWalls<V, &V::D1, &V::t>},
    {"D>2t", WiderThanWalls<V, &V::D, &V::t>},
    {"h>D1/2", [](const V& v) { return v.h > v.D1 / 2; }},
    {"s>knees", [](const V& v) { return v.s > std::tan(Gamma(v, 0)) * v.D1; }},
    {"H>mitre", [](const V& v) { return v.H > std::tan(AxisAngle(v) / 2) * v.D / 2 + v.h; }},
    {"L>knee", [](const V& v) { return v.L1 > std::tan(Gamma(v, 0)) * v.D1 / 2; }},
});

// Knee of branch k clear of the other branch: D sin b + D cos b tan g.
double KneeWidth(const V& v, double d, double beta) {
    const double b = beta * kDegree;
    return d * std::sin(b) + d * std::cos(b) * std::tan(Gamma(v, beta));
}
bool KneeTurnsUp(const V& v, double beta) {
    const double b = beta * kDegree;
    return std::sin(b) * std::tan(Gamma(v, beta)) < std::cos(b);
}

constexpr auto k064100Checks = std::to_array<Check<V>>({
    {"s>0", Positive<V, &V::s>},
    {"H>0", Positive<V, &V::H>},
    {"h>0", Positive<V, &V::h>},
    {"L1>0", Positive<V, &V::L1>},
    {"L2>0", Positive<V, &V::L2>},
    {"D1>0", Positive<V, &V::D1>},
    {"D2>0", Positive<V, &V::D2>},
    {"D>0", Positive<V, &V::D>},
    {"t>0", Positive<V, &V::t>},
    {"D1>2t", WiderThanWalls<V, &V::D1, &V::t>},
    {"D2>2t", WiderThanWalls<V, &V::D2, &V::t>},
    {"D>2t", WiderThanWalls<V, &V::D, &V::t>},
    {"beta1>=0", [](const V& v) { return v.beta1 >= 0; }},
    {"beta1<=90", [](const V& v) { return v.beta1 <= 90; }},
    {"beta2>=0", [](const V& v) { return v.beta2 >= 0; }},
    {"beta2<=90", [](const V& v) { return v.beta2 <= 90; }},
    {"L1>knee1", [](const V& v) { return v.L1 > std::tan(Gamma(v, v.beta1)) * v.D1 / 2; }},
    {"L2>knee2", [](const V& v) { return v.L2 > std::tan(Gamma(v, v.beta2)) * v.D2 / 2; }},
    {"s>knee1", [](const V& v) { return v.s > KneeWidth(v, v.D1, v.beta1); }},
    {"s>knee2", [](const V& v) { return v.s > KneeWidth(v, v.D2, v.beta2); }},
    {"knee1", [](const V& v) { return KneeTurnsUp(v, v.beta1); }},
    {"knee2", [](const V& v) { return KneeTurnsUp(v, v.beta2); }},
    {"h>trunk", [](const V& v) { return v.h > (v.D / 2) / std::sin(AxisAngle(v)); }},
    {"h<H-mitre", [](const V& v) { return v.h < v.H - (v.D / 2) * std::tan(AxisAngle(v) / 2); }},
});

}  // namespace

FivePieceValues ReadValues(const FivePieceRow& row, const fw::CalcInput* in) {
    const FivePiecePositions& at = row.at;
    V v;
    v.symmetric = row.symmetric;
    v.s = Param(in, at.s), v.H = Param(in, at.H), v.h = Param(in, at.h);
    v.D1 = Param(in, at.D1), v.L1 = Param(in, at.L1);
    v.t = Param(in, at.t), v.D = Param(in, at.D);
    if (row.symmetric) {
        v.D2 = v.D1, v.L2 = v.L1;
    } else {
        v.D2 = Param(in, at.D2), v.L2 = Param(in, at.L2);
        v.beta1 = Param(in, at.beta1), v.beta2 = Param(in, at.beta2);
    }
    v.reversedFace = ReversedFace(in);
    return v;
}

void BuildBranchPieceCurves(const FivePieceValues& v, int piece, int side, fw::Point3* p,
                            fw::Point3* q, int n) {
    if (!p || !q || n < 1 || piece < 0 || piece >= kFivePieces) return;
    const Frame f = FrameOf(v, side);
    const double phi0 = StartAngle(v, piece);
    const RingAngles::CosSin* ring = v.rings.Of(phi0, n);
    for (int i = 0; i < n; ++i) {
        const double c = ring[i].c, s = ring[i].s;
        Generator g;
        switch (piece) {
            case kTrunk: {
                const double x = f.r * c, y = f.r * s;
                g = {{x, y, v.h - v.H}, {x, y, -std::fabs(x) * f.mitre}};
                break;
            }
            case kOutlet1: g = {Knee(v, f.b1, c, s), OutletEnd(v, f.b1, c, s)}; break;
            case kOutlet2: g = {Knee(v, f.b2, c, s), OutletEnd(v, f.b2, c, s)}; break;
            default: {
                const Branch& own = piece == kBody1 ? f.b1 : f.b2;
                g = BodyAt(v, f, own, c, s);
                if (v.symmetric)
                    TrimExact(g, own.sign, false);
                else if (AveragedRange(i, n))
                    g.p = TrimAveraged(g, BodyAt(v, f, piece == kBody1 ? f.b2 : f.b1, kPi - PieceAngle(i, n, phi0)),
                                       kSymmetryPlanePoint);
            }
        }
        p[i] = g.p;
        q[i] = g.q;
    }
    FinishCurves(v.reversedFace, side, p, q, n);
}

Checks<FivePieceValues> Conditions(const FivePieceRow& row) {
    return row.symmetric ? Checks<V>(k064000Checks) : Checks<V>(k064100Checks);
}

}  // namespace fig::ypieces
