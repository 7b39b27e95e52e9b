// The rectangle-to-rectangle transitions with sharp corners (family 022):
// a rectangular duct end in the plane z = 0, centred at the origin with its
// sides along x and y, joined to a second rectangular end above it that is
// concentric (022000), shifted (022100), tilted about the y direction
// (022200), shifted and tilted (022210), shifted, tilted and turned about
// the vertical (022211), or shifted and tilted about two axes (022212).
//
// Both ends are one ring of 4n + 9 index-paired points (seams.h); corner arc
// pairs with corner arc and side middle with side middle.  The inner surface
// has sharp corners (every arc's points coincide in the corner), the outer
// surface arcs of the sheet thickness.  The straight figures (000, 100) cut
// their pieces by value (drivers.h, set S2); the tilted ones (200 to 212)
// work in the tilted frame (tilted.h), whose pieces carry two split points
// and whose side generators follow the figure's FaceDiagonal choice.  A
// figure is its table row below; the builders and the check are plain
// functions over the parameter view that the row reads.
//
// The same folder holds the rectangle-to-rectangle transitions with rounded
// corners (family 019): both ends rounded rectangles (rounded_ends.h), the second
// end tilted about the y direction (019200), shifted and tilted (019210),
// shifted, tilted and turned about the vertical (019211), or shifted and
// tilted about two axes with a radius per corner (019212), or not tilted:
// concentric (019000) or shifted (019100).  Their corner
// arcs bend over their whole fan; the straight ones cut their pieces by
// value, the tilted ones work in the tilted frame, as the 022 figures do.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "binding.h"
#include "calc_input.h"
#include "figure_input.h"
#include "layout_passes.h"
#include "row_binding.h"
#include "transition_checks.h"
#include "drivers.h"
#include "placement.h"
#include "rectrect_passes.h"
#include "round_end_passes.h"
#include "records.h"
#include "rounded_ends.h"
#include "seams.h"
#include "tilted.h"

namespace fig::rectrect {

// The rows whose positions struct names its members (figure_input.h)
// beside the family's own overloads.
using fig::ParameterCount;
using fig::ParameterNames;

using recttrans::SeamLayout;

// Parameter positions; -1 where the figure has none.
struct RectRectPositions {
    int8_t A1, B1;  // outer sides of the first end along x and y
    int8_t A2, B2;  // outer sides of the second end along its own X and Y
    int8_t H;       // height of the second end's centre
    int8_t xc, yc;  // offsets of the second end's centre
    int8_t t;       // sheet thickness
    int8_t tilt;    // tilt about the y direction, degrees
    int8_t beta;    // 022211: turn about the vertical; 022212: tilt about the end's X axis (degrees)
    int8_t seam;    // SeamPosition
    int8_t faceDiagonal;  // FaceDiagonal (tilted figures)
    int8_t fibreFirst, fibreSecond;  // DevelopmentFibre of each end

    // The names of the data table; beta is tilt2 of the two tilts (below).
    static constexpr auto Names() {
        using P = RectRectPositions;
        return std::to_array<PositionName<P>>(
            {{&P::A1, "A1"}, {&P::B1, "B1"}, {&P::A2, "A2"}, {&P::B2, "B2"}, {&P::H, "H"}, {&P::xc, "xc"},
             {&P::yc, "yc"}, {&P::t, "t"}, {&P::tilt, "tilt"}, {&P::beta, "turn"}, {&P::seam, "Seam"},
             {&P::faceDiagonal, "Fd"}, {&P::fibreFirst, "F1"}, {&P::fibreSecond, "F2"}});
    }
};

struct RectRectFigure {
    const char* code;
    Placement placement;
    RectRectPositions at;
};

// The second angle is the turn, and with two tilts the second tilt.
constexpr const char* RenamedPosition(const RectRectFigure& f, const char* name) {
    return f.placement == Placement::kTwoTilts && std::string_view(name) == "turn" ? "tilt2" : name;
}

// Positions: A1, B1, A2, B2, H, xc, yc, t, tilt, beta, SeamPosition,
// FaceDiagonal, fibre of the first end, fibre of the second end.
inline constexpr RectRectFigure k022000{"022000", Placement::kOffset,       {0, 1, 2, 3, 4, -1, -1, 5, -1, -1, 7, -1, 9, 10}};
inline constexpr RectRectFigure k022100{"022100", Placement::kOffset,       {0, 1, 2, 3, 4, 5, 6, 7, -1, -1, 9, -1, 11, 12}};
inline constexpr RectRectFigure k022200{"022200", Placement::kTilted,       {0, 1, 2, 3, 4, -1, -1, 5, 6, -1, 8, 10, 12, 13}};
inline constexpr RectRectFigure k022210{"022210", Placement::kTilted,       {0, 1, 2, 3, 4, 5, 6, 7, 8, -1, 10, 12, 14, 15}};
inline constexpr RectRectFigure k022211{"022211", Placement::kTurned,       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 15, 16}};
inline constexpr RectRectFigure k022212{"022212", Placement::kTwoTilts,     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 15, 16}};

