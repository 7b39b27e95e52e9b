#include "special.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "develop.h"
#include "extents.h"
#include "orient.h"
#include "lists.h"
#include "plugin_input.h"
#include "space.h"

namespace fig {
namespace {

constexpr double kPi = 3.141592653589793;

using Points = std::vector<fw::Point3>;

// Appends one surface per pair of polylines, each filled by BuildStripMesh
// over m segments, in the order given.
void MeshStrips(fw::SpaceBody* body, std::initializer_list<std::pair<const Points*, const Points*>> strips,
                int m) {
    for (const auto& [a, b] : strips) {
        fw::SpaceSurface* surface = fw::AppendSpaceSurface(body);
        if (!surface) return;
        fw::BuildStripMesh(a->data(), m, 0, b->data(), m, 0, surface);
    }
}

// Appends a surface of the given triangles (corners a, b, c each).
void CloseEnds(fw::SpaceBody* body, std::initializer_list<fw::Triangle> triangles) {
    fw::SpaceSurface* surface = fw::AppendSpaceSurface(body);
    if (!surface) return;
    for (const fw::Triangle& t : triangles)
        if (fw::Triangle* added = fw::AppendTriangle(surface)) *added = t;
}

fw::PlaneSheet* Sheet(fw::PlaneResult* plane, int index) {
    return index >= 0 && index < plane->sheets.count ? &plane->sheets.items[index] : nullptr;
}

}  // namespace

// ==== dished head of flat gores ====================================================

int GoreArcDivisions(int optionValue) { return std::max(fw::ClampLoopCount(optionValue), 2); }

namespace {

struct GoreSize {
    double H, e, D, r;
};

GoreSize GoreSizeFor(const fw::CalcInput* in, int side) {
    const DishedHeadPositions& at = kDishedHead;
    const double H = fw::ParamValue(in, at.height), e = fw::ParamValue(in, at.depth);
    const double r = fw::ParamValue(in, at.knuckle), t = fw::ParamValue(in, at.thickness);
    const double D = fw::ParamValue(in, at.diameter);
    // The knuckle radius is that of the inner surface; the other sizes are
    // outer sizes.
    if (side == kOuterSurface) return {H, e, D, r + 2 * t};
    if (side == kInnerSurface) return {H - 2 * t, e - 2 * t, D - 2 * t, r};
    return {H - t, e - t, D - t, r + t};
}

int GoreCount(const fw::CalcInput* in) {
    const int n = fw::ParamInt(in, kDishedHead.gores);
    return n < 1 ? 0 : fw::ClampLoopCount(n);
}

}  // namespace

void BuildGoreContours(const fw::CalcInput* in, int side, fw::Point3* first, fw::Point3* second,
                       int nc, int nk) {
    if (!first || !second || nc < 1 || nk < 1) return;
    const GoreSize s = GoreSizeFor(in, side);
    const double h = s.D / 2, rs = s.r, es = s.e;
    const int n = GoreCount(in);
    const double w = n > 0 ? std::tan(kPi / n) : 0.0;
    // The crown sphere: centred on the axis at height l - es, through the
    // apex, touching the knuckle circle (centre at h - rs from the axis).
    const double l = ((h - rs) * (h - rs) + es * es - rs * rs) / (2 * (es - rs));
    const double alpha = std::atan2(h - rs, l - es);
    int i = 0;
    auto put = [&](double x, double z) {
        first[i] = {x, x * w, z};
        second[i] = {x, -x * w, z};
        ++i;
    };
    for (int j = 0; j <= nc; ++j) {
        const double theta = j * alpha / nc;
        put(l * std::sin(theta), l - l * std::cos(theta) - es);
    }
    for (int j = 1; j <= nk; ++j) {
        const double theta = alpha + j * (kPi / 2 - alpha) / nk;
        put(rs * std::sin(theta) + h - rs, -rs * std::cos(theta));
    }
    put(h, s.H - es);
    // The development starts at the rim, from either face.
    if (side == kDevelopmentSurface) {
        fw::ReversePoints(first, i);
        fw::ReversePoints(second, i);
    }
}

void GoreBendLineContours(const fw::CalcInput* input, fw::Point3* first, fw::Point3* second, int a,
                          int b) {
    BuildGoreContours(input, kDevelopmentSurface, first, second, a + 1, b + 1);
}

int CheckDishedHead(fw::CalcInput* in) {
    fw::ClearConditions(in);
    const DishedHeadPositions& at = kDishedHead;
    const double H = fw::ParamValue(in, at.height), e = fw::ParamValue(in, at.depth);
    const double r = fw::ParamValue(in, at.knuckle), t = fw::ParamValue(in, at.thickness);
    const double D = fw::ParamValue(in, at.diameter);
    const int n = fw::ParamInt(in, at.gores);
    struct {
        int index;
        bool holds;
    } const conditions[] = {
        {0, H > 0}, {1, e > 0}, {3, r > 0}, {2, D > 0}, {4, t > 0}, {5, D > 2 * t},
        // The crown's radius has the divisor e - r - 2t on every face: the
        // depth must exceed the knuckle radius plus twice the thickness.
        {6, e > r + 2 * t},
        // Below twice the knuckle radius plus four thicknesses the knuckle's
        // centre lies across the axis on some face and the gore folds back
        // over it.
        {7, D > 2 * (r + 2 * t)},
        {8, H > e},
        // Fewer than three gores have no width (one) or an unbounded one (two).
        {9, n >= 3},
    };
    bool all = true;
    for (const auto& c : conditions) all = fw::SetCondition(in, c.index, c.holds) && all;
    return all ? 1 : 0;
}

int DevelopDishedHead(fw::CalcInput* in, fw::PlaneResult* plane) {
    const int nc = GoreArcDivisions(fw::OptionInt(in, kOptionDivisions));
    const int nk = GoreArcDivisions(fw::OptionInt(in, kOptionKnuckleDivisions));
    const int m = nc + nk + 1;
    Points first(size_t(m) + 1), second(first.size());
    const int n = GoreCount(in);
    if (n == 0) return 0;
    BuildGoreContours(in, kDevelopmentSurface, first.data(), second.data(), nc, nk);
    const double a = fw::ParamValue(in, kDishedHead.distance);
    // With the allowance on, the gores' inner sides move out so that the
    // allowances of neighbouring gores do not overlap.
    const double d = fw::OptionChoice(in, kOptionGoreAllowanceSwitch) != 0
                         ? fw::OptionValue(in, kOptionGoreAllowanceWidth) / std::sin(kPi / n)
                         : 0.0;
    for (int i = 0; i < n; ++i) {
        if (!fw::AppendPlaneSheet(plane)) return 0;
        fw::PlaneSheet* sheet = Sheet(plane, plane->sheets.count - 1);
        fw::DevelopStrip(first.data(), m, 0, second.data(), m, 0, sheet);
        fw::OrientSheet(sheet);
        fw::CenterPlaneSheetOnX(sheet, 0.0);
        fw::MoveToMaxY(sheet, -a - d);
        fw::RotatePlaneSheet(sheet, i * 2 * kPi / n);
    }
    return 0;
}

int MeshDishedHead(fw::CalcInput* in, fw::SpaceResult* space) {
    const int nc = GoreArcDivisions(fw::OptionInt(in, kOptionDivisions));
    const int nk = GoreArcDivisions(fw::OptionInt(in, kOptionKnuckleDivisions));
    const int m = nc + nk + 1;
    Points o1(size_t(m) + 1), o2(o1.size()), i1(o1.size()), i2(o1.size());
    const int n = GoreCount(in);
    if (n == 0) return 0;
    BuildGoreContours(in, kOuterSurface, o1.data(), o2.data(), nc, nk);
    BuildGoreContours(in, kInnerSurface, i1.data(), i2.data(), nc, nk);
    for (int g = 0; g < n; ++g) {
        fw::SpaceBody* body = fw::AppendSpaceBody(space);
        if (!body) return 0;
        // Inner, outer, rims along both edges; the rim end closed, the apex open.
        MeshStrips(body, {{&i1, &i2}, {&o1, &o2}, {&i1, &o1}, {&o2, &i2}}, m);
        const size_t e = size_t(m);
        CloseEnds(body, {{o2[e], o1[e], i1[e]}, {i1[e], i2[e], o2[e]}});
        const double c = std::cos(g * 2 * kPi / n), s = std::sin(g * 2 * kPi / n);
        for (int k = 0; k < body->surfaces.count; ++k) {
            fw::SpaceSurface& surface = body->surfaces.items[k];
            for (int j = 0; j < surface.triangles.count; ++j) {
                fw::Triangle& t = surface.triangles.items[j];
                for (fw::Point3* p : {&t.a, &t.b, &t.c}) *p = {p->x * c - p->y * s, p->x * s + p->y * c, p->z};
            }
        }
    }
    return 0;
}

// ==== three-part form =============================================================

namespace {

struct ThreePartSize {
    double R;      // circle radius
    double zc;     // height of the top edge above the circle's centre
    double halfW;  // half the distance of the top corners
    double Lt;     // length along y at the top edge
    double gamma;  // tangent points at -pi/2 -+ gamma
    double f, g;   // face insets at the centre's height
};

ThreePartSize ThreePartSizeFor(const ThreePartFigure& fig, const fw::CalcInput* in, int side,
                               bool band) {
    const ThreePartPositions& at = kThreePart;
    const double H = fw::ParamValue(in, at.height), W = fw::ParamValue(in, at.width);
    const double D = fw::ParamValue(in, at.diameter), t = fw::ParamValue(in, at.thickness);
    const double L = fw::ParamValue(in, at.length);
    double Hs = H - t, Ws = W - 2 * t, Ds = D - 2 * t, Lt = L;
    if (band) {
        if (side == kOuterSurface) Hs = H, Ws = W, Ds = D;
        if (side == kDevelopmentSurface) Hs = H - t / 2, Ws = W - t, Ds = D - t;
    } else {
        // The side pieces take the band's inner profile; their thickness
        // lies along y.
        if (side == kDevelopmentSurface) Lt = L - t;
        if (side == kInnerSurface) Lt = L - 2 * t;
    }
    ThreePartSize s{};
    s.R = Ds / 2;
    s.zc = Hs - s.R;
    s.halfW = Ws / 2;
    s.Lt = Lt;
    const double d = std::sqrt(s.halfW * s.halfW + s.zc * s.zc);
    auto clamp = [](double v) { return std::clamp(v, -1.0, 1.0); };
    s.gamma = d > 0 ? std::asin(clamp(s.R / d)) + std::acos(clamp(s.halfW / d)) : 0.0;
    s.f = fw::ParamValue(in, at.frontInset);
    s.g = fig.backInclined ? fw::ParamValue(in, at.backInset) : 0.0;
    return s;
}

double FrontY(const ThreePartSize& s, double z) { return s.Lt / 2 - s.f * (1 - z / s.zc); }
double BackY(const ThreePartSize& s, double z) { return -s.Lt / 2 + s.g * (1 - z / s.zc); }

}  // namespace

void BuildBandContours(const ThreePartFigure& fig, const fw::CalcInput* in, int side,
                       fw::Point3* front, fw::Point3* back, int q) {
    if (!front || !back || q < 1) return;
    const ThreePartSize s = ThreePartSizeFor(fig, in, side, true);
    front[0] = {-s.halfW, s.Lt / 2, s.zc};
    back[0] = {-s.halfW, -s.Lt / 2, s.zc};
    for (int i = 1; i <= q + 1; ++i) {
        const double theta = (i - 1) * 2 * s.gamma / q - kPi / 2 - s.gamma;
        const double x = s.R * std::cos(theta), z = s.R * std::sin(theta);
        front[i] = {x, FrontY(s, z), z};
        back[i] = {x, BackY(s, z), z};
    }
    front[q + 2] = {s.halfW, s.Lt / 2, s.zc};
    back[q + 2] = {s.halfW, -s.Lt / 2, s.zc};
}

void BuildSidePieceContours(const ThreePartFigure& fig, const fw::CalcInput* in, int side,
                            fw::Point3* top, fw::Point3* arc, int q, SidePiece piece) {
    if (!top || !arc || q < 1) return;
    const ThreePartSize s = ThreePartSizeFor(fig, in, side, false);
    const double cg = std::cos(s.gamma);
    const bool front = piece == SidePiece::kFront;
    for (int i = 0; i <= q; ++i) {
        const double theta = front ? i * 2 * s.gamma / q - kPi / 2 - s.gamma
                                   : i * (2 * kPi - 2 * s.gamma) / q + s.gamma - kPi / 2;
        const double x = s.R * std::cos(theta), z = s.R * std::sin(theta);
        // Where the ray from the tangents' crossing point (0, -R / cos gamma)
        // through the arc point meets the top edge, written without dividing
        // by cos gamma: when the tangents are parallel (cos gamma 0) the
        // generators stand vertical instead of meeting at infinity.
        const double xp = (s.zc * cg + s.R) * std::cos(theta) / (std::sin(theta) * cg + 1);
        const double y = front ? FrontY(s, z) : BackY(s, z);
        top[i] = {xp, front ? s.Lt / 2 : -s.Lt / 2, s.zc};
        arc[i] = {x, y, z};
    }
}

int CheckThreePart(const ThreePartFigure& fig, fw::CalcInput* in) {
    fw::ClearConditions(in);
    const ThreePartPositions& at = kThreePart;
    const double H = fw::ParamValue(in, at.height), W = fw::ParamValue(in, at.width);
    const double D = fw::ParamValue(in, at.diameter), t = fw::ParamValue(in, at.thickness);
    const double L = fw::ParamValue(in, at.length), f = fw::ParamValue(in, at.frontInset);
    const double g = fig.backInclined ? fw::ParamValue(in, at.backInset) : 0.0;
    const bool holds[] = {H > 0, L > 0, W > 0, D > 0, t > 0, H > t, L > 2 * t, W > 2 * t, H > D};
    bool all = true;
    int k = 0;
    for (bool h : holds) all = fw::SetCondition(in, k++, h) && all;
    // The side pieces' circle and the band's inner one have the diameter
    // D - 2t: it must be positive.
    all = fw::SetCondition(in, 10, D > 2 * t) && all;
    if (H == 0) return 0;
    // The faces must not meet above the circle's lowest point.
    all = fw::SetCondition(in, 9, f + g < L - L * (D / 2) / H) && all;
    return all ? 1 : 0;
}

int DevelopThreePart(const ThreePartFigure& fig, fw::CalcInput* in, fw::PlaneResult* plane) {
    const int q = 4 * DivisionValue(in);
    Points a(size_t(q) + 3), b(a.size());
    // The side pieces lie left of the y axis, the back piece above the x
    // axis and the front piece below it, each 2 % of its height away.
    for (SidePiece piece : {SidePiece::kBack, SidePiece::kFront}) {
        BuildSidePieceContours(fig, in, kDevelopmentSurface, a.data(), b.data(), q, piece);
        if (!fw::AppendPlaneSheet(plane)) return 0;
        fw::PlaneSheet* sheet = Sheet(plane, plane->sheets.count - 1);
        fw::DevelopStrip(a.data(), q, 0, b.data(), q, 0, sheet);
        fw::OrientSheet(sheet);
        fw::MoveToMaxX(sheet, 0.0);
        const double height = fw::GetPlaneSheetMaxY(sheet) - fw::GetPlaneSheetMinY(sheet);
        if (piece == SidePiece::kBack)
            fw::MoveToMinY(sheet, 0.02 * height);
        else
            fw::MoveToMaxY(sheet, -0.02 * height);
    }
    // The band right of the y axis, centred on the x axis.
    BuildBandContours(fig, in, kDevelopmentSurface, a.data(), b.data(), q);
    if (!fw::AppendPlaneSheet(plane)) return 0;
    fw::PlaneSheet* sheet = Sheet(plane, plane->sheets.count - 1);
    fw::DevelopStrip(a.data(), q + 2, 0, b.data(), q + 2, 0, sheet);
    fw::OrientSheet(sheet);
    fw::MoveToMinX(sheet, 0.0);
    fw::CenterPlaneSheetOnY(sheet, 0.0);
    return 0;
}

int MeshThreePart(const ThreePartFigure& fig, fw::CalcInput* in, fw::SpaceResult* space) {
    const int q = 4 * DivisionValue(in);
    Points o1(size_t(q) + 3), o2(o1.size()), i1(o1.size()), i2(o1.size());
    for (int body = 0; body < 3; ++body) {
        fw::SpaceBody* b = fw::AppendSpaceBody(space);
        if (!b) return 0;
        int e = q;
        if (body < 2) {
            const SidePiece piece = body == 0 ? SidePiece::kBack : SidePiece::kFront;
            BuildSidePieceContours(fig, in, kOuterSurface, o1.data(), o2.data(), q, piece);
            BuildSidePieceContours(fig, in, kInnerSurface, i1.data(), i2.data(), q, piece);
            // Inner face, outer face, arc rim, top rim.
            MeshStrips(b, {{&i1, &i2}, {&o1, &o2}, {&i2, &o2}, {&i1, &o1}}, q);
        } else {
            e = q + 2;
            BuildBandContours(fig, in, kOuterSurface, o1.data(), o2.data(), q);
            BuildBandContours(fig, in, kInnerSurface, i1.data(), i2.data(), q);
            // Inner, outer, front rim, back rim.
            MeshStrips(b, {{&i1, &i2}, {&o1, &o2}, {&i1, &o1}, {&o2, &i2}}, e);
        }
        const size_t z = 0, l = size_t(e);
        CloseEnds(b, {{i1[z], o1[z], o2[z]}, {o2[z], i2[z], i1[z]},
                      {o2[l], o1[l], i1[l]}, {i1[l], i2[l], o2[l]}});
    }
    return 0;
}

// ==== helical flight ================================================================

void BuildFlightContours(const FlightFigure& fig, const fw::CalcInput* in, int side,
                         fw::Point3* inner, fw::Point3* outer, int m) {
    if (!inner || !outer || m < 1) return;
    const double P = fw::ParamValue(in, 0);
    double ra, ri0, ri1, t;
    if (fig.taperedInner) {
        ri1 = fw::ParamValue(in, 1) / 2;
        ri0 = fw::ParamValue(in, 2) / 2;
        ra = fw::ParamValue(in, 3) / 2;
        t = fw::ParamValue(in, 4);
    } else {
        ra = fw::ParamValue(in, 1) / 2;
        ri0 = ri1 = fw::ParamValue(in, 2) / 2;
        t = fw::ParamValue(in, 3);
    }
    const double shift = side == kOuterSurface ? t / 2 : side == kInnerSurface ? -t / 2 : 0.0;
    for (int i = 0; i <= m; ++i) {
        const double phi = 2 * kPi * i / m - kPi;
        const double z = i * P / m - P / 2 + shift;
        const double ri = ri0 + (ri1 - ri0) * i / m;
        inner[i] = {ri * std::cos(phi), ri * std::sin(phi), z};
        outer[i] = {ra * std::cos(phi), ra * std::sin(phi), z};
    }
}

int CheckFlight(const FlightFigure& fig, fw::CalcInput* in) {
    fw::ClearConditions(in);
    const double P = fw::ParamValue(in, 0);
    bool all = true;
    int k = 0;
    auto set = [&](bool holds) { all = fw::SetCondition(in, k++, holds) && all; };
    if (fig.taperedInner) {
        const double di1 = fw::ParamValue(in, 1), di0 = fw::ParamValue(in, 2);
        const double da = fw::ParamValue(in, 3), t = fw::ParamValue(in, 4);
        for (bool h : {P > 0, da > 0, di0 > 0, di1 > 0, t > 0, di0 < da, di1 < da}) set(h);
    } else {
        const double da = fw::ParamValue(in, 1), di = fw::ParamValue(in, 2);
        const double t = fw::ParamValue(in, 3);
        for (bool h : {P > 0, da > 0, di > 0, t > 0, da > di}) set(h);
    }
    return all ? 1 : 0;
}

int MeshFlight(const FlightFigure& fig, fw::CalcInput* in, fw::SpaceResult* space) {
    const int m = 4 * DivisionValue(in);
    Points ip(size_t(m) + 1), op(ip.size()), im(ip.size()), om(ip.size());
    BuildFlightContours(fig, in, kOuterSurface, ip.data(), op.data(), m);
    BuildFlightContours(fig, in, kInnerSurface, im.data(), om.data(), m);
    fw::SpaceBody* body = fw::AppendSpaceBody(space);
    if (!body) return 0;
    // Lower face, upper face, outer rim, inner rim; both ends of the turn closed.
    MeshStrips(body, {{&im, &om}, {&op, &ip}, {&om, &op}, {&ip, &im}}, m);
    const size_t z = 0, e = size_t(m);
    CloseEnds(body, {{im[z], ip[z], op[z]}, {op[z], om[z], im[z]},
                     {op[e], ip[e], im[e]}, {im[e], om[e], op[e]}});
    return 0;
}

}  // namespace fig
