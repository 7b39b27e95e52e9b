// The bend figures: the two-piece elbows (070000, 070100, 070110, 071000),
// the segmented bends (072000, 072100, 072110, 072111, 073000) and the
// reducing bend (074000).  A figure is its table row: its form, the
// positions of its parameters and its conditions.  The bend builder, the
// layout drivers and the space export are shared (bend.h, layouts.h).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "bend.h"
#include "bend_variants.h"
#include "calc_input.h"
#include "layouts.h"
#include "figures/common/conditions.h"
#include "records.h"

namespace fig::bends {

enum class BendForm {
    kRightElbow,     // two pieces whose axes meet at a right angle, a 45 degree mitre
    kInclinedElbow,  // two inclined pieces, each free end itself a mitre to a connecting pipe
    kSegmented,      // n middle segments and two half segments with straight lengths
    kReducing,       // segmented, the diameter falling steadily from start to end
};

// Parameter positions of a bend figure; -1 where the figure has none.
struct BendPositions {
    int8_t radius;         // R (the inclined elbow: the radius its end planes follow)
    int8_t diameter;       // D (the reducing bend: D1 at the end)
    int8_t startDiameter;  // the reducing bend: D2 at the start
    int8_t thickness;
    int8_t angle;          // bend angle (the inclined elbow: phi)
    int8_t segments;       // n (int value)
    int8_t startLength;    // S (the right elbow: L2 of piece 2)
    int8_t endLength;      // E (the right elbow: L1 of piece 1)
    int8_t startTilt;      // (right elbow: tau2)
    int8_t endTilt;        // (right elbow: tau1)
    int8_t startTurn;      // (right elbow: psi2)
    int8_t endTurn;        // (right elbow: psi1)
    int8_t allowance;      // joint allowance g0
    int8_t layout;         // layout flag (choice index; not 0: one sheet)
    int8_t gap;            // gap between single pieces