// The tilted figures work in the tilted frame.
constexpr bool TiltedFrame(const RectRectFigure& f) { return f.at.faceDiagonal >= 0; }

// ---- the rounded figures ------------------------------------------------------------

// Parameter positions; -1 where the figure has none.  Each end's inner
// corner radii by corner in ring order (C0 at -x-y, C1 +x-y, C2 +x+y,
// C3 -x+y); an end with one radius names its position four times.
struct RoundedPositions {
    int8_t A1, B1, A2, B2, H, xc, yc, t;
    int8_t r1[4], r2[4];
    int8_t tilt;    // tilt about the y direction, degrees
    int8_t beta;    // 019211: turn about the vertical; 019212: tilt about the end's x axis (degrees)
    int8_t seam;    // SeamPosition
    int8_t faceDiagonal;  // FaceDiagonal (tilted figures)
};

struct RoundedRectFigure {
    const char* code;
    Placement placement;
    RoundedPositions at;
};

// Positions: A1, B1, A2, B2, H, xc, yc, t, the radii of the first end, of
// the second end, tilt, beta, SeamPosition, FaceDiagonal.
inline constexpr RoundedRectFigure k019000{
    "019000", Placement::kOffset, {0, 1, 2, 3, 4, -1, -1, 5, {6, 6, 6, 6}, {7, 7, 7, 7}, -1, -1, 9, -1}};
inline constexpr RoundedRectFigure k019100{
    "019100", Placement::kOffset, {0, 1, 2, 3, 4, 5, 6, 7, {8, 8, 8, 8}, {9, 9, 9, 9}, -1, -1, 11, -1}};
inline constexpr RoundedRectFigure k019200{
    "019200", Placement::kTilted, {0, 1, 2, 3, 4, -1, -1, 5, {6, 6, 6, 6}, {7, 7, 7, 7}, 8, -1, 10, 12}};
inline constexpr RoundedRectFigure k019210{
    "019210", Placement::kTilted, {0, 1, 2, 3, 4, 5, 6, 7, {8, 8, 8, 8}, {9, 9, 9, 9}, 10, -1, 12, 14}};
inline constexpr RoundedRectFigure k019211{
    "019211", Placement::kTurned, {0, 1, 2, 3, 4, 5, 6, 7, {8, 8, 8, 8}, {9, 9, 9, 9}, 10, 11, 13, 15}};
inline constexpr RoundedRectFigure k019212{
    "019212", Placement::kTwoTilts,
    {0, 1, 2, 3, 4, 5, 6, 7, {10, 11, 8, 9}, {14, 15, 12, 13}, 16, 17, 19, 21}};

constexpr bool TiltedFrame(const RoundedRectFigure& f) { return f.at.faceDiagonal >= 0; }
// A radius per corner (019212), rather than one per end.
constexpr bool RadiusPerCorner(const RoundedRectFigure& f) { return f.at.r1[0] != f.at.r1[1]; }

