#include "rectoblong.h"

#include <algorithm>
#include <cmath>

#include "orient.h"
#include "plugin_input.h"

namespace fig {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegree = kPi / 180.0;

double Param(const fw::CalcInput* in, int8_t at) { return at < 0 ? 0.0 : fw::ParamValue(in, at); }

bool Tilted(const RectOblongFigure& f) {
    return f.placement != Placement::kConcentric && f.placement != Placement::kOffset;
}
// 018212 reads a radius per corner; the others one position for all four.
bool FourRadii(const RectOblongFigure& f) { return f.at.r[0] != f.at.r[3]; }

// A ring of 4n + 9 points: the middle of the -y side, the corner (+x,-y),
// the middle of the +x side, the corner (+x,+y) and so on counter-clockwise
// seen from above, closing on the first point.  Half extents hx, hy; the
// corners in ring order have the radii rho[0..3].  The oblong end is such a
// ring whose four radii are its half width.
void RoundedRing(double hx, double hy, const double rho[4], int n, fw::Point3* p) {
    // Quadrant of each corner; the arcs start on the -y, +x, +y and -x sides.
    static constexpr int kSx[4] = {1, 1, -1, -1}, kSy[4] = {-1, 1, 1, -1};
    const fw::Point3 middles[4] = {{0, -hy, 0}, {hx, 0, 0}, {0, hy, 0}, {-hx, 0, 0}};
    int k = 0;
    for (int c = 0; c < 4; ++c) {
        p[k++] = middles[c];
        const double r = rho[c];
        for (int j = 0; j <= n; ++j) {
            // Sine and cosine of the arc angle, the cosine as the sine of the
            // complement; each coordinate is measured back from its side, so
            // that the arc's ends lie exactly on the sides.
            const double s = n > 0 ? std::sin(j * (kPi / 2) / n) : 0.0;
            const double co = n > 0 ? std::sin((n - j) * (kPi / 2) / n) : 1.0;
            const double ax = c % 2 == 0 ? s : co, ay = c % 2 == 0 ? co : s;
            p[k++] = {kSx[c] * (hx - r * (1 - ax)), kSy[c] * (hy - r * (1 - ay)), 0.0};
        }
    }
    p[k] = p[0];
}

// The effective sizes of both ends on one surface.
struct EndSizes {
    double a, b;      // rectangle sides
    double rho[4];    // rectangle corner radii in ring order (+x,-y), (+x,+y), (-x,+y), (-x,-y)
    double L, W;      // oblong length and width
};

EndSizes SizesFor(const RectOblongFigure& f, const fw::CalcInput* in, int side) {
    const double a = Param(in, f.at.a), b = Param(in, f.at.b);
    const double L = Param(in, f.at.L), W = Param(in, f.at.W), t = Param(in, f.at.t);
    EndSizes s{};
    auto allCorners = [&](double r) { std::fill(std::begin(s.rho), std::end(s.rho), r); };
    if (f.corners == RectCorners::kFolded) {
        if (side < 0) {
            s.a = a - 2 * t, s.b = b - 2 * t, s.L = L - 2 * t, s.W = W - 2 * t;
            allCorners(0.0);
        } else if (side > 0) {
            s.a = a, s.b = b, s.L = L, s.W = W;
            allCorners(t);
        } else {
            switch (fw::ParamChoice(in, f.at.fibreRect)) {
                case 0: s.a = a - 2 * t, s.b = b - 2 * t, allCorners(0.0); break;
                case 1: s.a = a - t, s.b = b - t, allCorners(t / 2); break;
                case 2: s.a = a, s.b = b, allCorners(t); break;
                default: s.a = a, s.b = b, allCorners(0.0); break;
            }
            switch (fw::ParamChoice(in, f.at.fibreOblong)) {
                case 0: s.L = L - 2 * t, s.W = W - 2 * t; break;
                case 1: s.L = L - t, s.W = W - t; break;
                default: s.L = L, s.W = W; break;
            }
        }
        return s;
    }
    // Inner radii r1..r4 belong to the corners (+x,+y), (-x,+y), (-x,-y),
    // (+x,-y); the ring starts with (+x,-y).
    const double extra = side < 0 ? 0.0 : side == 0 ? t / 2 : t;
    const double inset = side < 0 ? 2 * t : side == 0 ? t : 0.0;
    for (int c = 0; c < 4; ++c) s.rho[c] = Param(in, f.at.r[(c + 3) % 4]) + extra;
    s.a = a - inset, s.b = b - inset, s.L = L - inset, s.W = W - inset;
    return s;
}

}  // namespace

