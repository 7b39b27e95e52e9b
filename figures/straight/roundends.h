// Transitions between round, elliptic and oblong ends: round-to-round cones
// (concentric, eccentric, shifted, inclined, turned, inclined about two axes,
// cut by two inclined planes), ellipse-to-ellipse and oblong-to-round
// transitions.  Each is a ruled strip whose generator i joins point i of the
// first end to point i of the second end.  A figure is its table below: the
// builder, the condition check and the exports are shared.
#pragma once

#include <cstdint>
#include <span>

#include "calc_input.h"
#include "records.h"
#include "straight.h"

namespace fig {

// Shape of the first end; the second end is a circle (an ellipse in the
// ellipse-to-ellipse transitions).
enum class EndShape {
    kRound,     // outer diameters D1 and D2
    kElliptic,  // outer axes A1, B1 and A2, B2 (full lengths along x and y)
    kOblong,    // outer length L along x, width W along y; circle of outer diameter D
};

// Where the second end lies.
enum class Placement {
    kParallel,   // parallel to the first end at height H, shifted by ex and ey where given
    kEccentric,  // shifted by (D1 - D2)/2 along x: both circles share one generator
    kInclined,   // inclined by i about the y axis, then shifted
    kTurned,     // inclined by i about y, turned by r about z, then shifted
    kTwoAxes,    // inclined by i2 about x and then by i1 about y, then shifted
    kCutCone,    // a concentric cone cut at both ends by planes inclined about y
};

// How the development and inner surfaces lie inside the outer sizes.
enum class Wall {
    kPlain,          // every outer size less t (development) or 2t (inner)
    kCorrectedCone,  // radii less h = (t/2) cos b or t cos b, ends moved inward by h tan b
    kConeCosine,     // diameters less t / cos a or 2t / cos a
    kGenerator,      // diameters less w t or 2 w t, w the cosine of each generator to the axis
    kCutCone,        // diameters less t cos a or 2t cos a
};

// The conditions a figure tests, in its own order.  "Wall" conditions
// compare a size with twice the wall thickness times the figure's wall
// factor (cos b, 1 / cos a, cos a or 1).
enum class Cond : uint8_t {
    kHeight,          // H > 0
    kX1, kY1,         // first-end sizes > 0 (D1; A1, B1; L, W)
    kX2, kY2,         // second-end sizes > 0 (D2; A2, B2; D)
    kThickness,       // t > 0
    kX1Wall, kY1Wall, kX2Wall, kY2Wall,
    kOblongLonger,    // L > W
    kIncline1Below, kIncline1Above,  // i (or i1) < 90, > -90
    kIncline2Below, kIncline2Above,  // i2 < 90, > -90
    kSecondEndAbove,  // H > |sin i| x2 / 2: the inclined end stays above the first
    kTurnBelow, kTurnAbove,          // r <= 45, r >= -45
    kContourTest,     // the outer ends lie apart at every outline index
    kCut1Above, kCut2Above, kCut1Below, kCut2Below,  // f1, f2 > -90 and < 90
    kCutsSteeperThanCone,  // max(|f1|, |f2|) < 90 - |a|: each cut is a closed curve
    kCutsApartAt0,         // the ends do not cross on the generator at 0 degrees
    kCutsApartAt180,       // nor on the one at 180 degrees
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
};

struct RoundEndFigure {
    const char* code;
    EndShape shape;
    Placement placement;
    Wall wall;
    bool seamAngle;  // option 19 turns the seam generator
    RoundEndPositions at;
    std::span<const Cond> conditions;
};

constexpr OutlineForm FormOf(const RoundEndFigure& f) {
    return f.shape == EndShape::kOblong ? OutlineForm::kOblong : OutlineForm::kRound;
}
constexpr BendLineForm BendFormOf(const RoundEndFigure& f) {
    return f.shape == EndShape::kOblong ? BendLineForm::kOblong : BendLineForm::kRound;
}

int RoundEndParameterCount(const RoundEndFigure& figure);
inline int RoundEndConditionCount(const RoundEndFigure& figure) { return int(figure.conditions.size()); }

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
using RC = Cond;
inline constexpr Cond kConeChecks[] = {RC::kHeight, RC::kX1, RC::kX2, RC::kThickness, RC::kX1Wall, RC::kX2Wall};
inline constexpr Cond kInclinedConeChecks[] = {
    RC::kX1, RC::kX2, RC::kThickness, RC::kHeight, RC::kX1Wall, RC::kX2Wall,
    RC::kIncline1Below, RC::kIncline1Above, RC::kSecondEndAbove};
inline constexpr Cond kTwoAxesConeChecks[] = {
    RC::kX1, RC::kX2, RC::kThickness, RC::kHeight, RC::kX1Wall, RC::kX2Wall, RC::kIncline1Below,
    RC::kIncline1Above, RC::kIncline2Below, RC::kIncline2Above, RC::kContourTest};
inline constexpr Cond kCutConeChecks[] = {
    RC::kHeight, RC::kX1, RC::kX2, RC::kThickness, RC::kX1Wall, RC::kX2Wall, RC::kCut1Above,
    RC::kCut2Above, RC::kCut1Below, RC::kCut2Below, RC::kCutsSteeperThanCone, RC::kCutsApartAt0,
    RC::kCutsApartAt180};
inline constexpr Cond kEllipseChecks[] = {
    RC::kHeight, RC::kX2, RC::kY2, RC::kX1, RC::kY1, RC::kThickness,
    RC::kX2Wall, RC::kY2Wall, RC::kX1Wall, RC::kY1Wall};
inline constexpr Cond kInclinedEllipseChecks[] = {
    RC::kHeight, RC::kX2, RC::kY2, RC::kX1, RC::kY1, RC::kThickness, RC::kX2Wall, RC::kY2Wall,
    RC::kX1Wall, RC::kY1Wall, RC::kIncline1Below, RC::kIncline1Above, RC::kSecondEndAbove};
inline constexpr Cond kTurnedEllipseChecks[] = {
    RC::kHeight, RC::kX2, RC::kY2, RC::kX1, RC::kY1, RC::kThickness, RC::kX2Wall, RC::kY2Wall,
    RC::kX1Wall, RC::kY1Wall, RC::kIncline1Below, RC::kIncline1Above, RC::kSecondEndAbove,
    RC::kTurnBelow, RC::kTurnAbove};
inline constexpr Cond kTwoAxesEllipseChecks[] = {
    RC::kHeight, RC::kX2, RC::kY2, RC::kX1, RC::kY1, RC::kThickness, RC::kX2Wall, RC::kY2Wall,
    RC::kX1Wall, RC::kY1Wall, RC::kIncline1Below, RC::kIncline1Above, RC::kIncline2Below,
    RC::kIncline2Above, RC::kContourTest};
inline constexpr Cond kOblongChecks[] = {
    RC::kHeight, RC::kThickness, RC::kX1, RC::kY1, RC::kX2, RC::kX1Wall, RC::kY1Wall, RC::kX2Wall,
    RC::kOblongLonger};
inline constexpr Cond kInclinedOblongChecks[] = {
    RC::kHeight, RC::kThickness, RC::kX1, RC::kY1, RC::kX2, RC::kX1Wall, RC::kY1Wall, RC::kX2Wall,
    RC::kOblongLonger, RC::kIncline1Below, RC::kIncline1Above, RC::kSecondEndAbove};
inline constexpr Cond kTwoAxesOblongChecks[] = {
    RC::kHeight, RC::kThickness, RC::kX1, RC::kY1, RC::kX2, RC::kX1Wall, RC::kY1Wall, RC::kX2Wall,
    RC::kOblongLonger, RC::kIncline1Below, RC::kIncline1Above, RC::kIncline2Below,
    RC::kIncline2Above, RC::kContourTest};

// ---- the twenty-one figures ---------------------------------------------------------
using RS = EndShape;
using RP = Placement;
using RW = Wall;
//                                                                                      H x1 y1 x2 y2  t ex ey i1 i2  r f1 f2
inline constexpr RoundEndFigure kRoundEnd010000{"010000", RS::kRound, RP::kParallel, RW::kCorrectedCone, false, {0, 2, 2, 1, 1, 3, -1, -1, -1, -1, -1, -1, -1}, kConeChecks};
inline constexpr RoundEndFigure kRoundEnd011000{"011000", RS::kRound, RP::kParallel, RW::kConeCosine, false, {0, 2, 2, 1, 1, 3, -1, -1, -1, -1, -1, -1, -1}, kConeChecks};
inline constexpr RoundEndFigure kRoundEnd011100{"011100", RS::kRound, RP::kEccentric, RW::kGenerator, true, {0, 2, 2, 1, 1, 3, -1, -1, -1, -1, -1, -1, -1}, kConeChecks};
inline constexpr RoundEndFigure kRoundEnd011110{"011110", RS::kRound, RP::kParallel, RW::kGenerator, true, {0, 2, 2, 1, 1, 4, 3, -1, -1, -1, -1, -1, -1}, kConeChecks};
inline constexpr RoundEndFigure kRoundEnd011200{"011200", RS::kRound, RP::kInclined, RW::kPlain, true, {2, 0, 0, 1, 1, 3, -1, -1, 4, -1, -1, -1, -1}, kInclinedConeChecks};
inline constexpr RoundEndFigure kRoundEnd011210{"011210", RS::kRound, RP::kInclined, RW::kPlain, true, {2, 0, 0, 1, 1, 5, 3, 4, 6, -1, -1, -1, -1}, kInclinedConeChecks};
inline constexpr RoundEndFigure kRoundEnd011211{"011211", RS::kRound, RP::kTurned, RW::kPlain, true, {2, 0, 0, 1, 1, 5, 3, 4, 6, -1, 7, -1, -1}, kInclinedConeChecks};
inline constexpr RoundEndFigure kRoundEnd011212{"011212", RS::kRound, RP::kTwoAxes, RW::kPlain, true, {2, 0, 0, 1, 1, 5, 3, 4, 6, 7, -1, -1, -1}, kTwoAxesConeChecks};
inline constexpr RoundEndFigure kRoundEnd120000{"120000", RS::kRound, RP::kCutCone, RW::kCutCone, true, {0, 2, 2, 1, 1, 5, -1, -1, -1, -1, -1, 4, 3}, kCutConeChecks};
inline constexpr RoundEndFigure kRoundEnd012000{"012000", RS::kElliptic, RP::kParallel, RW::kPlain, true, {0, 3, 4, 1, 2, 5, -1, -1, -1, -1, -1, -1, -1}, kEllipseChecks};
inline constexpr RoundEndFigure kRoundEnd012100{"012100", RS::kElliptic, RP::kParallel, RW::kPlain, true, {0, 3, 4, 1, 2, 7, 5, 6, -1, -1, -1, -1, -1}, kEllipseChecks};
inline constexpr RoundEndFigure kRoundEnd012200{"012200", RS::kElliptic, RP::kInclined, RW::kPlain, true, {0, 3, 4, 1, 2, 5, -1, -1, 6, -1, -1, -1, -1}, kInclinedEllipseChecks};
inline constexpr RoundEndFigure kRoundEnd012210{"012210", RS::kElliptic, RP::kInclined, RW::kPlain, true, {0, 3, 4, 1, 2, 7, 5, 6, 8, -1, -1, -1, -1}, kInclinedEllipseChecks};
inline constexpr RoundEndFigure kRoundEnd012211{"012211", RS::kElliptic, RP::kTurned, RW::kPlain, true, {0, 3, 4, 1, 2, 7, 5, 6, 8, -1, 9, -1, -1}, kTurnedEllipseChecks};
inline constexpr RoundEndFigure kRoundEnd012212{"012212", RS::kElliptic, RP::kTwoAxes, RW::kPlain, true, {0, 3, 4, 1, 2, 7, 5, 6, 8, 9, -1, -1, -1}, kTwoAxesEllipseChecks};
inline constexpr RoundEndFigure kRoundEnd013000{"013000", RS::kOblong, RP::kParallel, RW::kPlain, false, {0, 2, 3, 1, 1, 4, -1, -1, -1, -1, -1, -1, -1}, kOblongChecks};
inline constexpr RoundEndFigure kRoundEnd013100{"013100", RS::kOblong, RP::kParallel, RW::kPlain, false, {0, 2, 3, 1, 1, 6, 4, 5, -1, -1, -1, -1, -1}, kOblongChecks};
inline constexpr RoundEndFigure kRoundEnd013200{"013200", RS::kOblong, RP::kInclined, RW::kPlain, false, {0, 2, 3, 1, 1, 4, -1, -1, 5, -1, -1, -1, -1}, kInclinedOblongChecks};
inline constexpr RoundEndFigure kRoundEnd013210{"013210", RS::kOblong, RP::kInclined, RW::kPlain, false, {0, 2, 3, 1, 1, 6, 4, 5, 7, -1, -1, -1, -1}, kInclinedOblongChecks};
inline constexpr RoundEndFigure kRoundEnd013211{"013211", RS::kOblong, RP::kTurned, RW::kPlain, false, {0, 2, 3, 1, 1, 6, 4, 5, 7, -1, 8, -1, -1}, kInclinedOblongChecks};
inline constexpr RoundEndFigure kRoundEnd013212{"013212", RS::kOblong, RP::kTwoAxes, RW::kPlain, false, {0, 2, 3, 1, 1, 6, 4, 5, 7, 8, -1, -1, -1}, kTwoAxesOblongChecks};

inline constexpr const RoundEndFigure* kAllRoundEnds[] = {
    &kRoundEnd010000, &kRoundEnd011000, &kRoundEnd011100, &kRoundEnd011110, &kRoundEnd011200,
    &kRoundEnd011210, &kRoundEnd011211, &kRoundEnd011212, &kRoundEnd120000, &kRoundEnd012000,
    &kRoundEnd012100, &kRoundEnd012200, &kRoundEnd012210, &kRoundEnd012211, &kRoundEnd012212,
    &kRoundEnd013000, &kRoundEnd013100, &kRoundEnd013200, &kRoundEnd013210, &kRoundEnd013211,
    &kRoundEnd013212,
};

// The exports of a transition plug-in, bound to its table; its technology
// export is the pass instance of roundend_instances.h.
template <const RoundEndFigure& F>
struct RoundEndPlugin {
    static void Build(const fw::CalcInput* input, int side, fw::Point3* first,
                      fw::Point3* second, int b) {
        BuildRoundEndContours(F, input, side, first, second, b);
    }
    static int Check(fw::CalcInput* input) { return CheckRoundEndConditions(F, input); }
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) {
        return DevelopFigure(input, plane, FormOf(F), &Build);
    }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) {
        return MeshFigure(input, space, FormOf(F), &Build);
    }
    static void BendLineContours(const fw::CalcInput* input, fw::Point3** first,
                                 fw::Point3** second, int k) {
        BuildBendLineContours(BendFormOf(F), &Build, input, first, second, k);
    }
};

}  // namespace fig
