/*
 * Computes the contours, flat sheets, 3D bodies and input check of a kinked round branch on a
 * round pipe. SpecialSaddleValuesOf reads the parameters and derives the knee, BranchOf reduces
 * them to the radii of one surface side, and the methods of Branch turn a cross-section angle into
 * points on the pipe, the mitre or the top end. The Build functions fill paired arrays with these
 * points for the development, the mesh and the bend lines. The origin lies where the upper axis
 * crosses the pipe's axis, so the pipe runs from z = -p to L - p.
 */
#include "special_saddle.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <tuple>

#include "lists.h"
#include "pipe_body.h"
#include "plugin_input.h"
#include "result_codes.h"
#include "results.h"

namespace fig::saddles {

namespace {

constexpr double kPi = std::numbers::pi;

// The branch's frame for one surface side.
struct Branch {
    double R, r;               // pipe and branch radii of the side
    double alpha, beta, gamma;  // axis inclinations, half the kink
    double K, zBeta, H, p, L;   // from the outer sizes, as the check
    double theta0;             // half the pipe angle the branch covers

    // psi is the angle round the branch's section; its cosine is positive on the half facing the
    // pipe's start.
    double Y(double psi) const { return r * std::sin(psi); }
    // The max keeps the root real when r comes close to R and rounding takes the difference below
    // zero.
    double Xb(double psi) const { return std::sqrt(std::max(R * R - Y(psi) * Y(psi), 0.0)); }
    // The upper and the lower piece's intersections with the pipe.
    fw::Point3 Upper(double psi) const {
        const double x = Xb(psi);
        // A point s along the upper axis, offset by c = r cos psi, has x = s sin alpha + c cos
        // alpha and z = s cos alpha - c sin alpha; putting x on the pipe and eliminating s leaves
        // this z. With alpha 90 degrees, R 100, r 50 and psi 180 degrees, x is 100 and z is 50.
        return {x, Y(psi), x / std::tan(alpha) - r * std::cos(psi) / std::sin(alpha)};
    }
    fw::Point3 Lower(double psi) const {
        const double x = Xb(psi);
        // The same solution for beta, moved by zBeta because the lower axis does not cross the
        // pipe's axis at the origin.
        return {x, Y(psi), x / std::tan(beta) - r * std::cos(psi) / std::sin(beta) + zBeta};
    }
    // On the mitre and on the top end of the upper piece.
    fw::Point3 OnUpperAxis(double along, double psi) const {
        const double c = r * std::cos(psi);
        return {along * std::sin(alpha) + c * std::cos(alpha), Y(psi), along * std::cos(alpha) - c * std::sin(alpha)};
    }
    // The tan(gamma) term tilts the cut into the plane halfway between the two pieces, where both
    // cylinders have the same ellipse, so the lower piece can share these points. For r 50, alpha
    // 90 and beta 30 degrees the cut lies 28.9 beyond K at psi 0 and exactly at K on the side
    // lines.
    fw::Point3 Knee(double psi) const { return OnUpperAxis(K + r * std::cos(psi) * std::tan(gamma), psi); }
    fw::Point3 Top(double psi) const { return OnUpperAxis(H, psi); }
    // z of the intersection above a pipe point at (x, y): the cross-section
    // angle's cosine from y, negative on the upper piece's half.
    double UpperZ(double x, double y) const {
        const double c = -std::sqrt(std::max(1 - (y / r) * (y / r), 0.0));
        return x / std::tan(alpha) - r * c / std::sin(alpha);
    }
    double LowerZ(double x, double y) const {
        const double c = std::sqrt(std::max(1 - (y / r) * (y / r), 0.0));
        return x / std::tan(beta) - r * c / std::sin(beta) + zBeta;
    }
};

Branch BranchOf(const SpecialSaddleFigure& f, const fw::CalcInput* in, int side) {
    const SpecialSaddleValues v = SpecialSaddleValuesOf(f, in);
    const double k = Walls(side);
    Branch b{};
    b.R = (v.D - k * v.T) / 2;
    b.r = (v.d - k * v.t) / 2;
    b.alpha = v.alpha;
    b.beta = v.beta;
    b.gamma = (v.alpha - v.beta) / 2;
    // K and zBeta are not reduced by the walls: the knees of all surface sides must lie in one
    // mitre plane.
    b.K = v.K;
    b.zBeta = v.zBeta;
    b.H = v.H;
    b.p = v.p;
    b.L = v.L;
    // For r 50 and R 100 this is 30 degrees; the clamp keeps the arc sine defined for a branch
    // wider than the pipe.
    b.theta0 = std::asin(std::clamp(b.r / b.R, -1.0, 1.0));
    return b;
}

// Angles of the upper half (from pi/2) and of the lower half (from -pi/2).
double UpperAngle(int i, int b) { return i * kPi / b + kPi / 2; }
// With b = 4 the upper half gives 90, 135, 180, 225, 270 degrees and the lower half -90, -45, 0,
// 45, 90: y runs from +r to -r and back, and both side lines occur twice.
double LowerAngle(int i, int b) { return i * kPi / b - kPi / 2; }

// The three parts of the pipe around the hole: the wall outside the
// branch's angle, and under it from the pipe's start to the lower
// intersection and from the upper one to its end.
enum class PipePart { kArc, kStart, kEnd };

void BuildPipePart(const Branch& s, PipePart part, Ring& a, Ring& b, int count) {
    if (part == PipePart::kArc) {
        BuildPipeArcRings(s.R, s.theta0, -s.p, s.L - s.p, a.data(), b.data(), count);
        return;
    }
    for (int i = 0; i <= count; ++i) {
        // From -theta0 to theta0, so y covers exactly -r to +r, the range in which UpperZ and
        // LowerZ have a branch generator.
        const double t = 2 * s.theta0 * i / count - s.theta0;
        const double x = s.R * std::cos(t), y = s.R * std::sin(t);
        const size_t k = size_t(i);
        if (part == PipePart::kStart) {
            a[k] = {x, y, -s.p};
            b[k] = {x, y, s.LowerZ(x, y)};
        } else {
            a[k] = {x, y, s.UpperZ(x, y)};
            b[k] = {x, y, s.L - s.p};
        }
    }
}

}  // namespace

void BuildUpperPiece(const SpecialSaddleFigure& f, const fw::CalcInput* in, int side, fw::Point3* first,
                     fw::Point3* second, int b) {
    if (!first || !second || b < 1) return;
    const Branch s = BranchOf(f, in, side);
    for (int i = 0; i <= b; ++i) {
        first[i] = s.Upper(UpperAngle(i, b));
        second[i] = s.Top(UpperAngle(i, b));
        // Point b on the pipe and point b + 1 on the knee lie on the same generator, y = -r, and
        // share their top point, so the facet between them has no width.
        first[b + 1 + i] = s.Knee(LowerAngle(i, b));
        second[b + 1 + i] = s.Top(LowerAngle(i, b));
    }
    if (side == kDevelopmentSurface) {
        roundbodies::ApplyOuterSurfaceRule(in, side, first, second, UpperPoints(b) - 1);
    } else {
        // The closing copy needs a place 2b + 2 in both arrays; the development surface stays open
        // at the side line y = +r.
        first[2 * b + 2] = first[0];
        second[2 * b + 2] = second[0];
    }
}

void BuildLowerPiece(const SpecialSaddleFigure& f, const fw::CalcInput* in, int side, fw::Point3* first,
                     fw::Point3* second, int b) {
    if (!first || !second || b < 1) return;
    const Branch s = BranchOf(f, in, side);
    for (int i = 1; i <= b + 1; ++i) {
        first[i] = s.Lower(LowerAngle(i - 1, b));
        second[i] = s.Knee(LowerAngle(i - 1, b));
    }
    // On the side lines cos(psi) is 0, which leaves only the x / tan(alpha) term of Upper.
    const double x = std::sqrt(std::max(s.R * s.R - s.r * s.r, 0.0));
    first[0] = {x, -s.r, x / std::tan(s.alpha)};
    first[b + 2] = {x, s.r, x / std::tan(s.alpha)};
    // Repeating the knee point turns each outermost facet into a triangle between the two pipe
    // intersections and the knee.
    second[0] = second[1];
    second[b + 2] = second[b + 1];
    roundbodies::ApplyOuterSurfaceRule(in, side, first, second, LowerPoints(b) - 1);
}

void BuildSpecialPipeRings(const SpecialSaddleFigure& f, const fw::CalcInput* in, int side, fw::Point3* a,
                           fw::Point3* b, int count) {
    roundbodies::BuildRoundPipeBodyRings({f.at.pipeDiameter, f.at.pipeWall, f.at.pipeLength, f.at.position}, in,
                                         side, a, b, count);
}

void BuildSpecialHoleOutline(const SpecialSaddleFigure& f, const fw::CalcInput* in, int side, fw::Point2* out,
                             int b, int divisions) {
    if (!out || b < 1) return;
    const Branch s = BranchOf(f, in, side);
    Ring curve(size_t(HolePoints(b)));
    for (int i = 0; i <= b; ++i) {
        curve[size_t(i)] = s.Upper(UpperAngle(i, b));
        // Where the halves meet, y is equal but z differs, so the outline steps along the pipe's
        // length there.
        curve[size_t(b + 1 + i)] = s.Lower(LowerAngle(i, b));
    }
    curve[size_t(2 * b + 2)] = curve[0];
    // The chords of the pipe's development, as the box and the vertical
    // saddles: the true arc length would put the outline off the developed
    // generators, by up to the difference of the circle and its polygon.
    UnrollHole(in, side, curve.data(), HolePoints(b), s.p, s.R, divisions, out);
}

int DevelopSpecialSaddle(const SpecialSaddleFigure& f, const fw::CalcInput* in, fw::PlaneResult* plane) {
    if (!plane) return fw::kExportDone;
    try {
        const int nB = roundbodies::BodyCount(in);
        const int e = QuarterDivisions(in);
        // Room for the longest user of the shared arrays: nB + 1 pipe points or 2e + 3 branch
        // points. With nB = 8 and e = 4 that is 11.
        const size_t size = size_t(std::max(nB, 2 * e + 2)) + 1;
        Ring a(size), b(size);
        BuildSpecialPipeRings(f, in, kDevelopmentSurface, a.data(), b.data(), nB);
        std::vector<fw::Point2> hole(size_t(HolePoints(e)));
        BuildSpecialHoleOutline(f, in, kDevelopmentSurface, hole.data(), e, nB);
        AppendPipeWithHole(plane, a, b, nB, hole);
        // This overwrites the pipe's rings, so the pipe sheet has to be appended first.
        BuildUpperPiece(f, in, kDevelopmentSurface, a.data(), b.data(), e);
        AppendDevelopedSheet(plane, a.data(), b.data(), UpperPoints(e) - 1);
        BuildLowerPiece(f, in, kDevelopmentSurface, a.data(), b.data(), e);
        AppendDevelopedSheet(plane, a.data(), b.data(), LowerPoints(e) - 1);
    } catch (const std::bad_alloc&) {
    }
    return fw::kExportDone;
}

int MeshSpecialSaddle(const SpecialSaddleFigure& f, const fw::CalcInput* in, fw::SpaceResult* space) {
    if (!space) return fw::kExportDone;
    try {
        const int nB = roundbodies::BodyCount(in);
        const int e = QuarterDivisions(in);
        const size_t size = size_t(std::max(nB, 2 * e + 2)) + 1;
        Ring a0(size), b0(size), a1(size), b1(size);
        const Branch outer = BranchOf(f, in, kOuterSurface), inner = BranchOf(f, in, kInnerSurface);
        fw::SpaceBody* pipe = fw::AppendSpaceBody(space);
        if (!pipe) return fw::kExportDone;
        // Each wall adds four surfaces and the arc's cut edges one more, which makes the pipe's
        // 13.
        for (PipePart part : {PipePart::kArc, PipePart::kEnd, PipePart::kStart}) {
            BuildPipePart(outer, part, a1, b1, nB);
            BuildPipePart(inner, part, a0, b0, nB);
            AppendWall(pipe, a0, b0, a1, b1, nB);
            if (part == PipePart::kArc) AppendCutEdges(pipe, a0, b0, a1, b1, nB);
        }
        fw::SpaceBody* upper = fw::AppendSpaceBody(space);
        if (!upper) return fw::kExportDone;
        BuildUpperPiece(f, in, kOuterSurface, a1.data(), b1.data(), e);
        BuildUpperPiece(f, in, kInnerSurface, a0.data(), b0.data(), e);
        // The ring is closed, so the last index is 2e + 2 and no cut edges are needed, unlike the
        // open lower piece below.
        AppendWall(upper, a0, b0, a1, b1, UpperPoints(e));
        fw::SpaceBody* lower = fw::AppendSpaceBody(space);
        if (!lower) return fw::kExportDone;
        BuildLowerPiece(f, in, kOuterSurface, a1.data(), b1.data(), e);
        BuildLowerPiece(f, in, kInnerSurface, a0.data(), b0.data(), e);
        AppendWall(lower, a0, b0, a1, b1, LowerPoints(e) - 1);
        AppendCutEdges(lower, a0, b0, a1, b1, LowerPoints(e) - 1);
    } catch (const std::bad_alloc&) {
    }
    return fw::kExportDone;
}

// Works in the caller's arrays, which need room for the 2n + 4 points built before one is dropped:
// with n = 3, ten are written and nine remain valid. A null pointer or negative n leaves them
// untouched.
void UpperBendLineContours(const SpecialSaddleFigure& f, const fw::CalcInput* in, fw::Point3** first,
                           fw::Point3** second, int n) {
    if (!first || !second || !*first || !*second || n < 0) return;
    const int b = n + 1;
    BuildUpperPiece(f, in, kDevelopmentSurface, *first, *second, b);
    // Drop the last point of the first half: it and the knee's first point
    // share their top point on the side line.
    std::copy(*first + b + 1, *first + UpperPoints(b), *first + b);
    // Copying forwards is valid on this overlap because the destination starts before the source.
    std::copy(*second + b + 1, *second + UpperPoints(b), *second + b);
}

void LowerBendLineContours(const SpecialSaddleFigure& f, const fw::CalcInput* in, fw::Point3** first,
                           fw::Point3** second, int n) {
    if (!first || !second || !*first || !*second || n < 0) return;
    BuildLowerPiece(f, in, kDevelopmentSurface, *first, *second, n + 1);
}

SpecialSaddleValues SpecialSaddleValuesOf(const SpecialSaddleFigure& f, const fw::CalcInput* in) {
    SpecialSaddleValues v{};
    v.D = Param(in, f.at.pipeDiameter);
    v.t = Param(in, f.at.branchWall);
    v.d = Param(in, f.at.branchDiameter);
    v.L = Param(in, f.at.pipeLength);
    v.p = Param(in, f.at.position);
    v.alphaDeg = Param(in, f.at.alpha);
    v.betaDeg = Param(in, f.at.beta);
    v.H = Param(in, f.at.upperLength);
    v.l = Param(in, f.at.lowerLength);
    v.T = Param(in, f.at.pipeWall);
    v.alpha = v.alphaDeg * kDegree;
    v.beta = v.betaDeg * kDegree;
    // The knee's distance from the pipe's axis: the lower length projected on x, counted from the
    // pipe's outer surface.
    const double knee = v.l * std::sin(v.beta) + v.D / 2;
    v.K = knee / std::sin(v.alpha);
    // Chosen so that both axes reach the same z at the knee. With D 200, l 100, alpha 90 and beta
    // 30 degrees, knee is 150, K is 150 and zBeta is -259.8.
    v.zBeta = knee * (1 / std::tan(v.alpha) - 1 / std::tan(v.beta));
    return v;
}

// The derived values are computed before any condition is tested, so an angle of 0 reaches the
// conditions with K or zBeta not finite.
int CheckSpecialSaddle(const SpecialSaddleFigure& f, fw::CalcInput* input) {
    return RunChecks(input, SpecialSaddleValuesOf(f, input), f.conditions);
}

}  // namespace fig::saddles
