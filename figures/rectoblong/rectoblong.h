// The rectangle-to-oblong transitions: a rectangular duct end at z = 0 joined
// to an oblong end (two half circles joined by straight sides) above it.
//
// Family 017 folds the rectangle end round a sharp inner corner and lets each
// end choose its developed fibre; family 018 gives the rectangle end an inner
// corner radius (one per corner in 018212) and develops the middle fibre.
// The variants place the oblong end concentric, shifted, tilted, shifted and
// tilted, tilted and turned, or tilted about two axes.  A figure is its table
// below; the builder, the check and the exports are shared.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "bend_lines.h"
#include "calc_input.h"
#include "figures/common/conditions.h"
#include "figure_input.h"
#include "placement.h"
#include "records.h"
#include "rings.h"
#include "strip_binding.h"
#include "technology_pass.h"
#include "variants.h"

namespace fig::rectoblong {

enum class RectCorners {
    kFolded,  // 017: sharp inner corner, outer corner radius t, fibre per end
    kRadius,  // 018: given inner corner radius, middle fibre developed
};

// Parameter positions; -1 where the figure has none.
struct RectOblongPositions {
    int8_t a;  // outer side of the rectangle along x
    int8_t b;  // outer side of the rectangle along y
    int8_t L;  // outer length of the oblong along its long axis
    int8_t W;  // outer width of the oblong
    int8_t H;  // height of the oblong's centre above the rectangle
    int8_t dx;
    int8_t dy;
    int8_t t;  // wall thickness
    int8_t r[4];  // inner corner radii r1 (+x,+y), r2 (-x,+y), r3 (-x,-y), r4 (+x,-y)
    int8_t alpha;
    int8_t beta;
    int8_t fibreRect;    // DevelopmentFibre of the rectangle end (017)
    int8_t fibreOblong;  // DevelopmentFibre of the oblong end (017)
};

struct RectOblongFigure;

// What the conditions test: the figure's values (angles in degrees), the
// largest inner corner radius R, and the figure and input for the
// end-crossing contour test.
struct RectOblongConditionValues {
    const RectOblongFigure* figure;
    const fw::CalcInput* input;
    double a, b, L, W, H, t, alpha, beta;
    double R;
    bool radiiNotNegative;  // every inner corner radius at least 0
};
using RectOblongCheck = Check<RectOblongConditionValues>;

// The oblong end's placement: concentric (000) or shifted by dx, dy (100)
// are kOffset; tilted by alpha about the y axis (200, 210 shifted) kTilted;
// shifted, tilted, then turned by beta about the vertical (211) kTurned;
// shifted, turned by beta about its long axis, then tilted (212) kTwoTilts.
struct RectOblongFigure {
    const char* code;
    RectCorners corners;
    Placement placement;
    RectOblongPositions at;
    Checks<RectOblongConditionValues> conditions;
    const tech::TechnologyVariant& variant;
};

// The positions the figure reads, by the names of its data table.
std::vector<NamedPosition> ParameterNames(const RectOblongFigure& figure);

// Fills the rectangle ring (first end) and the oblong ring (second end) for
// `side`, 4n + 9 points each, n the divisions of each quarter arc.
void BuildRectOblongContours(const RectOblongFigure& figure, const fw::CalcInput* input, int side,
                             fw::Point3* rectangle, fw::Point3* oblong, int n);
int CheckRectOblongConditions(const RectOblongFigure& figure, fw::CalcInput* input);

// ---- condition lists ---------------------------------------------------------
namespace checks {
using V = RectOblongConditionValues;
bool EndAbove(const V& v);
inline constexpr RectOblongCheck kHeight{"height", [](const V& v) { return v.H > 0; }};
inline constexpr RectOblongCheck kRadius{"radius", [](const V& v) { return v.R >= 0; }};
inline constexpr RectOblongCheck kRadii{"radii", [](const V& v) { return v.radiiNotNegative; }};
inline constexpr RectOblongCheck kThickness{"thickness", [](const V& v) { return v.t > 0; }};
inline constexpr RectOblongCheck kSideA{"a", [](const V& v) { return v.a > 0; }};
inline constexpr RectOblongCheck kSideB{"b", [](const V& v) { return v.b > 0; }};
inline constexpr RectOblongCheck kLength{"L", [](const V& v) { return v.L > 0; }};
inline constexpr RectOblongCheck kWidth{"W", [](const V& v) { return v.W > 0; }};
// The bound of the rectangle's sides: its largest inner corner radius.
inline constexpr RectOblongCheck kSideACorner{"acorner", [](const V& v) { return v.a > 2 * (v.R + v.t); }};
inline constexpr RectOblongCheck kSideBCorner{"bcorner", [](const V& v) { return v.b > 2 * (v.R + v.t); }};
inline constexpr RectOblongCheck kLengthWall{"Lwall", [](const V& v) { return v.L > 2 * v.t; }};
inline constexpr RectOblongCheck kWidthWall{"Wwall", [](const V& v) { return v.W > 2 * v.t; }};
inline constexpr RectOblongCheck kLonger{"longer", [](const V& v) { return v.L > v.W; }};
inline constexpr RectOblongCheck kAlphaBelow{"alphabelow", [](const V& v) { return v.alpha < 90; }};
inline constexpr RectOblongCheck kAlphaAbove{"alphaabove", [](const V& v) { return v.alpha > -90; }};
inline constexpr RectOblongCheck kBetaBelow{"betabelow", [](const V& v) { return v.beta < 90; }};
inline constexpr RectOblongCheck kBetaAbove{"betaabove", [](const V& v) { return v.beta > -90; }};
// The lower tip of the tilted oblong stays above the rectangle plane.
inline constexpr RectOblongCheck kTipAbove{"tipabove", [](const V& v) {
    return v.H > std::fabs(std::sin(v.alpha * kDegree)) * v.L / 2;
}};
inline constexpr RectOblongCheck kTurnBelow{"turnbelow", [](const V& v) { return v.beta <= 45; }};
inline constexpr RectOblongCheck kTurnAbove{"turnabove", [](const V& v) { return v.beta >= -45; }};
// The outer oblong end lies above the rectangle plane all round.
inline constexpr RectOblongCheck kEndAbove{"endabove", &EndAbove};

inline constexpr std::array<RectOblongCheck, 10> kSizes{
    {kThickness, kSideA, kSideB, kLength, kWidth, kSideACorner, kSideBCorner, kLengthWall, kWidthWall, kLonger}};
inline constexpr std::array<RectOblongCheck, 1> kHeightFirst{{kHeight}};
inline constexpr std::array<RectOblongCheck, 2> kHeightRadius{{kHeight, kRadius}};
inline constexpr std::array<RectOblongCheck, 2> kHeightRadii{{kHeight, kRadii}};
inline constexpr std::array<RectOblongCheck, 3> kTilt{{kAlphaBelow, kAlphaAbove, kTipAbove}};
inline constexpr std::array<RectOblongCheck, 5> kTurn{{kAlphaBelow, kAlphaAbove, kTipAbove, kTurnBelow, kTurnAbove}};
inline constexpr std::array<RectOblongCheck, 5> kTwoTilts{{kAlphaBelow, kAlphaAbove, kBetaBelow, kBetaAbove, kEndAbove}};
}  // namespace checks

inline constexpr auto kFoldedChecks = Join(checks::kHeightFirst, checks::kSizes);
inline constexpr auto kRadiusChecks = Join(checks::kHeightRadius, checks::kSizes);
inline constexpr auto kFourRadiiChecks = Join(checks::kHeightRadii, checks::kSizes);
inline constexpr auto kFoldedTilted = Join(kFoldedChecks, checks::kTilt);
inline constexpr auto kFoldedTurned = Join(kFoldedChecks, checks::kTurn);
inline constexpr auto kFoldedTwoTilts = Join(kFoldedChecks, checks::kTwoTilts);
inline constexpr auto kRadiusTilted = Join(kRadiusChecks, checks::kTilt);
inline constexpr auto kRadiusTurned = Join(kRadiusChecks, checks::kTurn);
inline constexpr auto kFourRadiiTwoTilts = Join(kFourRadiiChecks, checks::kTwoTilts);

// ---- technology variants ---------------------------------------------------------
// Four corner fans whose lines end on the developed edges.  Family 018
// marks the bend points of each fan on both edges: the reference pass with
// the bend lines ending on the developed edges.  Both families divide into
// at most 4000 rows of pieces, which calculate in about 2.5 s with every
// switch on (count bench, 8000 rows: 017 4.0-5.1 s, 250-315 MB; 018
// 3.6-4.7 s, 250-310 MB).
inline constexpr tech::TechnologyVariant kRectOblong018 = tech::WithRowsCap(
    tech::build::WithFanOuterEdges(tech::kRectangleCornerPass, tech::FanOuterEdges::kNever), 4000);

namespace detail {
// Family 017: the rectangle's corners are sharp inside, so each corner's bend
// points fan from one apex, the middle of the rectangle's arc on edge B, to
// the oblong's quarter arc on edge A; the corners are taken from the end of
// edge B towards its start, so an inserted apex moves no arc still to come.
constexpr tech::TechnologyVariant RectOblong017() {
    using namespace tech::build;
    using tech::BendPointMark;
    using tech::Linear;
    tech::TechnologyVariant v = kRectOblong018;
    const Linear arcA[4][2] = {{N(3, 7), N(4, 7)}, {N(2, 5), N(3, 5)}, {N(1, 3), N(2, 3)},
                               {N(0, 1), N(1, 1)}};
    const Linear arcB[4] = {N(3, 7), N(2, 5), N(1, 3), N(0, 1)};
    for (int c = 0; c < 4; ++c)
        v.marks[c] = {BendPointMark::kApex, arcA[c][0], arcA[c][1], tech::kTagEndLines | tech::kTagReversed,
                      arcB[c], {arcB[c].perUnit + 1, arcB[c].constant}, 0, kPerM};
    return v;
}
}  // namespace detail

inline constexpr tech::TechnologyVariant kRectOblong017 = detail::RectOblong017();

// ---- the twelve figures -------------------------------------------------------
// Positions: a, b, L, W, H, dx, dy, t, {r1, r2, r3, r4}, alpha, beta, fibre of
// the rectangle end, fibre of the oblong end.
inline constexpr RectOblongFigure k017000{"017000", RectCorners::kFolded, Placement::kOffset, {0, 1, 2, 3, 4, -1, -1, 5, {-1, -1, -1, -1}, -1, -1, 7, 8}, kFoldedChecks, kRectOblong017};
inline constexpr RectOblongFigure k017100{"017100", RectCorners::kFolded, Placement::kOffset, {0, 1, 2, 3, 4, 5, 6, 7, {-1, -1, -1, -1}, -1, -1, 9, 10}, kFoldedChecks, kRectOblong017};
inline constexpr RectOblongFigure k017200{"017200", RectCorners::kFolded, Placement::kTilted, {0, 1, 2, 3, 4, -1, -1, 5, {-1, -1, -1, -1}, 6, -1, 8, 9}, kFoldedTilted, kRectOblong017};
inline constexpr RectOblongFigure k017210{"017210", RectCorners::kFolded, Placement::kTilted, {0, 1, 2, 3, 4, 5, 6, 7, {-1, -1, -1, -1}, 8, -1, 10, 11}, kFoldedTilted, kRectOblong017};
inline constexpr RectOblongFigure k017211{"017211", RectCorners::kFolded, Placement::kTurned, {0, 1, 2, 3, 4, 5, 6, 7, {-1, -1, -1, -1}, 8, 9, 11, 12}, kFoldedTurned, kRectOblong017};
inline constexpr RectOblongFigure k017212{"017212", RectCorners::kFolded, Placement::kTwoTilts, {0, 1, 2, 3, 4, 5, 6, 7, {-1, -1, -1, -1}, 8, 9, 11, 12}, kFoldedTwoTilts, kRectOblong017};
inline constexpr RectOblongFigure k018000{"018000", RectCorners::kRadius, Placement::kOffset, {0, 1, 2, 3, 4, -1, -1, 5, {6, 6, 6, 6}, -1, -1, -1, -1}, kRadiusChecks, kRectOblong018};
inline constexpr RectOblongFigure k018100{"018100", RectCorners::kRadius, Placement::kOffset, {0, 1, 2, 3, 4, 5, 6, 7, {8, 8, 8, 8}, -1, -1, -1, -1}, kRadiusChecks, kRectOblong018};
inline constexpr RectOblongFigure k018200{"018200", RectCorners::kRadius, Placement::kTilted, {0, 1, 2, 3, 4, -1, -1, 5, {6, 6, 6, 6}, 7, -1, -1, -1}, kRadiusTilted, kRectOblong018};
inline constexpr RectOblongFigure k018210{"018210", RectCorners::kRadius, Placement::kTilted, {0, 1, 2, 3, 4, 5, 6, 7, {8, 8, 8, 8}, 9, -1, -1, -1}, kRadiusTilted, kRectOblong018};
inline constexpr RectOblongFigure k018211{"018211", RectCorners::kRadius, Placement::kTurned, {0, 1, 2, 3, 4, 5, 6, 7, {8, 8, 8, 8}, 9, 10, -1, -1}, kRadiusTurned, kRectOblong018};
inline constexpr RectOblongFigure k018212{"018212", RectCorners::kRadius, Placement::kTwoTilts, {0, 1, 2, 3, 4, 5, 6, 7, {8, 9, 10, 11}, 12, 13, -1, -1}, kFourRadiiTwoTilts, kRectOblong018};

// The exports of a rectangle-to-oblong plug-in, bound to its row: the
// rectangle-form drivers and bend-line callback over its own builder.
struct Strip {
    static void Build(const RectOblongFigure& f, const fw::CalcInput* input, int side, fw::Point3* rectangle,
                      fw::Point3* oblong, int n) {
        BuildRectOblongContours(f, input, side, rectangle, oblong, n);
    }
    static int Check(const RectOblongFigure& f, fw::CalcInput* input) { return CheckRectOblongConditions(f, input); }
    static constexpr OutlineForm Form(const RectOblongFigure&) { return OutlineForm::kRectangle; }
    static constexpr BendLineForm BendForm(const RectOblongFigure&) { return BendLineForm::kRectangle; }
};
template <const RectOblongFigure& F>
using Plugin = StripPlugin<Strip, F>;

// The family's figures: every row of its table, each plug-in's binding
// asserts that its row is here, and the tests walk this declaration.
inline constexpr std::array kFigures{
    &k017000, &k017100, &k017200, &k017210, &k017211, &k017212, &k018000, &k018100, &k018200,
    &k018210, &k018211, &k018212,
};

}  // namespace fig::rectoblong
