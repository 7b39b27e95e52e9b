// The box on a round pipe (052000, and 052200 with its top circle shifted
// along the pipe): a rectangular foot seated on the pipe, its long sides
// along the pipe's generators, its two ends cut by plane end walls that
// slope up to a top circle in the plane x = H.  The pipe's axis is the z
// axis, the box stands on its +x side, the foot's centre at z = 0.
//
// Box ring of 6n + 9 points (n divisions per quarter of the top circle):
// 0 the middle of the +y side (the seam), 1 .. n+1 the corner fan +y +z,
// n+2 .. 2n+2 the +z end curve, 2n+3 .. 3n+3 the fan -y +z, 3n+4 the middle
// of the -y side, 3n+5 .. 4n+5 the fan -y -z, 4n+6 .. 5n+6 the -z end curve,
// 5n+7 .. 6n+7 the fan +y -z, 6n+8 the seam again.  The long sides and the
// end walls are plane; the bend lines lie in the four corner fans.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "figures/common/conditions.h"
#include "figure_input.h"
#include "technology_pass.h"

namespace fig::saddles {

// Parameter positions; the top shift is -1 where the figure has none.
struct BoxPositions {
    int8_t pipeDiameter, boxWall, topDiameter, pipeLength, position, topShift;
    int8_t footLength, footWidth, height, pipeWall;

    static constexpr auto Names() {
        using P = BoxPositions;
        return std::to_array<PositionName<P>>(
            {{&P::pipeDiameter, "D"}, {&P::boxWall, "s"}, {&P::topDiameter, "d"}, {&P::pipeLength, "L"},
             {&P::position, "p"}, {&P::topShift, "v"}, {&P::footLength, "l"}, {&P::footWidth, "w"},
             {&P::height, "H"}, {&P::pipeWall, "t"}});
    }
};

// The exception of the last condition: the tangent from the top circle's
// edge need not clear the foot when the top is at least as wide as the pipe
// (052200) or as the foot (052000).
enum class TopWiderThan : int32_t { kPipe, kFoot };

// The outer sizes a check reads.
struct BoxValues {
    double D, s, d, L, p, v, l, w, H, t;
    TopWiderThan rule;
    double X;       // width across the pipe's axis of the foot's long sides, sqrt(D^2 - w^2)
    double b1, b2;  // inclinations of the +z and -z end walls
};

using BoxChecks = Checks<BoxValues>;

struct BoxFigure {
    const char* code;
    BoxPositions at;
    TopWiderThan rule;
    BoxChecks conditions;
    const tech::TechnologyVariant& variant;      // the box sheet's pass
    const tech::TechnologyVariant& bodyVariant;  // the pipe sheet's pass
};

// The points of the box ring.
constexpr int BoxRingPoints(int n) { return 6 * n + 9; }

// Foot ring on the pipe and top ring, 6n + 9 points each, for the surface
// side; reversed on the development surface with option 7 at 1.
void BuildBoxRings(const BoxFigure& f, const fw::CalcInput* input, int side, fw::Point3* foot, fw::Point3* top,
                   int n);
// The whole pipe (nB + 1 points per ring), from z = -p to z = L - p.
void BuildBoxPipeRings(const BoxFigure& f, const fw::CalcInput* input, int side, fw::Point3* ringA,
                       fw::Point3* ringB, int nB);

// Plane geometry: the pipe with the foot outline as its hole, the box.
int DevelopBox(const BoxFigure& f, const fw::CalcInput* input, fw::PlaneResult* plane);
// Space geometry: the pipe in three parts around the opening (13
// surfaces), the box (4).
int MeshBox(const BoxFigure& f, const fw::CalcInput* input, fw::SpaceResult* space);
// The box pass's bend lines: the rings with one division more, less both
// end curves and the middle of the -y side (4n + 10 points left).
void BoxBendLineContours(const BoxFigure& f, const fw::CalcInput* input, fw::Point3** foot, fw::Point3** top,
                         int n);

BoxValues BoxValuesOf(const BoxFigure& f, const fw::CalcInput* input);
int CheckBox(const BoxFigure& f, fw::CalcInput* input);

// ---- the conditions, in the order of the description files' records ------------------

namespace detail {

using BV = BoxValues;
using BC = Check<BV>;

// How far an end wall leaning outwards carries its curve beyond the foot's
// end on the pipe's crest.
inline double EndReach(const BV& v, double b) { return std::max(0.0, std::tan(b) * (v.X - v.D) / 2); }
inline bool FootFits(const BV& v) { return v.w <= v.D && v.w - 2 * v.s <= v.D - 2 * v.t; }
inline bool StartClear(const BV& v) { return v.p - v.l / 2 > EndReach(v, v.b2); }
inline bool EndClear(const BV& v) { return v.L - v.p - v.l / 2 > EndReach(v, v.b1); }
inline bool TangentClear(const BV& v) {
    const bool wide = v.rule == TopWiderThan::kPipe ? v.D <= v.d : v.d >= v.w;
    return std::atan2(v.d / 2, v.H) + std::acos((v.D / 2) / std::sqrt(v.d * v.d / 4 + v.H * v.H)) >
               std::asin(v.w / v.D) ||
           wide;
}

inline constexpr std::array<BC, 18> kBoxChecks{{
    {"pipediameter", [](const BV& v) { return v.D > 0; }},
    {"topdiameter", [](const BV& v) { return v.d > 0; }},
    {"pipewall", [](const BV& v) { return v.t > 0; }},
    {"boxwall", [](const BV& v) { return v.s > 0; }},
    {"position", [](const BV& v) { return v.p > 0; }},
    {"pipelength", [](const BV& v) { return v.L > 0; }},
    {"height", [](const BV& v) { return v.H > 0; }},
    {"footlength", [](const BV& v) { return v.l > 0; }},
    {"footwidth", [](const BV& v) { return v.w > 0; }},
    {"pipediameterwall", [](const BV& v) { return v.D > 2 * v.t; }},
    {"topdiameterwall", [](const BV& v) { return v.d > 2 * v.s; }},
    {"footlengthwall", [](const BV& v) { return v.l > 2 * v.s; }},
    {"footwidthwall", [](const BV& v) { return v.w > 2 * v.s; }},
    {"heightpipe", [](const BV& v) { return v.D < 2 * v.H; }},
    // The foot's width must have room on the pipe, on its inner surface
    // too: beyond it the long sides' position is the root of a negative
    // number.
    {.name = "footfits", .holds = &FootFits, .stopUnless = &FootFits},
    // After the stop every later condition waits for all the earlier ones;
    // the last also for the one before it, itself a stop.
    {.name = "startclear", .holds = &StartClear, .gated = true},
    {.name = "endclear", .holds = &EndClear, .gated = true},
    {.name = "tangent",
     .holds = [](const BV& v) { return StartClear(v) && EndClear(v) && TangentClear(v); },
     .gated = true},
}};

}  // namespace detail

inline constexpr const auto& kBoxChecks = detail::kBoxChecks;

}  // namespace fig::saddles
