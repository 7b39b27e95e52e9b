// Branch pipes on a round pipe: the body a straight pipe about the z axis,
// the branch leaving it towards +x with its axis in the plane y = offset,
// inclined by beta to the body's axis.  The branch is a cylinder (030000 on
// the body's axis, 030100 offset sideways), a cone (031000 on the body's
// axis, 031100 offset sideways) or a cylinder with an oblique, turned far end
// (030212, offset sideways, with a hole-offset sheet).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "branch_on_body.h"
#include "figures/common/conditions.h"
#include "figure_input.h"
#include "technology_pass.h"

namespace fig::branches {

// The rows whose positions struct names its members (figure_input.h)
// beside the family's own overloads.
using fig::ParameterCount;
using fig::ParameterNames;

enum class BranchForm : int32_t {
    kCone,       // conical or cylindrical, the far end square to the axis
    kTiltedEnd,  // cylindrical, the far end tilted and turned
};

// Parameter positions; -1 where the figure has none.
struct PipePositions {
    int8_t bodyDiameter, bodyWall, bodyLength, position;
    int8_t branchDiameter, branchWall, beta, branchLength, coneAngle, offset;
    int8_t turn, tilt, holeOffset;

    static constexpr auto Names() {
        using P = PipePositions;
        return std::to_array<PositionName<P>>(
            {{&P::bodyDiameter, "D"}, {&P::bodyWall, "tD"}, {&P::bodyLength, "L"}, {&P::position, "z"},
             {&P::branchDiameter, "d"}, {&P::branchWall, "td"}, {&P::beta, "beta"}, {&P::branchLength, "l"},
             {&P::coneAngle, "cone"}, {&P::offset, "y"}, {&P::turn, "turn"}, {&P::tilt, "tilt"},
             {&P::holeOffset, "offsetwidth"}});
    }
};

struct PipeBranchFigure;

// The values a check reads, angles in radians.
struct PipeValues {
    const fw::CalcInput* input;
    const PipeBranchFigure* figure;
    roundbodies::BranchOnBody method;
    double D, tD, L, z, d, td, betaDeg, l, coneDeg, y, holeOffset;
    double beta, alpha, R;
    double dAxis;  // the branch's outside diameter where its axis meets the body's surface
};

using PipeChecks = Checks<PipeValues>;

struct PipeBranchFigure {
    const char* code;
    BranchForm form;
    PipePositions at;
    PipeChecks conditions;
    const tech::TechnologyVariant& variant;  // the branch sheet's pass
    const tech::TechnologyVariant& bodyVariant;
};

// 0, 1 and 2 wall thicknesses off the outside diameter for the outer,
// development and inner surfaces.
inline double Walls(int side) { return 1.0 - side; }

// A conical branch of radius r at its far end (alpha half the cone angle,
// positive when it widens towards the body, 0 for a cylinder), its axis
// from (0, offset, 0) tilted by beta from the z axis towards +x, the far
// end's centre `length` along it.
struct ConeBranch {
    double r, alpha, beta, length, offset;
};

// Fills the far-end ring b and the near ring a at the axis point, ring
// angles from -90 degrees plus option 21; when the cone closes before the
// axis point every near point is its apex.  Returns the apex's distance
// along the axis in that case, else 0.
double BuildConeBranchRings(const ConeBranch& c, const fw::CalcInput* input, fw::Point3* a, fw::Point3* b,
                            int count);

// Ring builders of the method (the branch's first ring on the plane x = 0);
// forBendLines builds the rings of the branch pass: the far end square to
// the axis, the near ring always on x = 0.
void BuildPipeBodyRings(const PipeBranchFigure& f, const fw::CalcInput* input, int side, fw::Point3* ringA,
                        fw::Point3* ringB, int count);
void BuildPipeBranchRings(const PipeBranchFigure& f, const fw::CalcInput* input, int side, fw::Point3* ringA,
                          fw::Point3* ringB, int count, bool forBendLines);

// The values of a figure's check.
PipeValues PipeValuesOf(const PipeBranchFigure& f, const roundbodies::BranchOnBody& method,
                        const fw::CalcInput* input);

// Every generator of the outer and of the inner branch surface meets the
// body.
bool BranchMeetsBody(const PipeValues& v);
// No point of the outer far end lies within the body's outer radius of the
// body's axis.
bool FarEndClearOfBody(const PipeValues& v);

int CheckPipeBranch(const PipeBranchFigure& f, const roundbodies::BranchOnBody& method, fw::CalcInput* input);

// ---- the conditions, in the order of the description files' records ------------------

namespace detail {

using V = PipeValues;
using C = Check<V>;

// The plain bounds of every branch pipe.
inline constexpr std::array<C, 10> kBounds{{
    {"bodydiameter", [](const V& v) { return v.D > 0; }},
    {"branchdiameter", [](const V& v) { return v.d > 0; }},
    {"bodywall", [](const V& v) { return v.tD > 0; }},
    {"branchwall", [](const V& v) { return v.td > 0; }},
    {"bodylength", [](const V& v) { return v.L > 0; }},
    {"branchlength", [](const V& v) { return v.l > 0; }},
    {"bodydiameterwall", [](const V& v) { return v.D > 2 * v.tD; }},
    {"branchdiameterwall", [](const V& v) { return v.d > 2 * v.td; }},
    {"anglepositive", [](const V& v) { return v.betaDeg > 0; }},
    {"anglemax", [](const V& v) { return v.betaDeg <= 90; }},
}};

// ---- conical branches (031000, 031100): the later formulas need a cone
// angle within +-90 degrees and every plain bound.
inline constexpr std::array<C, 2> kConeLimits{{
    {"conemin", [](const V& v) { return v.coneDeg >= -90; }},
    {"conemax", [](const V& v) { return v.coneDeg <= 90; }, false, false,
     [](const V& v) { return v.coneDeg <= 90; }},
}};
inline constexpr std::array<C, 2> kConeOffset{{
    {.name = "offset", .holds = [](const V& v) { return (v.D - v.dAxis) / 2 > std::abs(v.y); }, .gated = true},
    {.name = "offsetwall",
     .holds = [](const V& v) { return (v.D - v.dAxis) / 2 - v.tD + v.td > std::abs(v.y); },
     .gated = true},
}};
inline constexpr std::array<C, 7> kConePlacement{{
    {.name = "positionstart",
     .holds = [](const V& v) {
         const double sb = std::sin(v.beta), cb = std::cos(v.beta), sa = std::sin(v.alpha);
         return v.z > v.dAxis / 2 * (sa * cb / sb / std::sin(v.beta - v.alpha) + 1 / sb) - v.R * cb / sb;
     },
     .gated = true},
    {.name = "positionend",
     .holds = [](const V& v) {
         const double sb = std::sin(v.beta), cb = std::cos(v.beta), sa = std::sin(v.alpha);
         return v.z < v.L - v.R * cb / sb - v.dAxis / 2 * (1 / sb - sa * cb / sb / std::sin(v.beta + v.alpha));
     },
     .gated = true},
    {.name = "branchoutside",
     .holds = [](const V& v) { return v.l > v.d / 2 * std::cos(v.beta) + v.R / std::sin(v.beta); },
     .gated = true},
    {.name = "axisdiameter", .holds = [](const V& v) { return v.dAxis > 0; }, .gated = true},
    {.name = "axisdiameterwall", .holds = [](const V& v) { return v.dAxis > 2 * v.td; }, .gated = true},
    {.name = "bodywider", .holds = [](const V& v) { return v.D > v.dAxis; }, .gated = true},
    {.name = "hit", .holds = [](const V& v) { return BranchMeetsBody(v); }, .gated = true},
}};

// ---- cylindrical branches (030000, 030100, 030212): the later formulas
// divide by sin beta and need the branch on the body.
inline constexpr bool BodyWider(const V& v) { return v.D > v.d; }
inline constexpr bool OffsetWall(const V& v) { return (v.D - v.d) / 2 - v.tD + v.td > std::abs(v.y); }
inline constexpr std::array<C, 1> kBodyWider{{{"bodywider", &BodyWider}}};
inline constexpr std::array<C, 1> kBodyWiderStops{{{.name = "bodywider",
                                                    .holds = &BodyWider,
                                                    .stopUnless = &BodyWider}}};
inline constexpr std::array<C, 2> kCylinderOffset{{
    {"offset", [](const V& v) { return (v.D - v.d) / 2 > std::abs(v.y); }},
    {.name = "offsetwall", .holds = &OffsetWall, .stopUnless = &OffsetWall},
}};
inline constexpr std::array<C, 3> kCylinderPlacement{{
    {.name = "positionstart",
     .holds = [](const V& v) { return v.z > v.d / 2 / std::sin(v.beta) - v.R * std::cos(v.beta) / std::sin(v.beta); },
     .gated = true},
    {.name = "positionend",
     .holds = [](const V& v) {
         return v.z < v.L - v.d / 2 / std::sin(v.beta) - v.R * std::cos(v.beta) / std::sin(v.beta);
     },
     .gated = true},
    {.name = "branchoutside",
     .holds = [](const V& v) { return v.l > v.R / std::sin(v.beta) + v.d / 2 * std::cos(v.beta); },
     .gated = true},
}};
inline constexpr std::array<C, 2> kTiltedEndTail{{
    {.name = "holeoffset", .holds = [](const V& v) { return v.holeOffset > 0; }, .gated = true},
    {.name = "farend", .holds = [](const V& v) { return FarEndClearOfBody(v); }, .gated = true},
}};

}  // namespace detail

inline constexpr auto kCentredConeChecks =
    Join(Join(detail::kBounds, detail::kConeLimits), detail::kConePlacement);
inline constexpr auto kOffsetConeChecks =
    Join(Join(Join(detail::kBounds, detail::kConeLimits), detail::kConeOffset), detail::kConePlacement);
inline constexpr auto kCentredPipeChecks =
    Join(Join(detail::kBounds, detail::kBodyWiderStops), detail::kCylinderPlacement);
inline constexpr auto kOffsetPipeChecks =
    Join(Join(Join(detail::kBounds, detail::kBodyWider), detail::kCylinderOffset), detail::kCylinderPlacement);
inline constexpr auto kTiltedEndChecks = Join(kOffsetPipeChecks, detail::kTiltedEndTail);

}  // namespace fig::branches
