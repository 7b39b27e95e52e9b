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

#include <cstdint>

#include "calc_input.h"
#include "records.h"
#include "straight.h"

namespace fig {

enum class RectCorners {
    kFolded,  // 017: sharp inner corner, outer corner radius t, fibre per end
    kRadius,  // 018: given inner corner radius, middle fibre developed
};

enum class Placement {
    kConcentric,    // 000
    kOffset,        // 100: shifted by dx, dy
    kTilted,        // 200: tilted by alpha about the y axis
    kOffsetTilted,  // 210
    kTurned,        // 211: shifted, tilted, then turned by beta about the vertical
    kTwoTilts,      // 212: shifted, turned by beta about its long axis, then tilted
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

struct RectOblongFigure {
    const char* code;
    RectCorners corners;
    Placement placement;
    RectOblongPositions at;
};

// Number of conditions the check writes, and the number of parameter
// positions the figure has (the unread position of family 017 included).
int RectOblongConditionCount(const RectOblongFigure& figure);
int RectOblongParameterCount(const RectOblongFigure& figure);

// Fills the rectangle ring (first end) and the oblong ring (second end) for
// `side`, 4n + 9 points each, n the divisions of each quarter arc.
void BuildRectOblongContours(const RectOblongFigure& figure, const fw::CalcInput* input, int side,
                             fw::Point3* rectangle, fw::Point3* oblong, int n);
int CheckRectOblongConditions(const RectOblongFigure& figure, fw::CalcInput* input);

// ---- the twelve figures -------------------------------------------------------
// Positions: a, b, L, W, H, dx, dy, t, {r1, r2, r3, r4}, alpha, beta, fibre of
// the rectangle end, fibre of the oblong end.
inline constexpr RectOblongFigure kRectOblong017000{"017000", RectCorners::kFolded, Placement::kConcentric,   {0, 1, 2, 3, 4, -1, -1, 5, {-1, -1, -1, -1}, -1, -1, 7, 8}};
inline constexpr RectOblongFigure kRectOblong017100{"017100", RectCorners::kFolded, Placement::kOffset,       {0, 1, 2, 3, 4, 5, 6, 7, {-1, -1, -1, -1}, -1, -1, 9, 10}};
inline constexpr RectOblongFigure kRectOblong017200{"017200", RectCorners::kFolded, Placement::kTilted,       {0, 1, 2, 3, 4, -1, -1, 5, {-1, -1, -1, -1}, 6, -1, 8, 9}};
inline constexpr RectOblongFigure kRectOblong017210{"017210", RectCorners::kFolded, Placement::kOffsetTilted, {0, 1, 2, 3, 4, 5, 6, 7, {-1, -1, -1, -1}, 8, -1, 10, 11}};
inline constexpr RectOblongFigure kRectOblong017211{"017211", RectCorners::kFolded, Placement::kTurned,       {0, 1, 2, 3, 4, 5, 6, 7, {-1, -1, -1, -1}, 8, 9, 11, 12}};
inline constexpr RectOblongFigure kRectOblong017212{"017212", RectCorners::kFolded, Placement::kTwoTilts,     {0, 1, 2, 3, 4, 5, 6, 7, {-1, -1, -1, -1}, 8, 9, 11, 12}};
inline constexpr RectOblongFigure kRectOblong018000{"018000", RectCorners::kRadius, Placement::kConcentric,   {0, 1, 2, 3, 4, -1, -1, 5, {6, 6, 6, 6}, -1, -1, -1, -1}};
inline constexpr RectOblongFigure kRectOblong018100{"018100", RectCorners::kRadius, Placement::kOffset,       {0, 1, 2, 3, 4, 5, 6, 7, {8, 8, 8, 8}, -1, -1, -1, -1}};
inline constexpr RectOblongFigure kRectOblong018200{"018200", RectCorners::kRadius, Placement::kTilted,       {0, 1, 2, 3, 4, -1, -1, 5, {6, 6, 6, 6}, 7, -1, -1, -1}};
inline constexpr RectOblongFigure kRectOblong018210{"018210", RectCorners::kRadius, Placement::kOffsetTilted, {0, 1, 2, 3, 4, 5, 6, 7, {8, 8, 8, 8}, 9, -1, -1, -1}};
inline constexpr RectOblongFigure kRectOblong018211{"018211", RectCorners::kRadius, Placement::kTurned,       {0, 1, 2, 3, 4, 5, 6, 7, {8, 8, 8, 8}, 9, 10, -1, -1}};
inline constexpr RectOblongFigure kRectOblong018212{"018212", RectCorners::kRadius, Placement::kTwoTilts,     {0, 1, 2, 3, 4, 5, 6, 7, {8, 9, 10, 11}, 12, 13, -1, -1}};

inline constexpr const RectOblongFigure* kAllRectOblongs[] = {
    &kRectOblong017000, &kRectOblong017100, &kRectOblong017200, &kRectOblong017210,
    &kRectOblong017211, &kRectOblong017212, &kRectOblong018000, &kRectOblong018100,
    &kRectOblong018200, &kRectOblong018210, &kRectOblong018211, &kRectOblong018212,
};

// The exports of a rectangle-to-oblong plug-in, bound to its table: the
// rectangle-form drivers and bend-line callback over its own builder; its
// technology export is the pass instance of rectoblong_instances.h.
template <const RectOblongFigure& F>
struct RectOblongPlugin {
    static void Build(const fw::CalcInput* input, int side, fw::Point3* rectangle,
                      fw::Point3* oblong, int n) {
        BuildRectOblongContours(F, input, side, rectangle, oblong, n);
    }
    static int Check(fw::CalcInput* input) { return CheckRectOblongConditions(F, input); }
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) {
        return DevelopFigure(input, plane, OutlineForm::kRectangle, &Build);
    }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) {
        return MeshFigure(input, space, OutlineForm::kRectangle, &Build);
    }
    static void BendLineContours(const fw::CalcInput* input, fw::Point3** first,
                                 fw::Point3** second, int k) {
        BuildBendLineContours(BendLineForm::kRectangle, &Build, input, first, second, k);
    }
};

}  // namespace fig