int RectOblongParameterCount(const RectOblongFigure& f) {
    int n = 0;
    const RectOblongPositions& at = f.at;
    for (int8_t k : {at.a, at.b, at.L, at.W, at.H, at.dx, at.dy, at.t, at.r[0], at.r[1], at.r[2],
                     at.r[3], at.alpha, at.beta, at.fibreRect, at.fibreOblong})
        n = std::max(n, k + 1);
    return n;
}

void BuildRectOblongContours(const RectOblongFigure& f, const fw::CalcInput* in, int side,
                             fw::Point3* rect, fw::Point3* oblong, int n) {
    if (!rect || !oblong || n < 0) return;
    const int count = PointCount(OutlineForm::kRectangle, n);
    const EndSizes s = SizesFor(f, in, side);
    RoundedRing(s.a / 2, s.b / 2, s.rho, n, rect);
    const double rho = s.W / 2;
    const double round[4] = {rho, rho, rho, rho};
    RoundedRing(s.L / 2, rho, round, n, oblong);

    const double H = Param(in, f.at.H), dx = Param(in, f.at.dx), dy = Param(in, f.at.dy);
    const double al = Param(in, f.at.alpha) * kDegree, be = Param(in, f.at.beta) * kDegree;
    const double ca = std::cos(al), sa = std::sin(al), cb = std::cos(be), sb = std::sin(be);
    for (int k = 0; k < count; ++k) {
        const double u = oblong[k].x, v = oblong[k].y;
        fw::Point3& q = oblong[k];
        switch (f.placement) {
            case Placement::kConcentric:
            case Placement::kOffset:
                q = {dx + u, dy + v, H};
                break;
            case Placement::kTilted:
            case Placement::kOffsetTilted:
                q = {dx + u * ca, dy + v, H - u * sa};
                break;
            case Placement::kTurned:
                q = {dx + u * ca * cb - v * sb, dy + u * ca * sb + v * cb, H - u * sa};
                break;
            case Placement::kTwoTilts:
                q = {dx + u * ca + v * sa * sb, dy + v * cb, H - u * sa + v * ca * sb};
                break;
        }
    }
    if (side == kDevelopmentSurface && fw::OptionChoice(in, kOptionOuterSurface) == 1) {
        fw::ReversePoints(rect, count);
        fw::ReversePoints(oblong, count);
    }
}

int RectOblongConditionCount(const RectOblongFigure& f) {
    int n = f.corners == RectCorners::kRadius ? 12 : 11;
    if (Tilted(f)) n += 3;
    if (f.placement == Placement::kTurned || f.placement == Placement::kTwoTilts) n += 2;
    return n;
}

int CheckRectOblongConditions(const RectOblongFigure& f, fw::CalcInput* in) {
    fw::ClearConditions(in);
    const double a = Param(in, f.at.a), b = Param(in, f.at.b), L = Param(in, f.at.L);
    const double W = Param(in, f.at.W), H = Param(in, f.at.H), t = Param(in, f.at.t);
    const double al = Param(in, f.at.alpha), be = Param(in, f.at.beta);
    bool all = true;
    int k = 0;
    // Every condition is evaluated, whatever the earlier ones gave.
    auto test = [&](bool holds) { all = fw::SetCondition(in, k++, holds) && all; };

    test(H > 0);
    // The bound of the rectangle's sides: its largest inner corner radius.
    double R = 0;
    if (f.corners == RectCorners::kRadius) {
        if (FourRadii(f)) {
            bool none = true;
            for (int8_t at : f.at.r) {
                none = none && Param(in, at) >= 0;
                R = std::max(R, Param(in, at));
            }
            test(none);
        } else {
            R = Param(in, f.at.r[0]);
            test(R >= 0);
        }
    }
    test(t > 0);
    test(a > 0);
    test(b > 0);
    test(L > 0);
    test(W > 0);
    test(a > 2 * (R + t));
    test(b > 2 * (R + t));
    test(L > 2 * t);
    test(W > 2 * t);
    test(L > W);
    if (!Tilted(f)) return all ? 1 : 0;
    test(al < 90);
    test(al > -90);
    if (f.placement == Placement::kTwoTilts) {
        test(be < 90);
        test(be > -90);
        // The outer oblong end lies above the rectangle plane all round.
        test(EndsApart(in, OutlineForm::kRectangle, [&](int side, fw::Point3* p, fw::Point3* q, int n) {
            BuildRectOblongContours(f, in, side, p, q, n);
        }));
        return all ? 1 : 0;
    }
    // The lower tip of the tilted oblong stays above the rectangle plane.
    test(H > std::fabs(std::sin(al * kDegree)) * L / 2);
    if (f.placement == Placement::kTurned) {
        test(be <= 45);
        test(be >= -45);
    }
    return all ? 1 : 0;
}

}  // namespace fig
