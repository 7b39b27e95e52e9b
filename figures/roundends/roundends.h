// Transitions between round, elliptic and oblong ends: round-to-round cones
// (concentric, eccentric, shifted, inclined, turned, inclined about two axes,
// cut by two inclined planes), ellipse-to-ellipse and oblong-to-round
// transitions.  Each is a ruled strip whose generator i joins point i of the
// first end to point i of the second end.  A figure is its table below: the
// builder, the condition check and the exports are shared.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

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

namespace fig::roundends {

// Shape of the first end; the second end is a circle (an ellipse in the
// ellipse-to-ellipse transitions).
enum class EndShape {
    kRound,     // outer diameters D1 and D2
    kElliptic,  // outer axes A1, B1 and A2, B2 (full lengths along x and y)
    kOblong,    // outer length L along x, width W along y; circle of outer diameter D
};

// The cone's own forms besides a placed second end (the row's placement:
// parallel at height H shifted by ex and ey where given; inclined by i about
// the y axis; inclined by i and turned by r about z; inclined by i2 about x
// and then by i1 about y; each then shifted).
enum class Cone {
    kPlaced,     // the second end placed by the row's placement
    kEccentric,  // shifted by (D1 - D2)/2 along x: both circles share one generator
    kCut,        // a concentric cone cut at both ends by planes inclined about y
};

// How the development and inner surfaces lie inside the outer sizes.
enum class Wall {
    kPlain,          // every outer size less t (development) or 2t (inner)
    kCorrectedCone,  // radii less h = (t/2) cos b or t cos b, ends moved inward by h tan b
    kConeCosine,     // diameters less t / cos a or 2t / cos a
    kGenerator,      // diameters less w t or 2 w t, w the cosine of each generator to the axis
    kCutCone,        // diameters less t cos a or 2t cos a
};

// Parameter positions; -1 where the figure has none.  Round ends give the
// same position for both sizes of an end.
struct RoundEndPositions {
    int8_t height;
    int8_t x1, y1;  // D1 | A1, B1 | L, W
    int8_t x2, y2;  // D2 | A2, B2 | D
    int8_t thickness;
    int8_t offsetX, offsetY;
    int8_t incline1;  // i, or i1 about the y axis
    int8_t incline2;  // i2 about the x axis
    int8_t turn;      // r
    int8_t cut1, cut2;  // f1, f2 of the cut cone