    static constexpr auto Names() {
        using P = BendPositions;
        return std::to_array<PositionName<P>>(
            {{&P::radius, "R"}, {&P::diameter, "D"}, {&P::startDiameter, "D2"}, {&P::thickness, "t"},
             {&P::angle, "alpha"}, {&P::segments, "n"}, {&P::startLength, "S"}, {&P::endLength, "E"},
             {&P::startTilt, "taus"}, {&P::endTilt, "taue"}, {&P::startTurn, "psis"}, {&P::endTurn, "psie"},
             {&P::allowance, "g0"}, {&P::layout, "layout"}, {&P::gap, "gap"}});
    }
};

// The values of a bend figure as entered (lengths in millimetres, angles in
// degrees) and the options the figure code reads.
struct BendView : CurveOptions {
    BendForm form;
    double R, D, startD, t, angle;
    int n;
    double S, E, startTilt, endTilt, startTurn, endTurn;
    double allowance;
};

struct BendFigure {
    const char* code;
    BendForm form;
    BendPositions at;
    std::span<const Check<BendView>> conditions;
    // The single-pieces pass, and in it the most rows of pieces, those that
    // calculate in about 2.5 s with every switch on (count bench: the elbows
    // 2.9-3.4 s at 32000 rows, 155 MB; the segmented bends 5.0 s at 32000,
    // 285 MB; the reducing bend 12.4 s at 8000, 930 MB).
    tech::TechnologyVariant variant;
    // The most middle segments the figure calculates, below the shared bound
    // where that many pieces with every switch on would not fit 1 GB, or
    // not 5 s (count bench on the loaded machine: the segmented bends 1.6
    // to 2.0 s and 375 to 680 MB at 16000, 2.6 to 4.0 s and up to 1015 MB at
    // 24000; the reducing bend 2.9 to 3.1 s and 300 MB at 8000, 5.4 to 8.3 s
    // at 16000); 0 for the shared bound.
    int32_t segmentCap = 0;
    // The most divisions, where the shared bound's would not fit 1 GB; 0
    // for the shared bound.  At the bound with every switch on (count bench
    // on the loaded machine): the elbows 0.8 s and 510 MB at 50000 (1.0 GB
    // at 100000), the segmented bends 1.0 to 1.2 s and 610 to 650 MB at
    // 30000 (1.2 GB at 64000), the reducing bend 1.6 s and 550 MB at 20000
    // (11.4 s and 2.5 GB at 100000).
    int32_t divisionsBound = 0;
};

BendView ReadView(const BendFigure& figure, const fw::CalcInput* input);

BendGeometry GeometryOf(const BendView& v);

// The pieces in the order of the flat layout, and in the order of the 3D
// bodies (the elbows model piece 1, the end piece, first).
std::vector<int> LayoutOrder(const BendView& v);
std::vector<int> BodyOrder(const BendView& v);

// Every piece's curves for one side, in the given order.
std::vector<PieceCurves> BendPieces(const BendGeometry& g, std::span<const int> order, int side, int k);

// The layout flag: one merged sheet.  False for the figures without one.
bool OneSheetLayout(const BendFigure& figure, const fw::CalcInput* input);
// Joints drawn inside the one-sheet layout (the cut curves of its pass).
int JointCount(const BendFigure& figure, const fw::CalcInput* input);

// The exports' work.
int CheckConditions(const BendFigure& figure, fw::CalcInput* input);
int Develop(const BendFigure& figure, const fw::CalcInput* input, fw::PlaneResult* plane);
int Mesh(const BendFigure& figure, const fw::CalcInput* input, fw::SpaceResult* space);

// The reducing bend's bend-line callback: sheet i holds piece n + 1 - i;
// both arrays (at least m + 2 points) get that piece's development curves
// with m + 1 divisions.
void ReducingBendLineContours(const BendFigure& figure, int32_t sheet, const fw::CalcInput* input,
                              fw::Point3** first, fw::Point3** second, int m);


// ---- the conditions ------------------------------------------------------------

namespace checks {

double HalfSegment(const BendView& v);  // beta, radians
// A free end of length l, tilted by tilt degrees, clear of its joint on
// both sides of the pipe.
bool EndClear(const BendView& v, double l, double tilt);
double Allowance(const BendView& v);    // tan 30 min(g0, 8)

using C = Check<BendView>;
inline constexpr C kRPositive{"radius", [](const BendView& v) { return v.R > 0; }};
inline constexpr C kDPositive{"diameter", [](const BendView& v) { return v.D > 0; }};
inline constexpr C kTPositive{"thickness", [](const BendView& v) { return v.t > 0; }};
inline constexpr C kAnglePositive{"angle", [](const BendView& v) { return v.angle > 0; }};
inline constexpr C kAngleBelow180{"anglebelow", [](const BendView& v) { return v.angle < 180; }};
inline constexpr C kSegmentsNotNegative{"segments", [](const BendView& v) { return v.n >= 0; }};
inline constexpr C kWall{"wall", [](const BendView& v) { return v.D > 2 * v.t; }};
inline constexpr C kRadiusOverHalfD{"radiushalf", [](const BendView& v) { return v.R > v.D / 2; }};
inline constexpr C kEndTiltAbove{"endtiltabove", [](const BendView& v) { return v.endTilt > -90; }};
inline constexpr C kEndTiltBelow{"endtiltbelow", [](const BendView& v) { return v.endTilt < 90; }};
inline constexpr C kStartTiltAbove{"starttiltabove", [](const BendView& v) { return v.startTilt > -90; }};
inline constexpr C kStartTiltBelow{"starttiltbelow", [](const BendView& v) { return v.startTilt < 90; }};
inline constexpr C kEndClear{.name = "endclear",
                             .holds = [](const BendView& v) { return EndClear(v, v.E, v.endTilt); },
                             .gated = true};
inline constexpr C kStartClear{.name = "startclear",
                               .holds = [](const BendView& v) { return EndClear(v, v.S, v.startTilt); },
                               .gated = true};
inline constexpr C kEndPieceClear{.name = "endclear",
                                  .holds = [](const BendView& v) { return EndPieceClear(GeometryOf(v), true, v.k); },
                                  .gated = true};
inline constexpr C kStartPieceClear{.name = "startclear",
                                    .holds = [](const BendView& v) { return EndPieceClear(GeometryOf(v), false, v.k); },
                                    .gated = true};

inline constexpr std::array k072110{kRPositive,     kDPositive,       kTPositive,      kAnglePositive, kAngleBelow180,
                                    kSegmentsNotNegative, kWall,      kRadiusOverHalfD, kEndTiltAbove,  kEndTiltBelow,
                                    kStartTiltAbove, kStartTiltBelow, kEndClear,       kStartClear};
inline constexpr std::array k072100{kRPositive, kDPositive, kTPositive,       kAnglePositive, kAngleBelow180,
                                    kSegmentsNotNegative, kWall, kRadiusOverHalfD, kEndClear, kStartClear};
inline constexpr std::array k072000{kRPositive,           kDPositive, kTPositive,      kAnglePositive,
                                    kAngleBelow180, kSegmentsNotNegative, kWall, kRadiusOverHalfD};
inline constexpr std::array k072111{kRPositive,     kDPositive,       kTPositive,    kAnglePositive, kAngleBelow180,
                                    kSegmentsNotNegative, kWall,      kRadiusOverHalfD, kEndTiltAbove, kEndTiltBelow,
                                    kStartTiltAbove, kStartTiltBelow, kEndPieceClear, kStartPieceClear};
inline constexpr std::array k073000{
    kRPositive,
    kDPositive,
    kTPositive,
    C{"allowance", [](const BendView& v) { return v.allowance > 0; }},
    kAnglePositive,
    kAngleBelow180,
    kSegmentsNotNegative,
    kWall,
    C{.name = "allowanceradius",
      .holds = [](const BendView& v) { return Allowance(v) < (v.R - v.D / 2) * std::tan(HalfSegment(v)); },
      .gated = true},
    C{.name = "endclear",
      .holds = [](const BendView& v) { return v.E > (v.D / 2 - v.R) * std::tan(HalfSegment(v)) + Allowance(v); },
      .gated = true},
    C{.name = "startclear",
      .holds = [](const BendView& v) { return v.S > Allowance(v) + (v.D / 2 - v.R) * std::tan(HalfSegment(v)); },
      .gated = true},
};
inline constexpr std::array k074000{
    kRPositive,
    C{"startdiameter", [](const BendView& v) { return v.startD > 0; }},
    C{"diameter", [](const BendView& v) { return v.D > 0; }},
    kTPositive,
    kAnglePositive,
    kAngleBelow180,
    kSegmentsNotNegative,
    C{"startwall", [](const BendView& v) { return v.startD > 2 * v.t; }},
    C{"wall", [](const BendView& v) { return v.D > 2 * v.t; }},
    C{"reducing", [](const BendView& v) { return v.D < v.startD; }},
    C{"radiushalf", [](const BendView& v) { return v.R > v.startD / 2; }},
};

// The right elbows: L1 is the end length E, L2 the start length S, tau1
// and psi1 belong to the end, tau2 and psi2 to the start.
inline constexpr C kL1Positive{"l1", [](const BendView& v) { return v.E > 0; }};
inline constexpr C kL2Positive{"l2", [](const BendView& v) { return v.S > 0; }};
inline constexpr std::array k070000{
    kDPositive, kTPositive, kWall, C{"l1half", [](const BendView& v) { return v.E > v.D / 2; }},
    C{"l2half", [](const BendView& v) { return v.S > v.D / 2; }}};
inline constexpr C kTau1Above{"tau1above", [](const BendView& v) { return v.endTilt > -90; }};
inline constexpr C kTau1Below{"tau1below", [](const BendView& v) { return v.endTilt < 90; }};
inline constexpr C kTau2Above{"tau2above", [](const BendView& v) { return v.startTilt > -90; }};
inline constexpr C kTau2Below{"tau2below", [](const BendView& v) { return v.startTilt < 90; }};
inline constexpr std::array k070100{
    kDPositive, kTPositive, kWall, kTau1Above, kTau1Below, kTau2Above, kTau2Below, kL1Positive, kL2Positive,
    C{.name = "l1clear",
      .holds = [](const BendView& v) { return v.E > std::fabs(1 - std::tan(v.endTilt * kDegree)) * v.D / 2; },
      .gated = true},
    C{.name = "l2clear",
      .holds = [](const BendView& v) { return v.S > std::fabs(1 + std::tan(v.startTilt * kDegree)) * v.D / 2; },
      .gated = true}};
inline constexpr std::array k070110{kDPositive, kTPositive, kWall,       kTau1Above,    kTau1Below,      kTau2Above,
                                    kTau2Below, kL1Positive, kL2Positive, kEndPieceClear, kStartPieceClear};
inline constexpr std::array k071000{kRPositive, kDPositive, kTPositive,
                                    C{"phi", [](const BendView& v) { return v.angle > 0; }},
                                    C{"phibelow", [](const BendView& v) { return v.angle <= 90; }},
                                    kWall,      kRadiusOverHalfD};

}  // namespace checks

// ---- the figures -------------------------------------------------------------------
//                                                                     R   D  D2   t   a   n   S   E  ts  te  ps  pe  g0 lay gap
inline constexpr BendFigure k070000{"070000", BendForm::kRightElbow, {-1, 0, -1, 1, -1, -1, 3, 2, -1, -1, -1, -1, -1, 5, 6}, checks::k070000, tech::WithRowsCap(kSinglePiecesPass, 24000), 0, 50000};
inline constexpr BendFigure k070100{"070100", BendForm::kRightElbow, {-1, 0, -1, 1, -1, -1, 3, 2, 5, 4, -1, -1, -1, 7, 8}, checks::k070100, tech::WithRowsCap(kSinglePiecesPass, 24000), 0, 50000};
inline constexpr BendFigure k070110{"070110", BendForm::kRightElbow, {-1, 0, -1, 1, -1, -1, 3, 2, 5, 4, 7, 6, -1, 9, 10}, checks::k070110, tech::WithRowsCap(kSinglePiecesPass, 24000), 0, 50000};
inline constexpr BendFigure k071000{"071000", BendForm::kInclinedElbow, {0, 1, -1, 2, 3, -1, -1, -1, -1, -1, -1, -1, -1, 5, 6}, checks::k071000, tech::WithRowsCap(kSinglePiecesPass, 24000), 0, 50000};
inline constexpr BendFigure k072000{"072000", BendForm::kSegmented, {0, 1, -1, 2, 3, 4, -1, -1, -1, -1, -1, -1, -1, 6, 7}, checks::k072000, tech::WithRowsCap(kSinglePiecesPass, 16000), 16000, 30000};
inline constexpr BendFigure k072100{"072100", BendForm::kSegmented, {0, 3, -1, 4, 5, 6, 2, 1, -1, -1, -1, -1, -1, 8, 9}, checks::k072100, tech::WithRowsCap(kSinglePiecesPass, 16000), 16000, 30000};
inline constexpr BendFigure k072110{"072110", BendForm::kSegmented, {0, 3, -1, 4, 5, 6, 2, 1, 8, 7, -1, -1, -1, 10, 11}, checks::k072110, tech::WithRowsCap(kSinglePiecesPass, 16000), 16000, 30000};
inline constexpr BendFigure k072111{"072111", BendForm::kSegmented, {0, 3, -1, 4, 5, 6, 2, 1, 8, 7, 10, 9, -1, 12, 13}, checks::k072111, tech::WithRowsCap(kSinglePiecesPass, 16000), 16000, 30000};
inline constexpr BendFigure k073000{"073000", BendForm::kSegmented, {0, 3, -1, 4, 5, 6, 2, 1, -1, -1, -1, -1, 7, -1, -1}, checks::k073000, tech::WithRowsCap(kAllowancePiecesPass, 16000), 16000, 30000};
inline constexpr BendFigure k074000{"074000", BendForm::kReducing, {0, 1, 2, 3, 4, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1}, checks::k074000, tech::WithRowsCap(kReducingPass, 1500), 8000, 20000};

}  // namespace fig::bends
