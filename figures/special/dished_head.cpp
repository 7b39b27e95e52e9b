#include "dished_head.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "develop.h"
#include "extents.h"
#include "figure_input.h"
#include "lists.h"
#include "mesh_parts.h"
#include "orient.h"
#include "parallel.h"
#include "plugin_input.h"
#include "result_codes.h"
#include "results.h"

namespace fig::special {

using std::numbers::pi;

int GoreArcDivisions(int optionValue) {
    return std::max(std::min(fw::ClampLoopCount(optionValue), kMaxGoreArcDivisions), 2);
}

namespace {

// Gores a thread builds at the least in a head of many.
constexpr int64_t kGoresPerThread = 256;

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
    const double w = n > 0 ? std::tan(pi / n) : 0.0;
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
        const double theta = alpha + j * (pi / 2 - alpha) / nk;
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

std::vector<NamedPosition> ParameterNames(const DishedHeadFigure& f) {
    const DishedHeadPositions& at = f.at;
    return {{"H", at.height}, {"e", at.depth}, {"r", at.knuckle}, {"t", at.thickness},
            {"D", at.diameter}, {"n", at.gores}, {"a", at.distance}};
}

int CheckDishedHead(const DishedHeadFigure& f, fw::CalcInput* in) {
    const DishedHeadPositions& at = f.at;
    const DishedHeadConditionValues v{fw::ParamValue(in, at.height), fw::ParamValue(in, at.depth),
                             fw::ParamValue(in, at.knuckle), fw::ParamValue(in, at.thickness),
                             fw::ParamValue(in, at.diameter), fw::ParamInt(in, at.gores)};
    return RunChecks(in, v, f.conditions);
}

int DevelopDishedHead(fw::CalcInput* in, fw::PlaneResult* plane) {
    const int nc = GoreArcDivisions(fw::OptionInt(in, kOptionDivisions));
    const int nk = GoreArcDivisions(fw::OptionInt(in, kOptionKnuckleDivisions));
    const int m = nc + nk + 1;
    Points first(size_t(m) + 1), second(first.size());
    const int n = GoreCount(in);
    if (n == 0) return fw::kExportDone;
    BuildGoreContours(in, kDevelopmentSurface, first.data(), second.data(), nc, nk);
    const double a = fw::ParamValue(in, kDishedHead.distance);
    // With the allowance on, the gores' inner sides move out so that the
    // allowances of neighbouring gores do not overlap.
    const double d = fw::OptionChoice(in, kOptionGoreAllowanceSwitch) != 0
                         ? fw::OptionValue(in, kOptionGoreAllowanceWidth) / std::sin(pi / n)
                         : 0.0;
    // Every gore is a copy of the first, turned into place about the centre.
    fw::PlaneSheet gore{};
    fw::DevelopStrip(first.data(), m, 0, second.data(), m, 0, &gore);
    fw::OrientSheet(&gore);
    fw::CenterPlaneSheetOnX(&gore, 0.0);
    fw::MoveToMaxY(&gore, -a - d);
    for (int i = 0; i < n; ++i) {
        fw::PlaneSheet* sheet = fw::AppendPlaneSheet(plane);
        if (!sheet || fw::CopyPlaneSheet(sheet, &gore) != fw::kDone) break;
        fw::RotatePlaneSheet(sheet, i * 2 * pi / n);
    }
    fw::FreePlaneSheet(&gore);
    return fw::kExportDone;
}

int MeshDishedHead(fw::CalcInput* in, fw::SpaceResult* space) {
    const int nc = GoreArcDivisions(fw::OptionInt(in, kOptionDivisions));
    const int nk = GoreArcDivisions(fw::OptionInt(in, kOptionKnuckleDivisions));
    const int m = nc + nk + 1;
    Points o1(size_t(m) + 1), o2(o1.size()), i1(o1.size()), i2(o1.size());
    const int n = GoreCount(in);
    if (n == 0) return fw::kExportDone;
    BuildGoreContours(in, kOuterSurface, o1.data(), o2.data(), nc, nk);
    BuildGoreContours(in, kInnerSurface, i1.data(), i2.data(), nc, nk);
    // Every gore is a copy of the first, turned into place about the axis.
    fw::SpaceBody gore{};
    // Inner, outer, rims along both edges; the rim end closed, the apex open.
    MeshStrips(&gore, {{&i1, &i2}, {&o1, &o2}, {&i1, &o1}, {&o2, &i2}}, m);
    const size_t e = size_t(m);
    CloseEnds(&gore, {{o2[e], o1[e], i1[e]}, {i1[e], i2[e], o2[e]}});
    int made = 0;
    while (made < n && fw::AppendSpaceBody(space)) ++made;
    fw::SpaceBody* bodies = space->bodies.items + (space->bodies.count - made);
    fw::ForRanges(made, kGoresPerThread, [&](int64_t begin, int64_t end) {
        for (auto g = int(begin); g < int(end); ++g) {
            fw::SpaceBody* body = &bodies[g];
            if (fw::CopySpaceBody(body, &gore) != fw::kDone) continue;
            const double c = std::cos(g * 2 * pi / n), s = std::sin(g * 2 * pi / n);
            for (int k = 0; k < body->surfaces.count; ++k) {
                fw::SpaceSurface& surface = body->surfaces.items[k];
                for (int j = 0; j < surface.triangles.count; ++j) {
                    fw::Triangle& t = surface.triangles.items[j];
                    for (fw::Point3* p : {&t.a, &t.b, &t.c})
                        *p = {p->x * c - p->y * s, p->x * s + p->y * c, p->z};
                }
            }
        }
    });
    fw::FreeSpaceBody(&gore);
    return fw::kExportDone;
}

}  // namespace fig::special