    // The names of the elliptic ends and of both inclinations, renamed by
    // the shape and the placement below.
    static constexpr auto Names() {
        using P = RoundEndPositions;
        return std::to_array<PositionName<P>>(
            {{&P::height, "H"}, {&P::x1, "A1"}, {&P::y1, "B1"}, {&P::x2, "A2"}, {&P::y2, "B2"},
             {&P::thickness, "t"}, {&P::offsetX, "ex"}, {&P::offsetY, "ey"}, {&P::incline1, "i1"},
             {&P::incline2, "i2"}, {&P::turn, "r"}, {&P::cut1, "f1"}, {&P::cut2, "f2"}});
    }
};

struct RoundEndFigure;

// What the conditions test: the figure's parameters by meaning (angles in
// degrees, absent ones 0), the quantities several conditions share, and the
// figure and input for the end-crossing contour test.
struct RoundEndConditionValues {
    const RoundEndFigure* figure;
    const fw::CalcInput* input;
    double H, x1, y1, x2, y2, t, ex, ey, i1, i2, r, f1, f2;
    double wall;        // twice the wall thickness times the figure's wall factor
    double halfAngle;   // of the concentric cone, radians
    double tan1, tan2;  // of the cut planes
};
using RoundEndCheck = Check<RoundEndConditionValues>;

struct RoundEndFigure {
    const char* code;
    EndShape shape;
    Cone cone;
    Placement placement;
    Wall wall;
    bool seamAngle;  // option 19 turns the seam generator
    RoundEndPositions at;
    Checks<RoundEndConditionValues> conditions;
    const tech::TechnologyVariant& variant;
};

constexpr OutlineForm FormOf(const RoundEndFigure& f) {
    return f.shape == EndShape::kOblong ? OutlineForm::kOblong : OutlineForm::kRound;
}
constexpr BendLineForm BendFormOf(const RoundEndFigure& f) {
    return f.shape == EndShape::kOblong ? BendLineForm::kOblong : BendLineForm::kRound;
}

// The names of the data table: the round ends' diameters D1 and D2, the
// oblong's L and W and its circle's D, the single inclination i.
constexpr const char* RenamedPosition(const RoundEndFigure& f, const char* name) {
    const std::string_view n = name;
    if (f.shape == EndShape::kRound) {
        if (n == "A1" || n == "B1") return "D1";
        if (n == "A2" || n == "B2") return "D2";
    } else if (f.shape == EndShape::kOblong) {
        if (n == "A1") return "L";
        if (n == "B1") return "W";
        if (n == "A2" || n == "B2") return "D";
    }
    if (n == "i1" && f.at.incline2 < 0) return "i";
    return name;
}

// The outline pair for `side`: b steps around the circle (round and elliptic
// first ends, b + 1 points) or b divisions of each semicircle (oblong, 2b + 5
// points).
void BuildRoundEndContours(const RoundEndFigure& figure, const fw::CalcInput* input, int side,
                           fw::Point3* first, fw::Point3* second, int b);
int CheckRoundEndConditions(const RoundEndFigure& figure, fw::CalcInput* input);

// The cone angle of the concentric cone with its wall thickness taken normal
// to the wall: the angle near the half angle a = atan2((D1 - D2)/2, H) that
// best solves H sin x - t sin^2 x - (D1 - D2)/2 cos x = 0, on a grid of
// 0.009 degree steps within 0.9 degrees of a.  Radians.
double CorrectedConeAngle(double height, double d1, double d2, double t);

// ---- condition lists ------------------------------------------------------------
// "Wall" conditions compare a size with twice the wall thickness times the
// figure's wall factor (cos b, 1 / cos a, cos a or 1).
namespace checks {
using V = RoundEndConditionValues;
bool ContourTest(const V& v);
bool CutsSteeperThanCone(const V& v);
bool CutsApartAt0(const V& v);
bool CutsApartAt180(const V& v);
inline constexpr RoundEndCheck kHeight{"height", [](const V& v) { return v.H > 0; }};
inline constexpr RoundEndCheck kX1{"x1", [](const V& v) { return v.x1 > 0; }};
inline constexpr RoundEndCheck kY1{"y1", [](const V& v) { return v.y1 > 0; }};
inline constexpr RoundEndCheck kX2{"x2", [](const V& v) { return v.x2 > 0; }};
inline constexpr RoundEndCheck kY2{"y2", [](const V& v) { return v.y2 > 0; }};
inline constexpr RoundEndCheck kThickness{"thickness", [](const V& v) { return v.t > 0; }};
inline constexpr RoundEndCheck kX1Wall{"x1wall", [](const V& v) { return v.x1 > v.wall; }};
inline constexpr RoundEndCheck kY1Wall{"y1wall", [](const V& v) { return v.y1 > v.wall; }};
inline constexpr RoundEndCheck kX2Wall{"x2wall", [](const V& v) { return v.x2 > v.wall; }};
inline constexpr RoundEndCheck kY2Wall{"y2wall", [](const V& v) { return v.y2 > v.wall; }};
inline constexpr RoundEndCheck kOblongLonger{"longer", [](const V& v) { return v.x1 > v.y1; }};
inline constexpr RoundEndCheck kIncline1Below{"incline1below", [](const V& v) { return v.i1 < 90; }};
inline constexpr RoundEndCheck kIncline1Above{"incline1above", [](const V& v) { return v.i1 > -90; }};
inline constexpr RoundEndCheck kIncline2Below{"incline2below", [](const V& v) { return v.i2 < 90; }};
inline constexpr RoundEndCheck kIncline2Above{"incline2above", [](const V& v) { return v.i2 > -90; }};
// The inclined end stays above the first: H > |sin i| x2 / 2.
inline constexpr RoundEndCheck kSecondEndAbove{"endabove", [](const V& v) {
    return v.H > std::fabs(std::sin(v.i1 * kDegree)) * v.x2 / 2;
}};
inline constexpr RoundEndCheck kTurnBelow{"turnbelow", [](const V& v) { return v.r <= 45; }};
inline constexpr RoundEndCheck kTurnAbove{"turnabove", [](const V& v) { return v.r >= -45; }};
// The outer ends lie apart at every outline index.
inline constexpr RoundEndCheck kContourTest{"contour", &ContourTest};
inline constexpr RoundEndCheck kCut1Above{"cut1above", [](const V& v) { return v.f1 > -90; }};
inline constexpr RoundEndCheck kCut2Above{"cut2above", [](const V& v) { return v.f2 > -90; }};
inline constexpr RoundEndCheck kCut1Below{"cut1below", [](const V& v) { return v.f1 < 90; }};
inline constexpr RoundEndCheck kCut2Below{"cut2below", [](const V& v) { return v.f2 < 90; }};
// max(|f1|, |f2|) < 90 - |a|: each cut is a closed curve.
inline constexpr RoundEndCheck kCutsSteeperThanCone{"cutssteeper", &CutsSteeperThanCone};
// The ends do not cross on the generator at 0 degrees, nor on the one at 180.
inline constexpr RoundEndCheck kCutsApartAt0{"cutsapart0", &CutsApartAt0};
inline constexpr RoundEndCheck kCutsApartAt180{"cutsapart180", &CutsApartAt180};
}  // namespace checks

namespace RC = checks;
inline constexpr RoundEndCheck kConeChecks[] = {RC::kHeight, RC::kX1, RC::kX2, RC::kThickness, RC::kX1Wall, RC::kX2Wall};
inline constexpr RoundEndCheck kInclinedConeChecks[] = {
    RC::kX1, RC::kX2, RC::kThickness, RC::kHeight, RC::kX1Wall, RC::kX2Wall,
    RC::kIncline1Below, RC::kIncline1Above, RC::kSecondEndAbove};
inline constexpr RoundEndCheck kTwoAxesConeChecks[] = {
    RC::kX1, RC::kX2, RC::kThickness, RC::kHeight, RC::kX1Wall, RC::kX2Wall, RC::kIncline1Below,
    RC::kIncline1Above, RC::kIncline2Below, RC::kIncline2Above, RC::kContourTest};
inline constexpr RoundEndCheck kCutConeChecks[] = {
    RC::kHeight, RC::kX1, RC::kX2, RC::kThickness, RC::kX1Wall, RC::kX2Wall, RC::kCut1Above,
    RC::kCut2Above, RC::kCut1Below, RC::kCut2Below, RC::kCutsSteeperThanCone, RC::kCutsApartAt0,
    RC::kCutsApartAt180};
inline constexpr RoundEndCheck kEllipseChecks[] = {
    RC::kHeight, RC::kX2, RC::kY2, RC::kX1, RC::kY1, RC::kThickness,
    RC::kX2Wall, RC::kY2Wall, RC::kX1Wall, RC::kY1Wall};
inline constexpr RoundEndCheck kInclinedEllipseChecks[] = {
    RC::kHeight, RC::kX2, RC::kY2, RC::kX1, RC::kY1, RC::kThickness, RC::kX2Wall, RC::kY2Wall,
    RC::kX1Wall, RC::kY1Wall, RC::kIncline1Below, RC::kIncline1Above, RC::kSecondEndAbove};
inline constexpr RoundEndCheck kTurnedEllipseChecks[] = {
    RC::kHeight, RC::kX2, RC::kY2, RC::kX1, RC::kY1, RC::kThickness, RC::kX2Wall, RC::kY2Wall,
    RC::kX1Wall, RC::kY1Wall, RC::kIncline1Below, RC::kIncline1Above, RC::kSecondEndAbove,
    RC::kTurnBelow, RC::kTurnAbove};
inline constexpr RoundEndCheck kTwoAxesEllipseChecks[] = {
    RC::kHeight, RC::kX2, RC::kY2, RC::kX1, RC::kY1, RC::kThickness, RC::kX2Wall, RC::kY2Wall,
    RC::kX1Wall, RC::kY1Wall, RC::kIncline1Below, RC::kIncline1Above, RC::kIncline2Below,
    RC::kIncline2Above, RC::kContourTest};
inline constexpr RoundEndCheck kOblongChecks[] = {
    RC::kHeight, RC::kThickness, RC::kX1, RC::kY1, RC::kX2, RC::kX1Wall, RC::kY1Wall, RC::kX2Wall,
    RC::kOblongLonger};
inline constexpr RoundEndCheck kInclinedOblongChecks[] = {
    RC::kHeight, RC::kThickness, RC::kX1, RC::kY1, RC::kX2, RC::kX1Wall, RC::kY1Wall, RC::kX2Wall,
    RC::kOblongLonger, RC::kIncline1Below, RC::kIncline1Above, RC::kSecondEndAbove};
inline constexpr RoundEndCheck kTwoAxesOblongChecks[] = {
    RC::kHeight, RC::kThickness, RC::kX1, RC::kY1, RC::kX2, RC::kX1Wall, RC::kY1Wall, RC::kX2Wall,
    RC::kOblongLonger, RC::kIncline1Below, RC::kIncline1Above, RC::kIncline2Below,
    RC::kIncline2Above, RC::kContourTest};

// ---- technology variants ------------------------------------------------------------
// The round or oblong pass whose bend lines end on the developed edges,
// except the concentric cones, whose lines reach an edge allowance (010000,
// 011000: any allowance; 120000: one shaped like a blank).  Each divides into
// at most the rows of pieces that calculate in about 3 s with every switch on
// (count bench, 8000 rows: round 4.2-4.7 s, 230-280 MB; cut cone 3.8 s,
// 306 MB; oblong 4.2-4.9 s, 276-314 MB).
inline constexpr tech::TechnologyVariant kRoundPlainFans = tech::WithRowsCap(
    tech::build::WithFanOuterEdges(tech::kRoundPass, tech::FanOuterEdges::kNever), 5000);
inline constexpr tech::TechnologyVariant kRoundAllowanceFans = tech::WithRowsCap(
    tech::build::WithFanOuterEdges(tech::kRoundPass, tech::FanOuterEdges::kWithAllowance), 5000);
inline constexpr tech::TechnologyVariant kRoundShapedAllowanceFans = tech::WithRowsCap(
    tech::build::WithFanOuterEdges(tech::kRoundPass, tech::FanOuterEdges::kWithShapedAllowance), 6000);
inline constexpr tech::TechnologyVariant kOblongPlainFans = tech::WithRowsCap(
    tech::build::WithFanOuterEdges(tech::kOblongPass, tech::FanOuterEdges::kNever), 4000);

// ---- the twenty-one figures ---------------------------------------------------------
using RS = EndShape;
using RN = Cone;
using RP = Placement;
using RW = Wall;
//                                                                                                     H x1 y1 x2 y2  t ex ey i1 i2  r f1 f2
inline constexpr RoundEndFigure k010000{"010000", RS::kRound, RN::kPlaced, RP::kOffset, RW::kCorrectedCone, false, {0, 2, 2, 1, 1, 3, -1, -1, -1, -1, -1, -1, -1}, kConeChecks, kRoundAllowanceFans};
inline constexpr RoundEndFigure k011000{"011000", RS::kRound, RN::kPlaced, RP::kOffset, RW::kConeCosine, false, {0, 2, 2, 1, 1, 3, -1, -1, -1, -1, -1, -1, -1}, kConeChecks, kRoundAllowanceFans};
inline constexpr RoundEndFigure k011100{"011100", RS::kRound, RN::kEccentric, RP::kOffset, RW::kGenerator, true, {0, 2, 2, 1, 1, 3, -1, -1, -1, -1, -1, -1, -1}, kConeChecks, kRoundPlainFans};
inline constexpr RoundEndFigure k011110{"011110", RS::kRound, RN::kPlaced, RP::kOffset, RW::kGenerator, true, {0, 2, 2, 1, 1, 4, 3, -1, -1, -1, -1, -1, -1}, kConeChecks, kRoundPlainFans};
inline constexpr RoundEndFigure k011200{"011200", RS::kRound, RN::kPlaced, RP::kTilted, RW::kPlain, true, {2, 0, 0, 1, 1, 3, -1, -1, 4, -1, -1, -1, -1}, kInclinedConeChecks, kRoundPlainFans};
inline constexpr RoundEndFigure k011210{"011210", RS::kRound, RN::kPlaced, RP::kTilted, RW::kPlain, true, {2, 0, 0, 1, 1, 5, 3, 4, 6, -1, -1, -1, -1}, kInclinedConeChecks, kRoundPlainFans};
inline constexpr RoundEndFigure k011211{"011211", RS::kRound, RN::kPlaced, RP::kTurned, RW::kPlain, true, {2, 0, 0, 1, 1, 5, 3, 4, 6, -1, 7, -1, -1}, kInclinedConeChecks, kRoundPlainFans};
inline constexpr RoundEndFigure k011212{"011212", RS::kRound, RN::kPlaced, RP::kTwoTilts, RW::kPlain, true, {2, 0, 0, 1, 1, 5, 3, 4, 6, 7, -1, -1, -1}, kTwoAxesConeChecks, kRoundPlainFans};
inline constexpr RoundEndFigure k120000{"120000", RS::kRound, RN::kCut, RP::kOffset, RW::kCutCone, true, {0, 2, 2, 1, 1, 5, -1, -1, -1, -1, -1, 4, 3}, kCutConeChecks, kRoundShapedAllowanceFans};
inline constexpr RoundEndFigure k012000{"012000", RS::kElliptic, RN::kPlaced, RP::kOffset, RW::kPlain, true, {0, 3, 4, 1, 2, 5, -1, -1, -1, -1, -1, -1, -1}, kEllipseChecks, kRoundPlainFans};
inline constexpr RoundEndFigure k012100{"012100", RS::kElliptic, RN::kPlaced, RP::kOffset, RW::kPlain, true, {0, 3, 4, 1, 2, 7, 5, 6, -1, -1, -1, -1, -1}, kEllipseChecks, kRoundPlainFans};
inline constexpr RoundEndFigure k012200{"012200", RS::kElliptic, RN::kPlaced, RP::kTilted, RW::kPlain, true, {0, 3, 4, 1, 2, 5, -1, -1, 6, -1, -1, -1, -1}, kInclinedEllipseChecks, kRoundPlainFans};
inline constexpr RoundEndFigure k012210{"012210", RS::kElliptic, RN::kPlaced, RP::kTilted, RW::kPlain, true, {0, 3, 4, 1, 2, 7, 5, 6, 8, -1, -1, -1, -1}, kInclinedEllipseChecks, kRoundPlainFans};
inline constexpr RoundEndFigure k012211{"012211", RS::kElliptic, RN::kPlaced, RP::kTurned, RW::kPlain, true, {0, 3, 4, 1, 2, 7, 5, 6, 8, -1, 9, -1, -1}, kTurnedEllipseChecks, kRoundPlainFans};
inline constexpr RoundEndFigure k012212{"012212", RS::kElliptic, RN::kPlaced, RP::kTwoTilts, RW::kPlain, true, {0, 3, 4, 1, 2, 7, 5, 6, 8, 9, -1, -1, -1}, kTwoAxesEllipseChecks, kRoundPlainFans};
inline constexpr RoundEndFigure k013000{"013000", RS::kOblong, RN::kPlaced, RP::kOffset, RW::kPlain, false, {0, 2, 3, 1, 1, 4, -1, -1, -1, -1, -1, -1, -1}, kOblongChecks, kOblongPlainFans};
inline constexpr RoundEndFigure k013100{"013100", RS::kOblong, RN::kPlaced, RP::kOffset, RW::kPlain, false, {0, 2, 3, 1, 1, 6, 4, 5, -1, -1, -1, -1, -1}, kOblongChecks, kOblongPlainFans};
inline constexpr RoundEndFigure k013200{"013200", RS::kOblong, RN::kPlaced, RP::kTilted, RW::kPlain, false, {0, 2, 3, 1, 1, 4, -1, -1, 5, -1, -1, -1, -1}, kInclinedOblongChecks, kOblongPlainFans};
inline constexpr RoundEndFigure k013210{"013210", RS::kOblong, RN::kPlaced, RP::kTilted, RW::kPlain, false, {0, 2, 3, 1, 1, 6, 4, 5, 7, -1, -1, -1, -1}, kInclinedOblongChecks, kOblongPlainFans};
inline constexpr RoundEndFigure k013211{"013211", RS::kOblong, RN::kPlaced, RP::kTurned, RW::kPlain, false, {0, 2, 3, 1, 1, 6, 4, 5, 7, -1, 8, -1, -1}, kInclinedOblongChecks, kOblongPlainFans};
inline constexpr RoundEndFigure k013212{"013212", RS::kOblong, RN::kPlaced, RP::kTwoTilts, RW::kPlain, false, {0, 2, 3, 1, 1, 6, 4, 5, 7, 8, -1, -1, -1}, kTwoAxesOblongChecks, kOblongPlainFans};

// The exports of a transition plug-in, bound to its row.
struct Strip {
    static void Build(const RoundEndFigure& f, const fw::CalcInput* input, int side, fw::Point3* first,
                      fw::Point3* second, int b) {
        BuildRoundEndContours(f, input, side, first, second, b);
    }
    static int Check(const RoundEndFigure& f, fw::CalcInput* input) { return CheckRoundEndConditions(f, input); }
    static constexpr OutlineForm Form(const RoundEndFigure& f) { return FormOf(f); }
    static constexpr BendLineForm BendForm(const RoundEndFigure& f) { return BendFormOf(f); }
};
template <const RoundEndFigure& F>
using Plugin = StripPlugin<Strip, F>;

// The family's figures: every row of its table, each plug-in's binding
// asserts that its row is here, and the tests walk this declaration.
inline constexpr std::array kFigures{
    &k010000, &k011000, &k011100, &k011110, &k011200, &k011210, &k011211, &k011212, &k120000,
    &k012000, &k012100, &k012200, &k012210, &k012211, &k012212, &k013000, &k013100, &k013200,
    &k013210, &k013211, &k013212,
};

}  // namespace fig::roundends
