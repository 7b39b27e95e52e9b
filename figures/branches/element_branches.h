// Branch pipes on an element, a round-to-round transition whose upper end
// may be offset along x and inclined: a cylindrical branch on the element's
// axis (040000) or shifted sideways (040100), a conical one (041000, 041100);
// and on a cone, the element with coaxial, square ends (100000, 100100 shifted
// sideways), whose dividing plane is x = 0.
//
// The element's lower end (diameter D1) lies in the plane z = -a about the z
// axis, its upper end (D2) about (e, 0, H - a), inclined by gamma about y.
// The branch's axis leaves (0, y0, 0) inclined by beta from z towards +x;
// its near ring lies in the dividing plane H x - e (z + a) = 0 through both
// end centres, on whose +x side the branch stands.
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

// Parameter positions; -1 where the figure has none.
struct ElementPositions {
    int8_t upperDiameter, gamma, branchWall, branchDiameter, height, depth, beta, branchLength;
    int8_t lowerDiameter, offset, upperOffset, coneAngle, elementWall;

    static constexpr auto Names() {
        using P = ElementPositions;
        return std::to_array<PositionName<P>>(
            {{&P::upperDiameter, "D2"}, {&P::gamma, "gamma"}, {&P::branchWall, "tb"}, {&P::branchDiameter, "D"},
             {&P::height, "H"}, {&P::depth, "a"}, {&P::beta, "beta"}, {&P::branchLength, "L"},
             {&P::lowerDiameter, "D1"}, {&P::offset, "y0"}, {&P::upperOffset, "e"}, {&P::coneAngle, "cone"},
             {&P::elementWall, "te"}});
    }
};

struct ElementValues {
    const fw::CalcInput* input;
    roundbodies::BranchOnBody method;
    double D1, D2, D, te, tb, H, L, betaDeg, gammaDeg, coneDeg, e, y0, a;
};

using ElementChecks = Checks<ElementValues>;

struct ElementBranchFigure {
    const char* code;
    ElementPositions at;
    ElementChecks conditions;
    const tech::TechnologyVariant& variant;  // the branch sheet's pass
    const tech::TechnologyVariant& bodyVariant;
};

void BuildElementBodyRings(const ElementBranchFigure& f, const fw::CalcInput* input, int side, fw::Point3* lower,
                           fw::Point3* upper, int count);
void BuildElementBranchRings(const ElementBranchFigure& f, const fw::CalcInput* input, int side, fw::Point3* base,
                             fw::Point3* free, int count);
// 1 on the +x side of the dividing plane, -1 on it or beyond.
int IsOnElementBranchSide(const ElementBranchFigure& f, const fw::CalcInput* input, const fw::Point3* point);

int CheckElementBranch(const ElementBranchFigure& f, const roundbodies::BranchOnBody& method, fw::CalcInput* input);

// ---- the conditions, in the order of the description files' records ------------------

