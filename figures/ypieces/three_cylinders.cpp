#include "three_cylinders.h"

#include <cmath>

#include "branch_pieces.h"

namespace fig::ypieces {
namespace {

using V = ThreeCylinderValues;

// z of a cut made of two half planes through the y axis: z = x * minus on
// the -x side, z = x * plus on the +x side.
double Cut(double x, double minus, double plus) { return x < 0 ? x * minus : x > 0 ? x * plus : 0.0; }

// The T: branches along the x axis at height h, mitred at 45 degrees
// against the trunk below their axis and meeting on x = 0 above it.
Generator Tee(const V& v, int piece, double r, double phi) {
    const double c = r * std::cos(phi), s = r * std::sin(phi);
    const double z = v.h + s;
    switch (piece) {
        case kCylBranch1: return {{-v.L1, c, z}, {z < v.h ? s : 0.0, c, z}};
        case kCylBranch2: return {{z < v.h ? -s : 0.0, c, z}, {v.L2, c, z}};
        default: return {{c, s, 0.0}, {c, s, v.h - std::fabs(c)}};
    }
}

// A piece of the Y forms, built along the z axis of its own frame: one
// curve is the circle at height `level`, the other its cut (two half
// planes, slopes `minus` and `plus`); then the turn about the y axis (its
// cosine and sine, x towards z) brings it into place.
struct YShape {
    bool cutFirst;
    double level, minus, plus;
    double c = 1, s = 0;
};

YShape TurnedBy(YShape shape, double turn) {
    shape.c = std::cos(turn), shape.s = std::sin(turn);
    return shape;
}

// The symmetric Y: each branch turned by its angle a from the trunk axis;
// its cut is the mitre against the trunk on its outer side and the plane
// x = 0 on its inner side.
YShape SymmetricY(const V& v, int piece) {
    const double a = std::atan2(v.s / 2, v.H - v.l);
    const double e = std::hypot(v.s / 2, v.H - v.l);
    const double mitre = std::tan(a / 2);
    switch (piece) {
        case kCylBranch1: return TurnedBy({true, e, -mitre, 1 / std::tan(a)}, a);
        case kCylBranch2: return TurnedBy({true, e, -1 / std::tan(a), mitre}, -a);
        default: return {false, -v.l, mitre, -mitre};
    }
}

// The asymmetric Y: each branch built along -z of its own frame, mitred
// against the trunk on its outer side and cut on the plane that bisects the
// two branch axes on its inner side, then turned into place.
YShape AsymmetricY(const V& v, int piece) {
    const double p1 = v.phi1 * kDegree, p2 = v.phi2 * kDegree;
    const double bisect = 1 / std::tan((p1 + p2) / 2);
    switch (piece) {
        case kCylBranch1: return TurnedBy({false, -v.L1, bisect, -std::tan(p1 / 2)}, p1 + kPi);
        case kCylBranch2: return TurnedBy({false, -v.L2, std::tan(p2 / 2), -bisect}, kPi - p2);
        default: return {false, -v.l, std::tan(p1 / 2), -std::tan(p2 / 2)};
    }
}

Generator YAt(const YShape& y, double r, double phi) {
    const double x = r * std::cos(phi), w = r * std::sin(phi);
    const double cut = Cut(x, y.minus, y.plus);
    const double zp = y.cutFirst ? cut : y.level, zq = y.cutFirst ? y.level : cut;
    return {{x * y.c - zp * y.s, w, x * y.s + zp * y.c}, {x * y.c - zq * y.s, w, x * y.s + zq * y.c}};
}

// Start angle of each piece before its seam turn.
double StartAngle(CylinderForm form, int piece) {
    if (form == CylinderForm::kTee) return piece == kCylTrunk ? -kPi : -kPi / 2;
    return piece == kCylTrunk ? kPi / 2 : piece == kCylBranch1 ? -kPi : 0.0;
}

// ---- conditions ------------------------------------------------------------------------

constexpr Check<V> kTeeChecks[] = {
    {"h>0", Positive<V, &V::h>},
    {"L1>0", Positive<V, &V::L1>},
    {"L2>0", Positive<V, &V::L2>},
    {"D>0", Positive<V, &V::D>},
    {"t>0", Positive<V, &V::t>},
    {"D>2t", WiderThanWalls<V, &V::D, &V::t>},
    {"L1>D/2", [](const V& v) { return v.L1 > v.D / 2; }},
    {"L2>D/2", [](const V& v) { return v.L2 > v.D / 2; }},
    {"h>D/2", [](const V& v) { return v.h > v.D / 2; }},
};

constexpr Check<V> kSymmetricChecks[] = {
    {"H>0", Positive<V, &V::H>},
    {"l>0", Positive<V, &V::l>},
    {"s>0", Positive<V, &V::s>},
    {"D>0", Positive<V, &V::D>},
    {"t>0", Positive<V, &V::t>},
    {"D>2t", WiderThanWalls<V, &V::D, &V::t>},
    {"s>D", [](const V& v) { return v.s > v.D; }},
    {"H>l", [](const V& v) { return v.H > v.l; }},
};

// Half the angle sum and the half angles, radians.
double HalfSum(const V& v) { return (v.phi1 + v.phi2) * kPi / 360; }
double Half(double degrees) { return degrees * kPi / 360; }

// The bisecting plane is only sound for an angle sum strictly between 0 and
// 180 degrees and angles below 180.
bool AnglesSound(const V& v) {
    const double sum = v.phi1 + v.phi2;
    return !(sum < 1e-6 || sum > 179.999999 || v.phi1 > 179.999999 || v.phi2 > 179.999999);
}

// A branch of this length and angle reaches past both its cuts.
bool ClearOfCuts(const V& v, double length, double phi) {
    const double sigma = HalfSum(v);
    return length > (v.D / 2) * std::cos(sigma) / std::sin(sigma) && length > (v.D / 2) / std::tan(Half(phi));
}

constexpr Check<V> kAsymmetricChecks[] = {
    {"L1>0", Positive<V, &V::L1>},
    {"L2>0", Positive<V, &V::L2>},
    {"l>0", Positive<V, &V::l>},
    {"D>0", Positive<V, &V::D>},
    {"t>0", Positive<V, &V::t>},
    {"D>2t", WiderThanWalls<V, &V::D, &V::t>},
    {"phi1<180", [](const V& v) { return v.phi1 < 180; }},
    {"phi2<180", [](const V& v) { return v.phi2 < 180; }},
    {"phi1+phi2>0", [](const V& v) { return v.phi1 + v.phi2 > 0; }},
    {.name = "L1>cut1", .holds = [](const V& v) { return ClearOfCuts(v, v.L1, v.phi1); }, .stopUnless = &AnglesSound},
    {"L2>cut2", [](const V& v) { return ClearOfCuts(v, v.L2, v.phi2); }},
    {"l>mitre",
     [](const V& v) { return v.l > (v.D / 2) * std::tan(Half(v.phi1)) && v.l > (v.D / 2) * std::tan(Half(v.phi2)); }},
};

}  // namespace

ThreeCylinderValues ReadValues(const ThreeCylinderRow& row, const fw::CalcInput* in) {
    const ThreeCylinderPositions& at = row.at;
    V v;
    v.form = row.form;
    v.L1 = Param(in, at.L1), v.L2 = Param(in, at.L2), v.h = Param(in, at.h);
    v.s = Param(in, at.s), v.H = Param(in, at.H), v.l = Param(in, at.l);
    v.phi1 = Param(in, at.phi1), v.phi2 = Param(in, at.phi2);
    v.t = Param(in, at.t), v.D = Param(in, at.D);
    v.seam[kCylBranch1] = fw::OptionValue(in, kOptionSeamBranch1) * kDegree;
    v.seam[kCylBranch2] = fw::OptionValue(in, kOptionSeamBranch2) * kDegree;
    v.seam[kCylTrunk] = fw::OptionValue(in, kOptionSeamTrunk) * kDegree;
    v.reversedFace = ReversedFace(in);
    return v;
}

void BuildBranchPieceCurves(const ThreeCylinderValues& v, int piece, int side, fw::Point3* p,
                            fw::Point3* q, int n) {
    if (!p || !q || n < 1 || piece < 0 || piece >= kThreeCylinderPieces) return;
    const double r = SideDiameter(v.D, v.t, side) / 2;
    const double phi0 = StartAngle(v.form, piece) + v.seam[piece];
    const YShape shape = v.form == CylinderForm::kSymmetricY ? SymmetricY(v, piece) : AsymmetricY(v, piece);
    for (int i = 0; i < n; ++i) {
        const double phi = PieceAngle(i, n, phi0);
        const Generator g = v.form == CylinderForm::kTee ? Tee(v, piece, r, phi) : YAt(shape, r, phi);
        p[i] = g.p;
        q[i] = g.q;
    }
    FinishCurves(v.reversedFace, side, p, q, n);
}

Checks<ThreeCylinderValues> Conditions(const ThreeCylinderRow& row) {
    switch (row.form) {
        case CylinderForm::kTee: return kTeeChecks;
        case CylinderForm::kSymmetricY: return kSymmetricChecks;
        case CylinderForm::kAsymmetricY: return kAsymmetricChecks;
    }
    return {};
}

}  // namespace fig::ypieces
