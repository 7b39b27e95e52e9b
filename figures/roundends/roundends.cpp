#include "roundends.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "figure_input.h"
#include "pieces.h"
#include "plugin_input.h"

namespace fig::roundends {
namespace {

using Values = RoundEndConditionValues;

Values Read(const RoundEndFigure& f, const fw::CalcInput* in) {
    const RoundEndPositions& at = f.at;
    return {&f,
            in,
            Param(in, at.height),
            Param(in, at.x1),
            Param(in, at.y1),
            Param(in, at.x2),
            Param(in, at.y2),
            Param(in, at.thickness),
            Param(in, at.offsetX),
            Param(in, at.offsetY),
            Param(in, at.incline1),
            Param(in, at.incline2),
            Param(in, at.turn),
            Param(in, at.cut1),
            Param(in, at.cut2),
            0.0,
            0.0,
            0.0,
            0.0};
}

// How many wall thicknesses a surface lies inside the outer one: 0 outer,
// 1/2 development, 1 inner.
double WallShare(int side) { return side > 0 ? 0.0 : side == 0 ? 0.5 : 1.0; }

// Half angle of the cone from its outer diameters.
double HalfAngle(const Values& v) { return std::atan2(v.x1 - v.x2, 2 * v.H); }

// Factor of the twice-the-wall conditions.
double WallFactor(const RoundEndFigure& f, const Values& v) {
    switch (f.wall) {
        case Wall::kCorrectedCone: return std::cos(CorrectedConeAngle(v.H, v.x1, v.x2, v.t));
        case Wall::kConeCosine: return 1.0 / std::cos(HalfAngle(v));
        case Wall::kCutCone: return std::cos(HalfAngle(v));
        case Wall::kPlain:
        case Wall::kGenerator: break;
    }
    return 1.0;
}

// The second end's point for the parameter angle p of the unmoved circle or
// ellipse of half axes a2, b2; `top` is the height of its centre.
fw::Point3 SecondEndPoint(const RoundEndFigure& f, const Values& v, double p, double a2, double b2,
                          double top) {
    const double i1 = v.i1 * kDegree, r = v.r * kDegree;
    if (f.placement == Placement::kTurned && f.shape != EndShape::kElliptic) {
        // The turned circle keeps its points paired with the first end's:
        // with no inclination point p lies at the angle p about its centre.
        p -= std::atan2(std::fabs(std::cos(i1)) * std::sin(r), std::cos(r));
    }
    const double u = a2 * std::cos(p), w = b2 * std::sin(p);
    if (f.cone == Cone::kEccentric) return {u + (v.x1 - v.x2) / 2, w, top};
    // The turn is r about the vertical, or i2 about the end's own x axis.
    const double turn = f.placement == Placement::kTwoTilts ? v.i2 * kDegree : r;
    return PlaceEnd(f.placement, MakeEndPose(v.ex, v.ey, top, i1, turn), u, w, PoseOrder::kShiftLast);
}

// Section of the cone of diameter D(z) = d1 - e z / H by the plane
// z = base + tan(f) x, at the parameter angle with cosine c and sine s.
fw::Point3 CutConePoint(double d1, double d, double e, double H, double base, double f, double c,
                        double s) {
    const double k = std::tan(f * kDegree);
    // A zero height or a plane parallel to a generator (both excluded by the
    // conditions) would divide by zero: such a point stays on the axis.
    const double den = 2 * H + e * k * c;
    const double x = std::fabs(den) > 1e-12 ? d * H * c / den : 0.0;
    const double z = base + k * x;
    const double taper = std::fabs(H) > 1e-12 ? e * z / H : 0.0;
    return {x, (d1 - taper) * s / 2, z};
}

void RoundEnds(const RoundEndFigure& f, const fw::CalcInput* in, const Values& v, int side,
               fw::Point3* first, fw::Point3* second, int m) {
    const double seam = f.seamAngle ? fw::OptionValue(in, kOptionSeamAngle) * kDegree : 0.0;
    const double share = WallShare(side);
    // Reduction of the full outer sizes and heights of the two ends.
    double inset = 2 * share * v.t, z1 = 0.0, top = v.H;
    switch (f.wall) {
        case Wall::kPlain:
        case Wall::kGenerator:  // per generator below
            break;
        case Wall::kCorrectedCone: {
            const double b = CorrectedConeAngle(v.H, v.x1, v.x2, v.t);
            const double h = share * v.t * std::cos(b);
            inset = 2 * h;
            z1 = h * std::tan(b);
            top = v.H - z1;
            break;
        }
        case Wall::kConeCosine: inset = 2 * share * v.t / std::cos(HalfAngle(v)); break;
        case Wall::kCutCone: inset = 2 * share * v.t * std::cos(HalfAngle(v)); break;
    }
    for (int i = 0; i <= m; ++i) {
        const double a = RingAngle(i, m, seam);
        const double c = std::cos(a), s = std::sin(a);
        if (f.wall == Wall::kGenerator) {
            // w: the cosine of generator i's angle to the axis, from the
            // outer radii; a flat figure keeps the outer sizes throughout.
            inset = 0.0;
            if (std::fabs(v.H) > 1e-6) {
                const double shift = f.cone == Cone::kEccentric ? (v.x1 - v.x2) / 2 : v.ex;
                const double dx = shift + (v.x2 - v.x1) / 2 * c, dy = (v.x2 - v.x1) / 2 * s;
                inset = 2 * share * v.t * v.H / std::sqrt(dx * dx + dy * dy + v.H * v.H);
            }
        }
        const double d1 = v.x1 - inset, d2 = v.x2 - inset;
        if (f.cone == Cone::kCut) {
            first[i] = CutConePoint(d1, d1, d1 - d2, v.H, 0.0, v.f1, c, s);
            second[i] = CutConePoint(d1, d2, d1 - d2, v.H, v.H, v.f2, c, s);
            continue;
        }
        first[i] = {(v.x1 - inset) / 2 * c, (v.y1 - inset) / 2 * s, z1};
        second[i] = SecondEndPoint(f, v, a, (v.x2 - inset) / 2, (v.y2 - inset) / 2, top);
    }
    // The last point closes the outline on the seam exactly.
    if (m > 0) {
        first[m] = first[0];
        second[m] = second[0];
    }
}

void OblongEnds(const RoundEndFigure& f, const Values& v, int side, fw::Point3* first,
                fw::Point3* second, int b) {
    const double inset = 2 * WallShare(side) * v.t;
    const double rs = (v.y1 - inset) / 2, rc = (v.x2 - inset) / 2;
    // The semicircle centres stay at +-e on every surface.
    const double e = (v.x1 - v.y1) / 2;
    int k = 0;
    // Each oblong point with the angle of the circle point it is joined to.
    OblongRing(e, rs, b, [&](double x, double y, double p) {
        first[k] = {x, y, 0.0};
        second[k++] = SecondEndPoint(f, v, p, rc, rc, v.H);
    });
}

}  // namespace

double CorrectedConeAngle(double height, double d1, double d2, double t) {
    const double y = (d1 - d2) / 2;
    const double a = std::atan2(y, height);
    auto residual = [&](double x) {
        const double s = std::sin(x);
        return height * s - t * s * s - y * std::cos(x);
    };
    double best = a;
    double q = std::pow(t * std::sin(a) * std::sin(a), 2);
    for (int j = 1; j <= 100; ++j) {
        const double d = j * (std::numbers::pi / 2) / 100 / 100;
        const double up = std::pow(residual(a + d), 2);
        if (q > up) {
            q = up;
            best = a + d;
        }
        const double down = std::pow(residual(a - d), 2);
        if (q > down) {
            q = down;
            best = a - d;
        }
    }
    return best;
}


void BuildRoundEndContours(const RoundEndFigure& f, const fw::CalcInput* in, int side,
                           fw::Point3* first, fw::Point3* second, int b) {
    const OutlineForm form = FormOf(f);
    const int count = PointCount(form, b);
    if (!first || !second || b < 0 || count < 1) return;
    const Values v = Read(f, in);
    if (form == OutlineForm::kOblong)
        OblongEnds(f, v, side, first, second, b);
    else
        RoundEnds(f, in, v, side, first, second, b);
    ApplyDevelopmentFace(in, side, first, second, count);
}

namespace checks {

bool ContourTest(const V& v) {
    return EndsApart(v.input, FormOf(*v.figure), [&](int side, fw::Point3* p, fw::Point3* q, int b) {
        BuildRoundEndContours(*v.figure, v.input, side, p, q, b);
    });
}
// Each cut plane must be steeper than no generator of the cone, or its
// section would be open (a widening cone too, hence |a|).
bool CutsSteeperThanCone(const V& v) {
    return std::max(std::fabs(v.f1), std::fabs(v.f2)) * kDegree < std::numbers::pi / 2 - std::fabs(v.halfAngle);
}
bool CutsApartAt0(const V& v) {
    const double e = v.x1 - v.x2;
    return v.H >= v.tan1 * v.x1 * v.H / (2 * v.H + e * v.tan1) - v.tan2 * v.x2 * v.H / (2 * v.H + e * v.tan2);
}
bool CutsApartAt180(const V& v) {
    const double e = v.x1 - v.x2;
    return v.H >= v.tan2 * v.x2 * v.H / (2 * v.H - e * v.tan2) - v.tan1 * v.x1 * v.H / (2 * v.H - e * v.tan1);
}

}  // namespace checks

int CheckRoundEndConditions(const RoundEndFigure& f, fw::CalcInput* in) {
    Values v = Read(f, in);
    v.wall = 2 * v.t * WallFactor(f, v);
    v.halfAngle = HalfAngle(v);
    v.tan1 = std::tan(v.f1 * kDegree), v.tan2 = std::tan(v.f2 * kDegree);
    return RunChecks(in, v, f.conditions);
}

}  // namespace fig::roundends
