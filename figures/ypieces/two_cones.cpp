#include "two_cones.h"

#include <array>
#include <cmath>

#include "branch_pieces.h"

namespace fig::ypieces {
namespace {

using V = TwoConeValues;

// Radii of the common end and of the two branch ends on a side, and the
// tilt of each branch end: the cosine and sine of its axis angle from the z
// axis (no tilt for ends parallel to the common end).
struct Radii {
    double r0, r1, r2;
    double c1 = 1, s1 = 0, c2 = 1, s2 = 0;
};
Radii RadiiOf(const V& v, int side) {
    Radii r{SideDiameter(v.D0, v.t, side) / 2, SideDiameter(v.D1, v.t, side) / 2, SideDiameter(v.D2, v.t, side) / 2};
    if (v.ends == BranchEnds::kSquareToAxis) {
        const double a1 = std::atan2(v.a1, v.H1), a2 = std::atan2(v.a2, v.H2);
        r.c1 = std::cos(a1), r.s1 = std::sin(a1), r.c2 = std::cos(a2), r.s2 = std::sin(a2);
    }
    return r;
}

// The untrimmed generator of a cone at angle phi.
Generator ConeAt(const V& v, const Radii& r, int piece, double phi) {
    const double c = std::cos(phi), s = std::sin(phi);
    const fw::Point3 common{r.r0 * c, r.r0 * s, 0.0};
    if (piece == kCone1) return {common, {r.r1 * c * r.c1 - v.a1, r.r1 * s, v.H1 + r.r1 * c * r.s1}};
    return {common, {v.a2 + r.r2 * c * r.c2, r.r2 * s, v.H2 - r.r2 * c * r.s2}};
}

// Seams: in the symmetric figures on the generator facing the other branch,
// in the others on the outer side.
double StartAngle(const V& v, int piece) {
    const bool facing = piece == kCone1 ? v.symmetric : !v.symmetric;
    return facing ? 0.0 : -kPi;
}

// ---- conditions ------------------------------------------------------------------------

double AxisAngle(const V& v) { return std::atan2(v.s / 2, v.H); }

constexpr auto kSymmetricSimple = std::to_array<Check<V>>({
    {"s>0", Positive<V, &V::s>},
    {"H>0", Positive<V, &V::H>},
    {"D1>0", Positive<V, &V::D1>},
    {"D0>0", Positive<V, &V::D0>},
    {"t>0", Positive<V, &V::t>},
    {"D1>2t", WiderThanWalls<V, &V::D1, &V::t>},
    {"D0>2t", WiderThanWalls<V, &V::D0, &V::t>},
});

constexpr auto k061000Checks = Join(kSymmetricSimple, std::to_array<Check<V>>({
    {"H>end", [](const V& v) { return v.H > std::sin(AxisAngle(v)) * v.D1 / 2; }},
    {"s>end", [](const V& v) { return v.s > std::cos(AxisAngle(v)) * v.D1; }},
}));

constexpr auto k062000Checks = Join(kSymmetricSimple, std::to_array<Check<V>>({
    {"D1<s", [](const V& v) { return v.D1 < v.s; }},
}));

// The eleven simple conditions of the asymmetric figures; the geometric ones
// after them (gated) are tested only when all of these hold.
constexpr auto kAsymmetricSimple = std::to_array<Check<V>>({
    {"a1>0", Positive<V, &V::a1>},
    {"a2>0", Positive<V, &V::a2>},
    {"H1>0", Positive<V, &V::H1>},
    {"H2>0", Positive<V, &V::H2>},
    {"D1>0", Positive<V, &V::D1>},
    {"D2>0", Positive<V, &V::D2>},
    {"D0>0", Positive<V, &V::D0>},
    {"t>0", Positive<V, &V::t>},
    {"D1>2t", WiderThanWalls<V, &V::D1, &V::t>},
    {"D2>2t", WiderThanWalls<V, &V::D2, &V::t>},
    {"D0>2t", WiderThanWalls<V, &V::D0, &V::t>},
});

double Alpha1(const V& v) { return std::atan2(v.a1, v.H1); }
double Alpha2(const V& v) { return std::atan2(v.a2, v.H2); }

constexpr auto k061100Checks = Join(kAsymmetricSimple, std::to_array<Check<V>>({
    {.name = "H1>end1", .holds = [](const V& v) { return v.H1 > std::sin(Alpha1(v)) * v.D1 / 2; }, .gated = true},
    {.name = "H2>end2", .holds = [](const V& v) { return v.H2 > std::sin(Alpha2(v)) * v.D2 / 2; }, .gated = true},
    {.name = "a1>end1", .holds = [](const V& v) { return v.a1 > (v.D1 / 2) * std::cos(Alpha1(v)); }, .gated = true},
    {.name = "a2>end2", .holds = [](const V& v) { return v.a2 > (v.D2 / 2) * std::cos(Alpha2(v)); }, .gated = true},
}));

// The crotch height of the parallel ends for the entered diameters: D0 / (q - u - v).
double Slopes(const V& v) { return v.a2 / v.H2 + v.a1 / v.H1; }
double Widening(const V& v) { return (v.D1 - v.D0) / (2 * v.H1) + (v.D2 - v.D0) / (2 * v.H2); }
double CrotchHeight(const V& v) { return v.D0 / (Slopes(v) - Widening(v)); }

constexpr auto k062100Checks = Join(kAsymmetricSimple, std::to_array<Check<V>>({
    {.name = "crotch", .holds = [](const V& v) { return Slopes(v) > Widening(v); }, .gated = true},
    {.name = "H1>crotch", .holds = [](const V& v) { return v.H1 > CrotchHeight(v); }, .gated = true},
    {.name = "H2>crotch", .holds = [](const V& v) { return v.H2 > CrotchHeight(v); }, .gated = true},
}));

}  // namespace

TwoConeValues ReadValues(const TwoConeRow& row, const fw::CalcInput* in) {
    const TwoConePositions& at = row.at;
    V v;
    v.ends = row.ends;
    v.symmetric = row.symmetric;
    v.t = Param(in, at.t), v.D0 = Param(in, at.D0), v.D1 = Param(in, at.D1);
    if (row.symmetric) {
        v.s = Param(in, at.s), v.H = Param(in, at.H);
        v.a1 = v.a2 = v.s / 2;
        v.H1 = v.H2 = v.H;
        v.D2 = v.D1;
    } else {
        v.D2 = Param(in, at.D2);
        v.H1 = Param(in, at.H1), v.H2 = Param(in, at.H2);
        v.a1 = Param(in, at.a1), v.a2 = Param(in, at.a2);
    }
    v.reversedFace = ReversedFace(in);
    return v;
}

fw::Point3 TwoConeCrotchPoint(const TwoConeValues& v, int side) {
    const Radii r = RadiiOf(v, side);
    return CrossingInPlaneY0(ConeAt(v, r, kCone1, 0.0), ConeAt(v, r, kCone2, kPi));
}

void BuildBranchPieceCurves(const TwoConeValues& v, int piece, int side, fw::Point3* p,
                            fw::Point3* q, int n) {
    if (!p || !q || n < 1 || piece < 0 || piece >= kTwoConePieces) return;
    const Radii r = RadiiOf(v, side);
    const double phi0 = StartAngle(v, piece);
    const int towards = piece == kCone1 ? -1 : 1;
    const fw::Point3 k = v.symmetric ? kSymmetryPlanePoint : TwoConeCrotchPoint(v, side);
    // Without a crotch point (parallel innermost generators) nothing is trimmed.
    const bool averaged = !v.symmetric && std::isfinite(k.x) && std::isfinite(k.z);
    for (int i = 0; i < n; ++i) {
        const double phi = PieceAngle(i, n, phi0);
        Generator g = ConeAt(v, r, piece, phi);
        if (v.symmetric) {
            TrimExact(g, towards, true);
        } else if (averaged && AveragedRange(i, n)) {
            g.p = TrimAveraged(g, ConeAt(v, r, 1 - piece, kPi - phi), k);
        }
        p[i] = g.p;
        q[i] = g.q;
    }
    FinishCurves(v.reversedFace, side, p, q, n);
}

Checks<TwoConeValues> Conditions(const TwoConeRow& row) {
    if (row.ends == BranchEnds::kSquareToAxis) return row.symmetric ? Checks<V>(k061000Checks) : Checks<V>(k061100Checks);
    return row.symmetric ? Checks<V>(k062000Checks) : Checks<V>(k062100Checks);
}

}  // namespace fig::ypieces
