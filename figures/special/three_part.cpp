#include "three_part.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "develop.h"
#include "extents.h"
#include "figure_input.h"
#include "lists.h"
#include "mesh_parts.h"
#include "orient.h"
#include "pieces.h"
#include "plugin_input.h"
#include "result_codes.h"

namespace fig::special {

using std::numbers::pi;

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
    const ThreePartPositions& at = fig.at;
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
        const double theta = (i - 1) * 2 * s.gamma / q - pi / 2 - s.gamma;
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
        const double theta = front ? i * 2 * s.gamma / q - pi / 2 - s.gamma
                                   : i * (2 * pi - 2 * s.gamma) / q + s.gamma - pi / 2;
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

std::vector<NamedPosition> ParameterNames(const ThreePartFigure& f) {
    const ThreePartPositions& at = f.at;
    std::vector<NamedPosition> out = {{"H", at.height}, {"W", at.width}, {"D", at.diameter},
                                      {"t", at.thickness}, {"Lt", at.length}, {"f", at.frontInset}};
    if (f.backInclined) out.push_back({"g", at.backInset});
    return out;
}

int CheckThreePart(const ThreePartFigure& fig, fw::CalcInput* in) {
    const ThreePartPositions& at = fig.at;
    const ThreePartConditionValues v{fw::ParamValue(in, at.height),
                            fw::ParamValue(in, at.width),
                            fw::ParamValue(in, at.diameter),
                            fw::ParamValue(in, at.thickness),
                            fw::ParamValue(in, at.length),
                            fw::ParamValue(in, at.frontInset),
                            fig.backInclined ? fw::ParamValue(in, at.backInset) : 0.0};
    return RunChecks(in, v, fig.conditions);
}

int DevelopThreePart(const ThreePartFigure& fig, fw::CalcInput* in, fw::PlaneResult* plane) {
    const int q = 4 * DivisionValue(in);
    Points a(size_t(q) + 3), b(a.size());
    // The side pieces lie left of the y axis, the back piece above the x
    // axis and the front piece below it, each 2 % of its height away.
    for (SidePiece piece : {SidePiece::kBack, SidePiece::kFront}) {
        BuildSidePieceContours(fig, in, kDevelopmentSurface, a.data(), b.data(), q, piece);
        if (!fw::AppendPlaneSheet(plane)) return fw::kExportDone;
        fw::PlaneSheet* sheet = SheetAt(plane, plane->sheets.count - 1);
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
    if (!fw::AppendPlaneSheet(plane)) return fw::kExportDone;
    fw::PlaneSheet* sheet = SheetAt(plane, plane->sheets.count - 1);
    fw::DevelopStrip(a.data(), q + 2, 0, b.data(), q + 2, 0, sheet);
    fw::OrientSheet(sheet);
    fw::MoveToMinX(sheet, 0.0);
    fw::CenterPlaneSheetOnY(sheet, 0.0);
    return fw::kExportDone;
}

int MeshThreePart(const ThreePartFigure& fig, fw::CalcInput* in, fw::SpaceResult* space) {
    const int q = 4 * DivisionValue(in);
    Points o1(size_t(q) + 3), o2(o1.size()), i1(o1.size()), i2(o1.size());
    for (int body = 0; body < 3; ++body) {
        fw::SpaceBody* b = fw::AppendSpaceBody(space);
        if (!b) return fw::kExportDone;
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
    return fw::kExportDone;
}

}  // namespace fig::special
