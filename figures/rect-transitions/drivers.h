// The exports of a rectangle-transition plug-in over its own contour
// builders: the seam dispatch, the part drivers that develop and mesh the
// pieces of a layout, and the bend-line callbacks the technology pass calls.
//
// A family binds its figure by a RectTransitionBinding: which SeamPosition
// table it reads and where, which driver set it uses, and one contour
// builder per layout it accepts.  The drivers and callbacks see the figure
// only through its builders, the division count and option 7.
#pragma once

#include <cstdint>

#include "calc_input.h"
#include "figure_input.h"
#include "plugin_input.h"
#include "records.h"
#include "result_codes.h"
#include "rings.h"
#include "seams.h"

namespace recttrans {

// The surfaces an outline builder describes and the options the figure
// code reads, as every figure family names them.
using fig::SurfaceSide;
using fig::kInnerSurface;
using fig::kDevelopmentSurface;
using fig::kOuterSurface;
using fig::kOptionOuterSurface;
using fig::kOptionDivisions;
inline constexpr int kOptionBendLineCount = 55;  // bend lines per corner fan

// A layout's contour builder: fills first (the first end) and second (the
// second end) with the whole ring of 4n + 9 points for `side` and leaves
// piece `piece` of the layout at their start (PiecePoints of the layout).
// Both arrays have room for the whole ring whatever the layout.
using ContourBuilder = void (*)(int piece, const fw::CalcInput* input, int side,
                                fw::Point3* first, fw::Point3* second, int n);

// The division count handed to the builders: option 17 (clamped to at
// least 1), doubled in set S1 so that every corner arc has a middle point
// for the layouts that cut there; as entered in set S2, except for the
// layouts that cut inside the arcs, which double it as well.
enum class DriverSet { kS1, kS2 };
int DriverDivisions(DriverSet set, SeamLayout layout, const fw::CalcInput* input);

// Which generators of a corner arc the bend-line callbacks keep.
enum class CornerBends {
    kWholeFan,   // every generator of the arc, its two tangent lines included
    kArcMiddle,  // sharp corners: only the arc's inner generators
};

struct RectTransitionBinding {
    SeamTable table;
    int seamPosition;  // parameter holding the SeamPosition choice
    DriverSet drivers;
    // By SeamLayout; null for a layout the table does not accept.
    ContourBuilder builders[kLayoutCount];
    CornerBends corners = CornerBends::kWholeFan;
    // The ring the builders fill: the rounded rectangle of 4n + 9 points, or
    // the chamfered ring of 8n + 5 (seams.h).
    fig::OutlineForm ring = fig::OutlineForm::kRectangle;
};

// The layout of the input's SeamPosition value with a builder, or null;
// for either kind of binding (this one, or the tilted frame's).
template <typename Binding>
std::optional<SeamLayout> LayoutOf(const Binding& b, const fw::CalcInput* input) {
    const auto choice = SeamChoiceOf(b.table, fw::ParamChoice(input, b.seamPosition));
    if (!choice || !b.builders[int(choice->layout)]) return std::nullopt;
    return choice->layout;
}

// ---- part drivers ------------------------------------------------------------------

// Develops every piece of the layout into a new sheet of its own, in piece
// order, each oriented and moved so that its smallest x and y are 0 (the
// pieces overlap; the technology pass lays them out).  Returns 0.
int DevelopPieces(const RectTransitionBinding& b, SeamLayout layout, const fw::CalcInput* input,
                  fw::PlaneResult* plane);

// One body per piece, each of four surfaces: inner wall, outer wall, rim of
// the first end (inner to outer), rim of the second end (outer to inner).
// Returns 0.
int BuildSpaceSurfaces(const RectTransitionBinding& b, SeamLayout layout,
                       const fw::CalcInput* input, fw::SpaceResult* space);

// One developed piece: the strip of the first `count` generators developed
// into a new sheet of the plane result, oriented and moved so that its
// smallest x and y are 0.  Nothing for fewer than two generators.
void AppendDevelopedPiece(fw::PlaneResult* plane, const fw::Point3* first,
                          const fw::Point3* second, int count);
// One meshed piece: a new body of the four surfaces over the first `count`
// generators of each outline.
void AppendPieceBody(fw::SpaceResult* space, const fw::Point3* innerFirst,
                     const fw::Point3* innerSecond, const fw::Point3* outerFirst,
                     const fw::Point3* outerSecond, int count);

// ---- bend-line callbacks -----------------------------------------------------------

// Rebuilds piece `piece` of the layout on the development surface with
// k + 1 divisions per arc into the two arrays (4k + 13 points each, made by
// fw::AllocArray), then removes the side middles inside the piece, highest
// index first, so that every generator between the first and the last lies
// on a bend line and its index neighbours span the facets beside it.  The
// arrays are replaced by exactly sized blocks.  Returns the generators that
// matter (4k + 10, 4k + 9, 2k + 6, 2k + 5, k + 4, k + 3 by layout), or 0 and
// nothing built for k < 0 or missing arrays.
int BuildBendLineContours(ContourBuilder build, SeamLayout layout, int piece,
                          const fw::CalcInput* input, fw::Point3** first, fw::Point3** second,
                          int k);

// The generators a layout's callback leaves for k.
int BendLineGenerators(SeamLayout layout, int k);

// The callback of sharp corners: as BuildBendLineContours, but the two
// tangent generators of every arc go as well, so that what is left is the
// first seam, the k inner generators of each arc of the piece and the last
// seam.  Returns that count, or 0 and nothing built for k < 0 or missing
// arrays.
int BuildArcMiddleBendLineContours(ContourBuilder build, SeamLayout layout, int piece,
                                   const fw::CalcInput* input, fw::Point3** first,
                                   fw::Point3** second, int k);

// The callback of the chamfered ring: rebuilds piece `piece` of the layout
// on the development surface with k + 2 points per small arc (its two ends
// and k between) into the two arrays (8k + 21 points each, made by
// fw::AllocArray), then removes, highest index first, the side middles
// inside the piece and, for kArcMiddle, both end points of every arc, which
// bound the flat strips of the sides and cuts.  Returns the generators left
// (8k + 18, 4k + 10, 2k + 6; with kArcMiddle 8k + 2, 4k + 2, 2k + 2), or 0
// and nothing built for k < 0 or missing arrays.
int BuildChamferedBendLineContours(ContourBuilder build, CornerBends corners, SeamLayout layout,
                                   int piece, const fw::CalcInput* input, fw::Point3** first,
                                   fw::Point3** second, int k);

// The layout's callback of the binding's ring and corner kind (CornerBends).
int BuildBendLineContours(const RectTransitionBinding& b, SeamLayout layout, int piece,
                          const fw::CalcInput* input, fw::Point3** first, fw::Point3** second,
                          int k);

// ---- the exports -------------------------------------------------------------------
//
// Over either kind of binding: the drivers and callbacks of its kind.

// Plane and space geometry: the part driver of the selected layout; nothing
// for a value outside the table.  Both return fw::kExportDone.
template <typename Binding>
int PlaneGeometry(const Binding& b, fw::CalcInput* input, fw::PlaneResult* plane) {
    if (const auto layout = LayoutOf(b, input)) DevelopPieces(b, *layout, input, plane);
    return fw::kExportDone;
}
template <typename Binding>
int SpaceGeometry(const Binding& b, fw::CalcInput* input, fw::SpaceResult* space) {
    if (const auto layout = LayoutOf(b, input)) BuildSpaceSurfaces(b, *layout, input, space);
    return fw::kExportDone;
}

// Plane technology: the pass of the selected layout (by SeamLayout; null
// for none), run with the plane result; fw::kExportDone in every case.
using TechnologyPass = int (*)(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* tech);
template <typename Binding>
int PlaneTechnology(const Binding& b, const TechnologyPass (&passes)[kLayoutCount], fw::CalcInput* input,
                    fw::PlaneResult* plane, fw::TechResult* tech) {
    if (const auto layout = LayoutOf(b, input))
        if (const TechnologyPass pass = passes[int(*layout)]) pass(input, plane, tech);
    return fw::kExportDone;
}

// The exports and callbacks of one plug-in, bound to its binding B.
template <const auto& B>
struct RectTransitionExports {
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) {
        return PlaneGeometry(B, input, plane);
    }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) {
        return SpaceGeometry(B, input, space);
    }
    // The first piece's bend-line contours of the input's layout, in the
    // one-sheet callback form.
    static void FirstPieceBendLineContours(const fw::CalcInput* input, fw::Point3** first,
                                           fw::Point3** second, int k) {
        if (const auto layout = LayoutOf(B, input)) BuildBendLineContours(B, *layout, 0, input, first, second, k);
    }
    // The bend-line callback of layout L, in the pass's sheet-callback form.
    template <SeamLayout L>
    static void BendLineContours(int32_t sheet, const fw::CalcInput* input, fw::Point3** first,
                                 fw::Point3** second, int k) {
        BuildBendLineContours(B, L, sheet, input, first, second, k);
    }
};

}  // namespace recttrans
