#include "chamfered.h"

#include <cmath>
#include <numbers>

#include "plugin_input.h"

namespace fig::chamfered {
namespace {

constexpr double kQuarterPi = std::numbers::pi / 4;

// Angle of point j of a small arc of b points.  One point per arc has no
// step to divide into (it would be 0/0): the arc is its first point.  The
// last point sits at exactly pi/4, so that both ends of a cut pair with one
// circle point and the tangent points lie on the sides.
double ArcAngle(int j, int b) {
    if (b < 2) return 0.0;
    return j == b - 1 ? kQuarterPi : j * (kQuarterPi / (b - 1));
}

// Cosine and sine of an angle of 0 to pi/2, the cosine as the sine of the
// complement: exact at 0 and pi/2, and equal at pi/4, so that the points of
// two arcs that meet there coincide.
struct Trig {
    double cs, sn;
};
Trig TrigOf(double angle) { return {std::sin(std::numbers::pi / 2 - angle), std::sin(angle)}; }

// Rotates the direction (x, y) by q quarter turns counter-clockwise, exactly.
void QuarterTurns(double& x, double& y, int q) {
    for (int k = 0; k < q; ++k) {
        const double t = x;
        x = -y, y = t;
    }
}

}  // namespace

void SampleChamferedRing(const ChamferedRing& r, int b, fw::Point3* p) {
    if (!p || b < 1) return;
    const double hx = r.sideX / 2, hy = r.sideY / 2, c = r.chamfer, R = r.radius;
    auto put = [&](int i, double x, double y) { p[i] = {r.cx + x, r.cy + y, r.z}; };
    const int q = 2 * b + 1;  // indexes from one side middle to the next
    put(0, -hx, 0.0);
    put(q, 0.0, -hy);
    put(2 * q, hx, 0.0);
    put(3 * q, 0.0, hy);
    for (int j = 0; j < b; ++j) {
        // Of alpha and of beta = pi/4 + alpha.
        const double a = ArcAngle(j, b);
        const auto [ca, sa] = TrigOf(a);
        const auto [cb, sb] = TrigOf(kQuarterPi + a);
        put(1 + j, -hx + R - R * ca, -hy + c - R * sa);
        put(b + 1 + j, -hx + c - R * cb, -hy + R - R * sb);
        put(q + 1 + j, hx - c + R * sa, -hy + R - R * ca);
        put(q + b + 1 + j, hx - R + R * sb, -hy + c - R * cb);
        put(2 * q + 1 + j, hx - R + R * ca, hy - c + R * sa);
        put(2 * q + b + 1 + j, hx - c + R * cb, hy - R + R * sb);
        put(3 * q + 1 + j, -hx + c - R * sa, hy - R + R * ca);
        put(3 * q + b + 1 + j, -hx + R - R * sb, hy - c + R * cb);
    }
    p[4 * q] = p[0];
}

ChamferedRing RingOnSurface(double X, double Y, double c, double r0, double t, int side, int fibre) {
    // Inward by `in` from the outer surface: sides 2 in shorter, the chamfer
    // in shorter, the arc radius (r0 + t on the outer surface) in smaller.
    auto inward = [&](double in) { return ChamferedRing{0, 0, 0, X - 2 * in, Y - 2 * in, c - in, r0 + t - in}; };
    switch (side) {
        case recttrans::kInnerSurface: return inward(t);
        case recttrans::kOuterSurface: return inward(0);
        case recttrans::kDevelopmentSurface: break;
        default: return {0, 0, 0, X, Y, c, r0};
    }
    switch (fibre) {
        case 0: return inward(t);
        case 1: return inward(t / 2);
        case 2: return inward(0);
        default: return {0, 0, 0, X, Y, c, r0};
    }
}

void SampleRoundEnd(double cx, double cy, double z, double radius, int b, fw::Point3* p) {
    if (!p || b < 1) return;
    // Direction 180 degrees plus the angle, turned by whole quarters.
    auto put = [&](int i, double angle, int quarter) {
        const Trig t = TrigOf(angle);
        double x = -t.cs, y = -t.sn;
        QuarterTurns(x, y, quarter);
        p[i] = {cx + radius * x, cy + radius * y, z};
    };
    const int q = 2 * b + 1;
    for (int k = 0; k < 4; ++k) {
        put(k * q, 0.0, k);
        for (int j = 0; j < b; ++j) {
            put(k * q + 1 + j, ArcAngle(j, b), k);
            put(k * q + b + 1 + j, kQuarterPi + ArcAngle(j, b), k);
        }
    }
    p[4 * q] = p[0];
}

double RoundDiameterOnSurface(double d, double t, int side, int fibre) {
    switch (side) {
        case recttrans::kInnerSurface: return d - 2 * t;
        case recttrans::kOuterSurface: return d;
        case recttrans::kDevelopmentSurface: break;
        default: return d;
    }
    return fibre == 0 ? d - 2 * t : fibre == 1 ? d - t : d;
}

ChamferedParams ReadParams(const ChamferedFigure& f, const fw::CalcInput* in) {
    const ChamferedPositions& at = f.at;
    ChamferedParams p{};
    p.X1 = Param(in, at.X1), p.Y1 = Param(in, at.Y1), p.C1 = Param(in, at.C1), p.R1 = Param(in, at.R1);
    p.D = Param(in, at.D);
    p.X2 = Param(in, at.X2), p.Y2 = Param(in, at.Y2), p.C2 = Param(in, at.C2), p.R2 = Param(in, at.R2);
    p.H = Param(in, at.H), p.xc = Param(in, at.xc), p.yc = Param(in, at.yc), p.t = Param(in, at.t);
    p.seam = Choice(in, at.seam);
    p.fibreFirst = Choice(in, at.fibreFirst), p.fibreSecond = Choice(in, at.fibreSecond);
    p.reverse = fw::OptionChoice(in, recttrans::kOptionOuterSurface) == 1;
    return p;
}

void BuildRing(const ChamferedFigure& f, const ChamferedParams& p, int side, fw::Point3* first,
               fw::Point3* second, int b) {
    if (!first || !second || b < 1) return;
    SampleChamferedRing(RingOnSurface(p.X1, p.Y1, p.C1, p.R1, p.t, side, p.fibreFirst), b, first);
    if (f.second == SecondEnd::kRound) {
        SampleRoundEnd(p.xc, p.yc, p.H, RoundDiameterOnSurface(p.D, p.t, side, p.fibreSecond) / 2, b, second);
        return;
    }
    ChamferedRing top = RingOnSurface(p.X2, p.Y2, p.C2, p.R2, p.t, side, p.fibreSecond);
    top.cx = p.xc, top.cy = p.yc, top.z = p.H;
    SampleChamferedRing(top, b, second);
}

int BuildContours(const ChamferedFigure& f, const ChamferedParams& p, SeamLayout layout, int piece, int side,
                  fw::Point3* first, fw::Point3* second, int b) {
    if (b < 1) return 0;
    BuildRing(f, p, side, first, second, b);
    // Every layout of these figures starts at a side middle.
    const int middle = int(recttrans::SeamStartPosition(recttrans::SeamTable::kSideMiddleSeams, layout, p.seam));
    return recttrans::CutRingPiece(layout, recttrans::ChamferedQuarter(b),
                                   recttrans::ChamferedSideMiddle(middle, b), piece, first, second,
                                   side == recttrans::kDevelopmentSurface && p.reverse);
}

namespace {

using V = ChamferedValues;

// To a round end: the arc radius of 020110 adds its own condition, and the
// cut between its arcs must keep a length.
constexpr std::array<Check<V>, 6> kRoundSizes{{
    {"height", [](const V& v) { return v.p.H > 0; }},
    {"thickness", [](const V& v) { return v.p.t > 0; }},
    {"X", [](const V& v) { return v.p.X1 > 0; }},
    {"Y", [](const V& v) { return v.p.Y1 > 0; }},
    {"D", [](const V& v) { return v.p.D > 0; }},
    {"chamfer", [](const V& v) { return v.p.C1 > 0; }},
}};
constexpr std::array<Check<V>, 1> kRoundRadius{{{"radius", [](const V& v) { return v.p.R1 > 0; }}}};
constexpr std::array<Check<V>, 5> kRoundWalls{{
    {"Xwall", [](const V& v) { return v.p.X1 > 2 * v.p.t; }},
    {"Ywall", [](const V& v) { return v.p.Y1 > 2 * v.p.t; }},
    {"Dwall", [](const V& v) { return v.p.D > 2 * v.p.t; }},
    {"Xchamfer", [](const V& v) { return v.p.X1 > 2 * v.p.C1; }},
    {"Ychamfer", [](const V& v) { return v.p.Y1 > 2 * v.p.C1; }},
}};
constexpr std::array<Check<V>, 1> kRoundChamferRadius{{
    {"chamferradius", [](const V& v) { return v.p.C1 > v.p.R1 + v.p.t; }},
}};
constexpr std::array<Check<V>, 1> kRoundChamferWall{{{"chamferwall", [](const V& v) { return v.p.C1 > v.p.t; }}}};
constexpr auto kToRound = Join(Join(kRoundSizes, kRoundWalls), kRoundChamferWall);
constexpr auto kToRoundWithRadius = Join(Join(Join(kRoundSizes, kRoundRadius), kRoundWalls), kRoundChamferRadius);

// To a chamfered end: 021110's arc radii may be 0 (a plain cut on the inner
// surface).
constexpr std::array<Check<V>, 2> kFirstChamfer{{
    {"height", [](const V& v) { return v.p.H > 0; }},
    {"C1", [](const V& v) { return v.p.C1 > 0; }},
}};
constexpr std::array<Check<V>, 1> kFirstRadius{{{"R1", [](const V& v) { return v.p.R1 >= 0; }}}};
constexpr std::array<Check<V>, 1> kSecondChamfer{{{"C2", [](const V& v) { return v.p.C2 > 0; }}}};
constexpr std::array<Check<V>, 1> kSecondRadius{{{"R2", [](const V& v) { return v.p.R2 >= 0; }}}};
constexpr std::array<Check<V>, 13> kChamferedSizes{{
    {"thickness", [](const V& v) { return v.p.t > 0; }},
    {"X1", [](const V& v) { return v.p.X1 > 0; }},
    {"Y1", [](const V& v) { return v.p.Y1 > 0; }},
    {"X2", [](const V& v) { return v.p.X2 > 0; }},
    {"Y2", [](const V& v) { return v.p.Y2 > 0; }},
    {"X1wall", [](const V& v) { return v.p.X1 > 2 * v.p.t; }},
    {"Y1wall", [](const V& v) { return v.p.Y1 > 2 * v.p.t; }},
    {"X2wall", [](const V& v) { return v.p.X2 > 2 * v.p.t; }},
    {"Y2wall", [](const V& v) { return v.p.Y2 > 2 * v.p.t; }},
    {"X1chamfer", [](const V& v) { return v.p.X1 > 2 * v.p.C1; }},
    {"Y1chamfer", [](const V& v) { return v.p.Y1 > 2 * v.p.C1; }},
    {"X2chamfer", [](const V& v) { return v.p.X2 > 2 * v.p.C2; }},
    {"Y2chamfer", [](const V& v) { return v.p.Y2 > 2 * v.p.C2; }},
}};
constexpr std::array<Check<V>, 2> kChamferRadii{{
    {"C1radius", [](const V& v) { return v.p.C1 > v.p.R1 + v.p.t; }},
    {"C2radius", [](const V& v) { return v.p.C2 > v.p.R2 + v.p.t; }},
}};
constexpr std::array<Check<V>, 2> kChamferWalls{{
    {"C1wall", [](const V& v) { return v.p.C1 > v.p.t; }},
    {"C2wall", [](const V& v) { return v.p.C2 > v.p.t; }},
}};
constexpr auto kToChamfered = Join(Join(Join(kFirstChamfer, kSecondChamfer), kChamferedSizes), kChamferWalls);
constexpr auto kToChamferedWithRadii =
    Join(Join(Join(Join(Join(kFirstChamfer, kFirstRadius), kSecondChamfer), kSecondRadius), kChamferedSizes),
         kChamferRadii);

}  // namespace

Checks<ChamferedValues> Conditions(const ChamferedFigure& f) {
    const bool radii = f.at.R1 >= 0;
    if (f.second == SecondEnd::kRound) return radii ? Checks<V>(kToRoundWithRadius) : Checks<V>(kToRound);
    return radii ? Checks<V>(kToChamferedWithRadii) : Checks<V>(kToChamfered);
}

int CheckConditions(const ChamferedFigure& f, fw::CalcInput* input) {
    return RunChecks(input, ChamferedValues{&f, ReadParams(f, input)}, Conditions(f));
}

}  // namespace fig::chamfered