// What the builders and the check read (0 where the figure has none).
struct RoundedParams {
    double A1, B1, A2, B2, H, xc, yc, t;
    double r1[4], r2[4];  // inner radii in ring order
    double tilt, beta;    // degrees
    int seam;
    int faceDiagonal;  // 0, 1 or 2, as recttrans::FaceDiagonalOf gives it
    bool reverse;      // option 7 at 1: the development outlines reversed
    int divisions;     // option 17 as entered
};
RoundedParams ReadParams(const RoundedRectFigure& figure, const fw::CalcInput* input);

// Both ends on one surface, and where the second end goes.
recttrans::RoundedEnd FirstEnd(const RoundedParams& p, int side);
recttrans::RoundedEnd SecondEnd(const RoundedParams& p, int side);
recttrans::RoundedPose SecondEndPose(const RoundedRectFigure& figure, const RoundedParams& p);

// A straight rounded figure's layout builder (recttrans::ContourBuilder):
// recttrans::BuildRoundedPiece over the figure's ends.  Returns the points
// of the piece.
int BuildContours(const RoundedRectFigure& figure, const RoundedParams& p, SeamLayout layout, int piece,
                  int side, fw::Point3* first, fw::Point3* second, int d);
// A tilted rounded figure's layout builder (recttrans::TiltedContourBuilder):
// recttrans::BuildTiltedRoundedPiece over the figure's ends.
int BuildTiltedContours(const RoundedRectFigure& figure, const RoundedParams& p, SeamLayout layout,
                        int piece, int side, fw::Point3** first, fw::Point3** second, int d);
// The whole finished ring from the middle of the -x side, whatever the
// SeamPosition: the outline the above-the-plane condition of 019212 tests.
int BuildCheckContours(const RoundedRectFigure& figure, const RoundedParams& p, int side,
                       fw::Point3** first, fw::Point3** second, int n);

// What the conditions read: the row and the entered values.
using RoundedRectValues = recttrans::TransitionValues<RoundedRectFigure, RoundedParams>;
// The figure's conditions in their order, each named.
Checks<RoundedRectValues> Conditions(const RoundedRectFigure& figure);
int CheckConditions(const RoundedRectFigure& figure, fw::CalcInput* input);
std::vector<NamedPosition> ParameterNames(const RoundedRectFigure& figure);

// ---- the parameter view ------------------------------------------------------------

// What the builders and the check read, taken from the input by the
// figure's positions (0 where it has none).
struct RectRectParams {
    double A1, B1, A2, B2, H, xc, yc, t;
    double tilt, beta;  // degrees
    int seam;
    int faceDiagonal;  // 0, 1 or 2, as recttrans::FaceDiagonalOf gives it
    int fibreFirst, fibreSecond;
    bool reverse;   // option 7 at 1: the development outlines reversed
    int divisions;  // option 17 as entered
};
RectRectParams ReadParams(const RectRectFigure& figure, const fw::CalcInput* input);

// Sides a (along x, or the end's own X) and b and corner radius r of one
// end's outline on one surface.
struct EndSizes {
    double a, b, r;
};
EndSizes FirstEndSizes(const RectRectParams& p, int side);
EndSizes SecondEndSizes(const RectRectParams& p, int side);

// ---- builders ----------------------------------------------------------------------

// The ring of 4n + 9 points as built, index 0 at the middle of the -x side,
// counter-clockwise, not reversed.  Nothing is written for n < 1.
void BuildRing(const RectRectFigure& figure, const RectRectParams& p, int side,
               fw::Point3* first, fw::Point3* second, int n);

// A straight figure's layout builder: the ring turned to the seams of the
// SeamPosition value, piece `piece` cut to the front and, on the
// development surface with option 7 at 1, reversed.  Both arrays hold
// 4n + 9 points.  Returns the points of the piece.
int BuildContours(const RectRectFigure& figure, const RectRectParams& p, SeamLayout layout,
                  int piece, int side, fw::Point3* first, fw::Point3* second, int d);