namespace detail {

using EV = ElementValues;
using EC = Check<EV>;

inline bool SinBetaNotZero(const EV& v) { return std::abs(std::sin(v.betaDeg * kDegree)) >= 1e-6; }
inline bool ElementHit(const EV& v) { return roundbodies::BranchMeetsBody(v.input, v.method); }

inline constexpr std::array<EC, 12> kRoundEndsBounds{{
    {"lowerdiameter", [](const EV& v) { return v.D1 > 0; }},
    {"upperdiameter", [](const EV& v) { return v.D2 > 0; }},
    {"branchdiameter", [](const EV& v) { return v.D > 0; }},
    {"elementwall", [](const EV& v) { return v.te > 0; }},
    {"branchwall", [](const EV& v) { return v.tb > 0; }},
    {"height", [](const EV& v) { return v.H > 0; }},
    {"branchlength", [](const EV& v) { return v.L > 0; }},
    {"lowerdiameterwall", [](const EV& v) { return v.D1 > 2 * v.te; }},
    {"upperdiameterwall", [](const EV& v) { return v.D2 > 2 * v.te; }},
    {"branchdiameterwall", [](const EV& v) { return v.D > 2 * v.tb; }},
    {"anglepositive", [](const EV& v) { return v.betaDeg > 0; }},
    {"anglemax", [](const EV& v) { return v.betaDeg <= 90; }},
}};
inline constexpr std::array<EC, 2> kInclination{{
    {"inclinationmin", [](const EV& v) { return v.gammaDeg > -90; }},
    {"inclinationmax", [](const EV& v) { return v.gammaDeg <= 90; }},
}};
inline constexpr auto kElementBounds = Join(kRoundEndsBounds, kInclination);
// The hit test only for sound bounds (040000), or whatever failed before it
// unless sin beta is 0 (040100).
inline constexpr std::array<EC, 1> kElementHitGated{{{.name = "hit", .holds = &ElementHit, .gated = true}}};
inline constexpr std::array<EC, 1> kElementHitUnlessAxial{{{.name = "hit",
                                                            .holds = &ElementHit,
                                                            .stopUnless = &SinBetaNotZero}}};

// The conical branch: its cone angle and its width against the element's.
template <bool OffsetCounts>
inline bool ConeFitsElement(const EV& v) {
    const double delta = OffsetCounts ? 2 * std::abs(v.e) : 0.0;
    return v.D < std::max(v.D1, v.D2) - delta -
                     std::tan(v.coneDeg * kDegree / 2) *
                         (2 * v.L - std::min(v.D1, v.D2) / std::sin(v.betaDeg * kDegree));
}
template <bool OffsetCounts>
inline constexpr std::array<EC, 4> kElementCone{{
    {"conemin", [](const EV& v) { return v.coneDeg >= 0; }},
    {"conemax", [](const EV& v) { return v.coneDeg < 90; }},
    {.name = "conefits", .holds = &ConeFitsElement<OffsetCounts>, .gated = true},
    {.name = "hit", .holds = &ElementHit, .gated = true},
}};

// ---- the branch on a cone (100000, 100100): where the branch's footprint
// lies on the mantle.  phi the mantle's inclination from the axis, d the
// distance along the branch axis from the axis point to the outer mantle.
struct Footprint {
    double r, phi, sigma, d, beta;
    double Along() const { return r * std::cos(phi) / sigma; }   // up and down along z
    double Across() const { return r * std::sin(phi) / sigma; }  // in and out along x
};
inline Footprint FootprintOf(const EV& v) {
    Footprint f{};
    f.r = v.D / 2;
    f.beta = v.betaDeg * kDegree;
    f.phi = std::atan2(v.D1 - v.D2, 2 * v.H);
    f.sigma = std::sin(f.phi + f.beta);
    f.d = (v.D1 * v.H - (v.D1 - v.D2) * v.a) / ((v.D1 - v.D2) * std::cos(f.beta) + 2 * v.H * std::sin(f.beta));
    return f;
}
inline bool AboveLowerEnd(const EV& v) {
    const Footprint f = FootprintOf(v);
    return v.a > f.Along() - f.d * std::cos(f.beta);
}
inline bool BelowUpperEnd(const EV& v) {
    const Footprint f = FootprintOf(v);
    return v.a < v.H - f.d * std::cos(f.beta) - f.Along();
}
inline bool FreeEndOutside(const EV& v) {
    const Footprint f = FootprintOf(v);
    const double sb = std::sin(f.beta), cb = std::cos(f.beta);
    return v.L * sb - f.r * cb > f.d * sb - f.Across() && v.L * sb + f.r * cb > f.d * sb + f.Across();
}
template <bool Gated>
inline constexpr std::array<EC, 4> kConeBodyPlacement{{
    {"abovelowerend", &AboveLowerEnd, false, Gated, Gated ? nullptr : &SinBetaNotZero},
    {"belowupperend", &BelowUpperEnd, false, Gated},
    {"freeendoutside", &FreeEndOutside, false, Gated},
    {"hit", &ElementHit, false, Gated},
}};
inline constexpr std::array<EC, 2> kConeBodyOffset{{
    {"offset", [](const EV& v) { return (v.D1 - v.D) / 2 > std::abs(v.y0); }},
    {"offsetwall", [](const EV& v) { return (v.D1 - v.D) / 2 - v.te + v.tb > std::abs(v.y0); }},
}};

}  // namespace detail

inline constexpr auto kConeBodyChecks = Join(detail::kRoundEndsBounds, detail::kConeBodyPlacement<true>);
inline constexpr auto kConeBodyOffsetChecks =
    Join(Join(detail::kRoundEndsBounds, detail::kConeBodyOffset), detail::kConeBodyPlacement<false>);

inline constexpr auto kElementPipeChecks = Join(detail::kElementBounds, detail::kElementHitGated);
inline constexpr auto kElementOffsetPipeChecks = Join(detail::kElementBounds, detail::kElementHitUnlessAxial);
inline constexpr auto kElementConeChecks = Join(detail::kElementBounds, detail::kElementCone<false>);
inline constexpr auto kElementOffsetConeChecks = Join(detail::kElementBounds, detail::kElementCone<true>);

}  // namespace fig::branches
