// The vertical saddles on a round pipe (053000, and 053200 with its top
// circle shifted along the pipe): a transition from a round top opening in
// the plane x = X to an oblong foot on the pipe, whose long straight sides
// run across the pipe.  The pipe's axis is the z axis, the saddle stands on
// its +x side, the foot's centre at z = 0.
//
// Saddle curves of 8b + 1 points (b divisions per quarter), top circle
// first, foot second: 0 .. b the first half of the straight side at z = -u
// (0 its middle, the seam), b .. 3b the half circles on the side y < 0,
// 3b .. 5b the straight side at z = +u, 5b .. 7b the half circles on y > 0,
// 7b .. 8b back to the seam.  Each straight side meets one top point (a
// plane face); the half circles pair with the top's (the curved parts).
// Every foot point lies on the pipe where its generator, seen from the top,
// first meets it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "figures/common/conditions.h"
#include "figure_input.h"
#include "technology_pass.h"

namespace fig::saddles {

// Parameter positions; the top shift is -1 where the figure has none.
struct VerticalSaddlePositions {
    int8_t pipeDiameter, saddleWall, topDiameter, pipeLength, position, topShift;
    int8_t footWidth, height, pipeWall, footLength;

    static constexpr auto Names() {
        using P = VerticalSaddlePositions;
        return std::to_array<PositionName<P>>(
            {{&P::pipeDiameter, "D"}, {&P::saddleWall, "t"}, {&P::topDiameter, "d"}, {&P::pipeLength, "L"},
             {&P::position, "p"}, {&P::topShift, "Z"}, {&P::footWidth, "W"}, {&P::height, "X"}, {&P::pipeWall, "T"},
             {&P::footLength, "F"}});
    }
};

struct VerticalSaddleFigure;

// The outer sizes a check reads.
struct VerticalSaddleValues {
    const fw::CalcInput* input;
    const VerticalSaddleFigure* figure;
    double D, t, d, L, p, Z, W, X, T, F;
};

using VerticalSaddleChecks = Checks<VerticalSaddleValues>;

struct VerticalSaddleFigure {
    const char* code;
    VerticalSaddlePositions at;
    VerticalSaddleChecks conditions;
    const tech::TechnologyVariant& variant;      // the saddle sheet's pass
    const tech::TechnologyVariant& bodyVariant;  // the pipe sheet's pass
};

constexpr int SaddleCurvePoints(int b) { return 8 * b + 1; }

// Top circle and foot curve, 8b + 1 points each, for the surface side;
// reversed on the development surface with option 7 at 1.
void BuildVerticalSaddleCurves(const VerticalSaddleFigure& f, const fw::CalcInput* input, int side,
                               fw::Point3* top, fw::Point3* foot, int b);
// The whole pipe (count + 1 points per ring).
void BuildVerticalSaddlePipeRings(const VerticalSaddleFigure& f, const fw::CalcInput* input, int side,
                                  fw::Point3* ringA, fw::Point3* ringB, int count);

int DevelopVerticalSaddle(const VerticalSaddleFigure& f, const fw::CalcInput* input, fw::PlaneResult* plane);
// The pipe in three parts around the hole (12 surfaces), the saddle (4).
int MeshVerticalSaddle(const VerticalSaddleFigure& f, const fw::CalcInput* input, fw::SpaceResult* space);
// The saddle pass's bend lines: the developed saddle's own curves with one
// division more, less the plane faces' generators: the two curved parts
// joined at the ends of the straight side at z = +u (4n + 6 points left).
void VerticalSaddleBendLineContours(const VerticalSaddleFigure& f, const fw::CalcInput* input, fw::Point3** top,
                                    fw::Point3** foot, int n);

// Every foot generator of the outer and of the development surface, at
// max(body count, saddle divisions) divisions per quarter, meets the pipe
// within its length and on its +x half.
bool FootOnPipe(const VerticalSaddleValues& v);

VerticalSaddleValues VerticalSaddleValuesOf(const VerticalSaddleFigure& f, const fw::CalcInput* input);
int CheckVerticalSaddle(const VerticalSaddleFigure& f, fw::CalcInput* input);

// ---- the conditions, in the order of the description files' records ------------------

namespace detail {

using SV = VerticalSaddleValues;
using SC = Check<SV>;

// No condition stops the check; the two size relations 13 and 14 are hints.
inline constexpr std::array<SC, 20> kVerticalSaddleChecks{{
    {"pipediameter", [](const SV& v) { return v.D > 0; }},
    {"topdiameter", [](const SV& v) { return v.d > 0; }},
    {"pipewall", [](const SV& v) { return v.T > 0; }},
    {"saddlewall", [](const SV& v) { return v.t > 0; }},
    {"position", [](const SV& v) { return v.p > 0; }},
    {"pipelength", [](const SV& v) { return v.L > 0; }},
    {"height", [](const SV& v) { return v.X > 0; }},
    {"footwidth", [](const SV& v) { return v.W > 0; }},
    {"footlength", [](const SV& v) { return v.F > 0; }},
    {"pipediameterwall", [](const SV& v) { return v.D > 2 * v.T; }},
    {"topdiameterwall", [](const SV& v) { return v.d > 2 * v.t; }},
    {"footwidthwall", [](const SV& v) { return v.W > 2 * v.t; }},
    {"footlengthwall", [](const SV& v) { return v.F > 2 * v.t; }},
    {.name = "topnarrower", .holds = [](const SV& v) { return v.d < v.W; }, .hint = true},
    {.name = "pipewider", .holds = [](const SV& v) { return v.D > v.d; }, .hint = true},
    {"footoblong", [](const SV& v) { return v.W < v.F; }},
    {"heightpipe", [](const SV& v) { return v.X > v.D / 2; }},
    {"footonpipe", &FootOnPipe},
    {"startclear", [](const SV& v) { return v.p > v.W / 2; }},
    {"endclear", [](const SV& v) { return v.p < v.L - v.W / 2; }},
}};

}  // namespace detail

inline constexpr const auto& kVerticalSaddleChecks = detail::kVerticalSaddleChecks;

}  // namespace fig::saddles