// A tilted figure's layout builder (recttrans::TiltedContourBuilder): as
// BuildContours on blocks of at least 4d + 9 points, the piece then
// finished with its face diagonals and split points, which replaces the
// blocks.  Returns the piece's points, or 0 when none could be built.
int BuildTiltedContours(const RectRectFigure& figure, const RectRectParams& p, SeamLayout layout,
                        int piece, int side, fw::Point3** first, fw::Point3** second, int d);

// The whole finished ring from the middle of the -x side, whatever the
// SeamPosition: the outline the above-the-plane condition of 022212 tests.
int BuildCheckContours(const RectRectFigure& figure, const RectRectParams& p, int side,
                       fw::Point3** first, fw::Point3** second, int n);

// ---- conditions --------------------------------------------------------------------

// What the conditions read: the row and the entered values.
using RectRectValues = recttrans::TransitionValues<RectRectFigure, RectRectParams>;
// The figure's conditions in their order, each named; record k of the
// condition list reports condition k.
Checks<RectRectValues> Conditions(const RectRectFigure& figure);

// The condition-check export: clears every ok flag, sets the flag of each
// condition that holds, returns 1 when all hold, else 0.
int CheckConditions(const RectRectFigure& figure, fw::CalcInput* input);

// ---- binding -----------------------------------------------------------------------

// What sets the two kinds of figure apart: the sharp corners (022) bend
// across their arcs' middles and offer the side quarters; the rounded ones
// (019) bend over whole fans and cut at side middles only.  Each kind has
// its passes for the straight figures and for the tilted frame, and the
// most rows of pieces that calculate in about 3 s with every switch on
// (count bench, 8000 rows: sharp 4.6-5.0 s, 235-290 MB; rounded 5.6-6.9 s,
// 355-380 MB).
struct FigureKind {
    recttrans::SeamTable table;
    recttrans::CornerBends corners;
    const tech::TechnologyVariant (&straightPasses)[recttrans::kLayoutCount];
    const tech::TechnologyVariant (&tiltedPasses)[recttrans::kLayoutCount];
    int32_t rowsCap;
};
constexpr FigureKind KindOf(const RectRectFigure&) {
    return {recttrans::SeamTable::kRectRectSeams, recttrans::CornerBends::kArcMiddle, kStraightPasses,
            kTiltedPasses, 4000};
}
constexpr FigureKind KindOf(const RoundedRectFigure&) {
    return {recttrans::SeamTable::kSideMiddleSeams, recttrans::CornerBends::kWholeFan,
            recttrans::kRoundEndFanPasses, kRoundedTiltedPasses, 3000};
}
// The figure's pass at the default seam layout (the Whole one), straight or
// in the tilted frame.
template <typename Figure>
    requires requires(const Figure& f) { KindOf(f); }
constexpr const tech::TechnologyVariant& Variant(const Figure& f) {
    return TiltedFrame(f) ? KindOf(f).tiltedPasses[int(SeamLayout::kWhole)] : KindOf(f).straightPasses[int(SeamLayout::kWhole)];
}
constexpr bool OffersSideQuarters(const FigureKind& kind) {
    return kind.table == recttrans::SeamTable::kRectRectSeams;
}

// A straight figure F: its builders, the binding for the by-value drivers
// and the callbacks of its corners, the layout passes and the check: the
// plug-in's exports.
template <const auto& F>
struct StraightPlugin
    : recttrans::TransitionPlugin<recttrans::RowBinding<F, KindOf(F).table, recttrans::DriverSet::kS2,
                                                        KindOf(F).corners>::kBinding,
                                  KindOf(F).straightPasses, KindOf(F).rowsCap> {
    static constexpr const char* kCode = F.code;
    static int Check(fw::CalcInput* input) { return CheckConditions(F, input); }
};

// The side quarter's side lines for the pass: piece `sheet` built by the
// figure's SideQuarters builder on the development surface with the
// drivers' doubled division count 2n, into blocks of its whole ring that
// replace *first and *second, then its generators n .. n + 4 (the three side
// generators and their neighbours) moved to the front.
void BuildSideQuarterSideLines(recttrans::TiltedContourBuilder build, int sheet, const fw::CalcInput* input,
                               fw::Point3** first, fw::Point3** second);

