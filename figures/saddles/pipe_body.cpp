/*
 * Computes points on a round pipe and turns rings of points into flat sheets and 3D surfaces.
 * ProjectOntoPipe pulls points onto the cylinder, and a curve lying on it, unrolled by UnrollHole,
 * can be the outline that AppendPipeWithHole puts on the developed pipe. Both need the same
 * division count, or the outline is scaled for a different polygon. When an append yields null,
 * that piece is left out and only AppendDevelopedSheet tells its caller.
 */
#include "pipe_body.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "develop.h"
#include "extents.h"
#include "lists.h"
#include "orient.h"
#include "plugin_input.h"
#include "space.h"

namespace fig::saddles {

namespace {

constexpr double kPi = std::numbers::pi;

void AppendStrip(fw::SpaceBody* body, const Ring& p, const Ring& q, int n) {
    if (fw::SpaceSurface* surface = fw::AppendSpaceSurface(body))
        fw::BuildStripMesh(p.data(), n, 0, q.data(), n, 0, surface);
}

void AppendTriangle(fw::SpaceSurface* surface, const fw::Point3& a, const fw::Point3& b, const fw::Point3& c) {
    if (fw::Triangle* t = fw::AppendTriangle(surface)) *t = {a, b, c};
}

}  // namespace

CosSin QuarterSteps(int j, int b) {
    // Only the remainder goes through cos and sin; swaps and signs add the whole quarters. With j
    // = 5 and b = 4, quarter 1 and rest 1 give (-sin 22.5°, cos 22.5°), the values at 112.5°.
    const int quarter = ((j / b) % 4 + 4) % 4, rest = j % b;
    const double t = rest * (kPi / 2) / b;
    const double c = rest == 0 ? 1.0 : std::cos(t), s = rest == 0 ? 0.0 : std::sin(t);
    switch (quarter) {
        case 1: return {-s, c};
        case 2: return {-c, -s};
        case 3: return {s, -c};
        default: return {c, s};
    }
}

int QuarterDivisions(const fw::CalcInput* input) {
    return std::min(fw::ClampLoopCount(fw::OptionInt(input, roundbodies::kOptionBranchDivisions)),
                    roundbodies::kMaxQuarterDivisions);
}

void BuildPipeArcRings(double R, double theta0, double z0, double z1, fw::Point3* a, fw::Point3* b, int count) {
    if (!a || !b || count < 1) return;
    // Both ends are included, so each ring needs room for count + 1 points.
    for (int i = 0; i <= count; ++i) {
        const double t = theta0 + i * (2 * kPi - 2 * theta0) / count;
        a[i] = {R * std::cos(t), R * std::sin(t), z0};
        b[i] = {a[i].x, a[i].y, z1};
    }
}

double ProjectOntoPipe(const fw::Point3& T, fw::Point3& F, double R, bool keepMissed) {
    const double dx = F.x - T.x, dy = F.y - T.y;
    const double q = dx * dx + dy * dy;
    const double h = dy * T.y + dx * T.x;
    const double delta = h * h - (T.y * T.y + T.x * T.x - R * R) * q;
    // A line parallel to the axis has q = 0 and would divide by zero below, so F stays put
    // whatever keepMissed says.
    if (!(q > 0) || (keepMissed && !(delta > 0))) return delta;
    // The smaller root is the crossing nearer T when T lies outside. T = (10, 0), F = (0, 0), R =
    // 6 give q = 100, h = -100, delta = 3600 and s = 0.4, hence x = 6.
    const double s = (-h - std::sqrt(std::max(delta, 0.0))) / q;
    F = {T.x + s * (F.x - T.x), T.y + s * (F.y - T.y), T.z + s * (F.z - T.z)};
    return delta;
}

void UnrollHole(const fw::CalcInput* input, int side, const fw::Point3* curve, int count, double p, double R,
                int divisions, fw::Point2* out) {
    const bool negate = side == kDevelopmentSurface && fw::OptionChoice(input, kOptionOuterSurface) == 1;
    // The developed pipe is as wide as its chords, not its arc: R = 100 with 4 divisions gives
    // about 90.03 per radian, so a full turn measures 565.7, four chords of 141.4.
    const double scale = R * std::sin(kPi / divisions) * divisions / kPi;
    for (int i = 0; i < count; ++i) {
        double a = std::atan2(curve[i].y, curve[i].x);
        if (negate) a = -a;
        if (a > kPi) a -= 2 * kPi;
        if (a < -kPi) a += 2 * kPi;
        out[i] = {p + curve[i].z, (a + kPi) * scale};
    }
}

fw::PlaneSheet* AppendDevelopedSheet(fw::PlaneResult* plane, const fw::Point3* p, const fw::Point3* q, int n) {
    fw::PlaneSheet* sheet = fw::AppendPlaneSheet(plane);
    if (!sheet) return nullptr;
    fw::DevelopStrip(p, n, 0, q, n, 0, sheet);
    fw::OrientSheet(sheet);
    fw::MoveToMinX(sheet, 0.0);
    fw::MoveToMinY(sheet, 0.0);
    return sheet;
}

void AppendPipeWithHole(fw::PlaneResult* plane, const Ring& a, const Ring& b, int nB,
                        const std::vector<fw::Point2>& hole) {
    fw::PlaneSheet* sheet = fw::AppendPlaneSheet(plane);
    if (!sheet) return;
    fw::DevelopStrip(a.data(), nB, 0, b.data(), nB, 0, sheet);
    // The outline joins before orienting and moving, so those steps run on the complete sheet.
    if (fw::PlaneGroup* group = fw::AppendPlaneGroup(sheet))
        fw::AppendPoints2(&group->points.items, &group->points.count, hole.data(), int32_t(hole.size()));
    fw::OrientSheet(sheet);
    fw::MoveToMinX(sheet, 0.0);
    fw::MoveToMinY(sheet, 0.0);
}

void AppendWall(fw::SpaceBody* body, const Ring& innerA, const Ring& innerB, const Ring& outerA,
                const Ring& outerB, int n) {
    AppendStrip(body, innerA, innerB, n);
    AppendStrip(body, outerA, outerB, n);
    AppendStrip(body, innerA, outerA, n);
    AppendStrip(body, outerB, innerB, n);
}

void AppendCutEdges(fw::SpaceBody* body, const Ring& innerA, const Ring& innerB, const Ring& outerA,
                    const Ring& outerB, int n) {
    fw::SpaceSurface* s = fw::AppendSpaceSurface(body);
    if (!s) return;
    const size_t e = size_t(n);
    AppendTriangle(s, innerA[0], outerA[0], outerB[0]);
    AppendTriangle(s, outerB[0], innerB[0], innerA[0]);
    // Wound opposite to the edge at generator 0, because the two cut edges face opposite ways
    // along the ring.
    AppendTriangle(s, outerB[e], outerA[e], innerA[e]);
    AppendTriangle(s, innerA[e], innerB[e], outerB[e]);
}

}  // namespace fig::saddles
