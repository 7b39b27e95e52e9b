// The offset figures: the round offset of one displacement (080000) and of
// two components with square (080100), tilted (080110) or tilted and turned
// ends (080111).  A figure is its table row; the offset builder and the
// layout drivers are shared (offset.h, layouts.h).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "calc_input.h"
#include "layouts.h"
#include "figures/common/conditions.h"
#include "bend_variants.h"
#include "offset.h"
#include "records.h"

namespace fig::bends {

// Parameter positions of an offset figure; -1 where the figure has none.
struct OffsetPositions {
    int8_t overall;      // L0 (080000: L)
    int8_t startLength;  // S
    int8_t endLength;    // E
    int8_t diameter;
    int8_t offset1;      // e1 (080000: H)
    int8_t thickness;
    int8_t offset2;      // e2
    int8_t startTilt;
    int8_t endTilt;
    int8_t startTurn;
    int8_t endTurn;
    int8_t layout;       // layout flag (choice index; not 0: one sheet)
    int8_t gap;          // gap between single pieces

    static constexpr auto Names() {
        using P = OffsetPositions;
        return std::to_array<PositionName<P>>(
            {{&P::overall, "L0"}, {&P::startLength, "S"}, {&P::endLength, "E"}, {&P::diameter, "D"},
             {&P::offset1, "e1"}, {&P::thickness, "t"}, {&P::offset2, "e2"}, {&P::startTilt, "taus"},
             {&P::endTilt, "taue"}, {&P::startTurn, "psis"}, {&P::endTurn, "psie"}, {&P::layout, "layout"},
             {&P::gap, "gap"}});
    }
};

// The values as entered (millimetres, degrees) and the options read.
struct OffsetView : CurveOptions {
    double L0, S, E, D, e1, t, e2, startTilt, endTilt, startTurn, endTurn;
};

struct OffsetFigure {
    const char* code;
    OffsetPositions at;
    std::span<const Check<OffsetView>> conditions;
    // The single-pieces pass, and in it the most rows of pieces: 12000
    // calculate in about 2.6 s with every switch on (count bench, 8000 rows:
    // 1.2-1.7 s, 125-130 MB).
    tech::TechnologyVariant variant;
    // The most divisions: 40000 calculate in about 1 s within 660 MB with
    // every switch on (count bench on the loaded machine; 64000 took 1.4 s
    // and 970 MB, 100000 2.2 to 2.5 s and 1.5 GB).
    int32_t divisionsBound;
};

OffsetView ReadView(const OffsetFigure& figure, const fw::CalcInput* input);

OffsetGeometry GeometryOf(const OffsetView& v);
std::vector<PieceCurves> OffsetPieces(const OffsetGeometry& g, int side, int k);

bool OneSheetLayout(const OffsetFigure& figure, const fw::CalcInput* input);

int CheckConditions(const OffsetFigure& figure, fw::CalcInput* input);
int Develop(const OffsetFigure& figure, const fw::CalcInput* input, fw::PlaneResult* plane);
int Mesh(const OffsetFigure& figure, const fw::CalcInput* input, fw::SpaceResult* space);

namespace offset_checks {

// tan of half the middle piece's inclination, with both offset components.
double HalfIncline(const OffsetView& v);

using O = Check<OffsetView>;
inline constexpr std::array<O, 6> kSizes{
    O{"length", [](const OffsetView& v) { return v.L0 > 0; }}, O{"start", [](const OffsetView& v) { return v.S > 0; }},
    O{"end", [](const OffsetView& v) { return v.E > 0; }}, O{"offset", [](const OffsetView& v) { return v.e1 > 0; }},
    O{"diameter", [](const OffsetView& v) { return v.D > 0; }}, O{"thickness", [](const OffsetView& v) { return v.t > 0; }}};
inline constexpr std::array<O, 2> kLengthAndWall{
    O{"lengthends", [](const OffsetView& v) { return v.L0 > v.S + v.E; }},
    O{"wall", [](const OffsetView& v) { return v.D > 2 * v.t; }}};
inline constexpr std::array<O, 4> kTiltBounds{
    O{"starttiltabove", [](const OffsetView& v) { return v.startTilt > -90; }},
    O{"starttiltbelow", [](const OffsetView& v) { return v.startTilt < 90; }},
    O{"endtiltabove", [](const OffsetView& v) { return v.endTilt > -90; }},
    O{"endtiltbelow", [](const OffsetView& v) { return v.endTilt < 90; }}};

inline constexpr std::array kPlainOffset = Join(
    Join(kSizes, kLengthAndWall),
    std::array<O, 2>{O{.name = "startclear",
                       .holds = [](const OffsetView& v) { return v.S > HalfIncline(v) * v.D / 2; },
                       .gated = true},
                     O{.name = "endclear",
                       .holds = [](const OffsetView& v) { return v.E > HalfIncline(v) * v.D / 2; },
                       .gated = true}});

// The tilted ends clear of their mitres on both sides of the pipe.
inline constexpr std::array k080110 = Join(
    Join(Join(kSizes, kTiltBounds), kLengthAndWall),
    std::array<O, 2>{
        O{.name = "startclear",
          .holds = [](const OffsetView& v) { return v.S > std::fabs(HalfIncline(v) - std::tan(v.startTilt * kDegree)) * v.D / 2; },
          .gated = true},
        O{.name = "endclear",
          .holds = [](const OffsetView& v) { return v.E > std::fabs(HalfIncline(v) - std::tan(v.endTilt * kDegree)) * v.D / 2; },
          .gated = true}});
inline constexpr std::array k080111 = Join(
    Join(Join(kSizes, kTiltBounds), kLengthAndWall),
    std::array<O, 2>{O{.name = "startclear",
                       .holds = [](const OffsetView& v) { return OffsetEndClear(GeometryOf(v), false, v.k); },
                       .gated = true},
                     O{.name = "endclear",
                       .holds = [](const OffsetView& v) { return OffsetEndClear(GeometryOf(v), true, v.k); },
                       .gated = true}});

}  // namespace offset_checks

// ---- the figures ----------------------------------------------------------------------
//                                     L0  S  E  D e1  t e2 ts te ps pe lay gap
inline constexpr OffsetFigure k080000{"080000", {0, 1, 2, 3, 4, 5, -1, -1, -1, -1, -1, 7, 8}, offset_checks::kPlainOffset, tech::WithRowsCap(kSinglePiecesPass, 12000), 40000};
inline constexpr OffsetFigure k080100{"080100", {0, 1, 2, 3, 4, 5, 6, -1, -1, -1, -1, 8, 9}, offset_checks::kPlainOffset, tech::WithRowsCap(kSinglePiecesPass, 12000), 40000};
inline constexpr OffsetFigure k080110{"080110", {0, 1, 2, 3, 4, 5, 6, 7, 8, -1, -1, 10, 11}, offset_checks::k080110, tech::WithRowsCap(kSinglePiecesPass, 12000), 40000};
inline constexpr OffsetFigure k080111{"080111", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13}, offset_checks::k080111, tech::WithRowsCap(kSinglePiecesPass, 12000), 40000};

}  // namespace fig::bends