// A tilted figure F: its builders, the binding for the tilted frame, the
// layout passes with its side-line switch (the FaceDiagonal value above 0)
// and the check: the plug-in's exports.
template <const auto& F>
struct TiltedRectRectPlugin {
    static constexpr const char* kCode = F.code;
    static constexpr FigureKind kKind = KindOf(F);
    static constexpr bool kSideQuarters = OffersSideQuarters(kKind);
    template <SeamLayout L>
    static int Build(int piece, const fw::CalcInput* input, int side, fw::Point3** first,
                     fw::Point3** second, int d) {
        return BuildTiltedContours(F, ReadParams(F, input), L, piece, side, first, second, d);
    }
    static constexpr recttrans::TiltedTransitionBinding kBinding{
        kKind.table,
        F.at.seam,
        F.at.faceDiagonal,
        kKind.corners,
        {&Build<SeamLayout::kWhole>, nullptr, &Build<SeamLayout::kHalves>, nullptr,
         &Build<SeamLayout::kCornerQuarters>, kSideQuarters ? &Build<SeamLayout::kSideQuarters> : nullptr}};
    using Exports = recttrans::TiltedTransitionExports<kBinding>;

    static bool SideLines(const fw::CalcInput* input) {
        return recttrans::FaceDiagonalOf(input, F.at.faceDiagonal) > 0;
    }
    static void SideQuarterSideLines(int32_t sheet, const fw::CalcInput* input, fw::Point3** first,
                                     fw::Point3** second, int) {
        BuildSideQuarterSideLines(&Build<SeamLayout::kSideQuarters>, sheet, input, first, second);
    }
    template <SeamLayout L>
    static constexpr tech::TechnologyVariant Variant() {
        tech::TechnologyVariant v = kKind.tiltedPasses[int(L)];
        v.sideLineParameter = F.at.faceDiagonal;
        v.sideLineSwitch = &SideLines;
        v.rowsCap = kKind.rowsCap;
        if constexpr (L == SeamLayout::kSideQuarters)
            return tech::WithSheetCallback(v, &SideQuarterSideLines);
        else
            return tech::WithSheetCallback(v, &Exports::template BendLineContours<L>);
    }
    template <SeamLayout L>
    static int Run(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* tech) {
        static constexpr tech::TechnologyVariant kVariant = Variant<L>();
        return tech::RunPlaneTechnology(kVariant, input, plane, tech);
    }
    static constexpr recttrans::TechnologyPass kPasses[recttrans::kLayoutCount] = {
        &Run<SeamLayout::kWhole>, nullptr, &Run<SeamLayout::kHalves>, nullptr,
        &Run<SeamLayout::kCornerQuarters>, kSideQuarters ? &Run<SeamLayout::kSideQuarters> : nullptr,
    };
    static int Check(fw::CalcInput* input) { return CheckConditions(F, input); }
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) { return Exports::Plane(input, plane); }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) { return Exports::Space(input, space); }
    static int Technology(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* tech) {
        return recttrans::PlaneTechnology(kBinding, kPasses, input, plane, tech);
    }
    // The first piece's bend-line contours of the input's layout, in the
    // one-sheet callback form.
    static void BendLineContours(const fw::CalcInput* input, fw::Point3** first, fw::Point3** second, int k) {
        Exports::FirstPieceBendLineContours(input, first, second, k);
    }
};

// The plug-in of figure F: in the tilted frame for the tilted figures.
template <const auto& F>
using Plugin = std::conditional_t<TiltedFrame(F), TiltedRectRectPlugin<F>, StraightPlugin<F>>;

// The family's figures: every row of its tables, each plug-in's binding
// asserts that its row is here, and the tests walk this declaration.
inline constexpr std::tuple kFigures{
    &k019000, &k019100, &k019200, &k019210, &k019211, &k019212, &k022000, &k022100, &k022200,
    &k022210, &k022211, &k022212,
};

}  // namespace fig::rectrect
