// The special saddle on a round pipe (055000): a kinked round branch of one
// diameter on the pipe.  The upper piece, its axis leaving the pipe's axis
// at the angle alpha, runs from the pipe to the branch's top end; the lower
// piece, less inclined (beta < alpha), fills the room between the pipe and
// the mitre (the knee) on the branch's lower half only, while on the upper
// half the upper piece reaches down to the pipe itself.  The pipe's axis is
// the z axis, the branch leaves towards +x in the plane y = 0.
//
// Upper piece, 2b + 2 points (b divisions per half circle; closed with a
// copy of point 0 in 3D): 0 .. b its intersection with the pipe over the
// upper half of its cross-section, b + 1 .. 2b + 1 the knee over the lower
// half, each paired with the top end.  Lower piece, b + 3 points: 1 .. b + 1
// its intersection with the pipe paired with the knee, 0 and b + 2 the
// upper piece's intersection on the two side lines y = -r and y = +r (flat
// triangles closing the step between the two intersection curves).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "figures/common/conditions.h"
#include "figure_input.h"
#include "technology_pass.h"

namespace fig::saddles {

struct SpecialSaddlePositions {
    int8_t pipeDiameter, branchWall, branchDiameter, pipeLength, position, alpha, beta;
    int8_t upperLength, lowerLength, pipeWall;

    static constexpr auto Names() {
        using P = SpecialSaddlePositions;
        return std::to_array<PositionName<P>>(
            {{&P::pipeDiameter, "D"}, {&P::branchWall, "t"}, {&P::branchDiameter, "d"}, {&P::pipeLength, "L"},
             {&P::position, "p"}, {&P::alpha, "alpha"}, {&P::beta, "beta"}, {&P::upperLength, "H"},
             {&P::lowerLength, "l"}, {&P::pipeWall, "T"}});
    }
};

// The outer sizes a check reads, angles in radians.
struct SpecialSaddleValues {
    double D, t, d, L, p, alphaDeg, betaDeg, H, l, T;
    double alpha, beta;
    double K;      // distance of the knee's centre from the origin along the upper axis
    double zBeta;  // where the lower axis meets the pipe's axis
};

using SpecialSaddleChecks = Checks<SpecialSaddleValues>;

struct SpecialSaddleFigure {
    const char* code;
    SpecialSaddlePositions at;
    SpecialSaddleChecks conditions;
    const tech::TechnologyVariant& variant;        // the upper piece's pass
    const tech::TechnologyVariant& secondVariant;  // the lower piece's pass
    const tech::TechnologyVariant& bodyVariant;    // the pipe sheet's pass
};

constexpr int UpperPoints(int b) { return 2 * b + 2; }
constexpr int LowerPoints(int b) { return b + 3; }
constexpr int HolePoints(int b) { return 2 * b + 3; }

// The upper piece: 2b + 2 points for the development surface (reversed with
// option 7 at 1), closed with point 2b + 2 for the outer and inner ones.
void BuildUpperPiece(const SpecialSaddleFigure& f, const fw::CalcInput* input, int side, fw::Point3* first,
                     fw::Point3* second, int b);
// The lower piece: b + 3 points (reversed on the development surface with
// option 7 at 1).
void BuildLowerPiece(const SpecialSaddleFigure& f, const fw::CalcInput* input, int side, fw::Point3* first,
                     fw::Point3* second, int b);
// The whole pipe (count + 1 points per ring).
void BuildSpecialPipeRings(const SpecialSaddleFigure& f, const fw::CalcInput* input, int side, fw::Point3* ringA,
                           fw::Point3* ringB, int count);
// The hole's outline, 2b + 3 points, on the development of the pipe's
// polygon of `divisions` chords.
void BuildSpecialHoleOutline(const SpecialSaddleFigure& f, const fw::CalcInput* input, int side, fw::Point2* out,
                             int b, int divisions);

// Three sheets: the pipe with the hole, the upper piece, the lower piece.
int DevelopSpecialSaddle(const SpecialSaddleFigure& f, const fw::CalcInput* input, fw::PlaneResult* plane);
// Three bodies: the pipe in three parts (13 surfaces), the upper piece (4),
// the lower piece (5).
int MeshSpecialSaddle(const SpecialSaddleFigure& f, const fw::CalcInput* input, fw::SpaceResult* space);
// The pieces' bend lines: the upper piece with one division more less the
// last point of its first half (no zero-width facet on the side line), 2n + 3
// points; the lower piece with one division more, n + 4 points.
void UpperBendLineContours(const SpecialSaddleFigure& f, const fw::CalcInput* input, fw::Point3** first,
                           fw::Point3** second, int n);
void LowerBendLineContours(const SpecialSaddleFigure& f, const fw::CalcInput* input, fw::Point3** first,
                           fw::Point3** second, int n);

SpecialSaddleValues SpecialSaddleValuesOf(const SpecialSaddleFigure& f, const fw::CalcInput* input);
int CheckSpecialSaddle(const SpecialSaddleFigure& f, fw::CalcInput* input);

// ---- the conditions, in the order of the description files' records ------------------

namespace detail {

using XV = SpecialSaddleValues;
using XC = Check<XV>;

inline bool Kinked(const XV& v) { return v.alphaDeg > v.betaDeg; }

inline constexpr std::array<XC, 19> kSpecialSaddleChecks{{
    {"pipediameter", [](const XV& v) { return v.D > 0; }},
    {"branchdiameter", [](const XV& v) { return v.d > 0; }},
    {"pipewall", [](const XV& v) { return v.T > 0; }},
    {"branchwall", [](const XV& v) { return v.t > 0; }},
    {"pipelength", [](const XV& v) { return v.L > 0; }},
    {"upperlength", [](const XV& v) { return v.H > 0; }},
    {"lowerlength", [](const XV& v) { return v.l > 0; }},
    {"pipediameterwall", [](const XV& v) { return v.D > 2 * v.T; }},
    {"branchdiameterwall", [](const XV& v) { return v.d > 2 * v.t; }},
    {"alphapositive", [](const XV& v) { return v.alphaDeg > 0; }},
    {"alphamax", [](const XV& v) { return v.alphaDeg <= 90; }},
    {"betapositive", [](const XV& v) { return v.betaDeg > 0; }},
    {"betamax", [](const XV& v) { return v.betaDeg < 90; }},
    // Narrower than the pipe on the inner surfaces too: beyond it the
    // branch's angle on the pipe is the arc sine of a number above 1.
    {"pipewider", [](const XV& v) { return v.d < v.D && v.d - 2 * v.t < v.D - 2 * v.T; }},
    {.name = "kinked", .holds = &Kinked, .stopUnless = &Kinked},
    {.name = "startclear",
     .holds = [](const XV& v) { return v.p > v.d / 2 / std::sin(v.beta) - v.D / 2 / std::tan(v.beta) - v.zBeta; },
     .gated = true},
    {.name = "endclear",
     .holds = [](const XV& v) { return v.p < v.L - v.d / 2 / std::sin(v.alpha) - v.D / 2 / std::tan(v.alpha); },
     .gated = true},
    {.name = "topoutside",
     .holds = [](const XV& v) { return v.H > v.d / 2 * std::cos(v.alpha) + v.D / 2 / std::sin(v.alpha); },
     .gated = true},
    {.name = "topbeyondknee",
     .holds = [](const XV& v) { return v.H > std::tan((v.alpha - v.beta) / 2) * (v.d / 2) + v.K; },
     .gated = true},
}};

}  // namespace detail

inline constexpr const auto& kSpecialSaddleChecks = detail::kSpecialSaddleChecks;

}  // namespace fig::saddles
