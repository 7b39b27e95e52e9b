// The frame of the tilted rectangle-to-rectangle transitions: builders that
// hand their outlines back by reference, the part drivers and bend-line
// callbacks over them, and the finishing every such builder applies to its
// piece.
//
// Once one end is tilted the flat side faces between the two rectangles are
// warped.  A figure's FaceDiagonal choice (also called the side-face split)
// says how its generators cross them: 0 at the side middles, 1 or 2 along
// one of the two diagonals of each face.  Every piece gets two more
// generators, the split points, which halve the half-sides beside its seams
// (or, in SideQuarters, the two halves of its side), so that every
// half-side has a diagonal of its own.  The builders insert them with
// fw::InsertPointAt, which replaces the outline blocks; that is why the
// outlines go by reference.
#pragma once

#include <cstdint>

#include "calc_input.h"
#include "drivers.h"
#include "records.h"
#include "seams.h"

namespace recttrans {

inline constexpr int kOptionBendForm = 49;  // choices 2 and 3: bend points, no side-face folds

// The FaceDiagonal value the builders, callbacks and passes all work with:
// the choice index of the parameter at `position` when it is 1 or 2, and 0
// (side middles, no diagonal) for every other value and whenever option 49
// asks for bend points.
int FaceDiagonalOf(const fw::CalcInput* input, int position);

// A layout builder of the tilted frame: writes the whole ring of 4d + 9
// points into the blocks *first and *second (fw::AllocArray blocks of at
// least 4d + 9 points), cuts the piece to their front and finishes it
// (FinishTiltedPiece), which leaves blocks of 4d + 11 points.  The caller
// owns the blocks the references hold before and after the call.  Returns
// the piece's points (TiltedPiecePoints), or 0 when it could not build them.
using TiltedContourBuilder = int (*)(int piece, const fw::CalcInput* input, int side,
                                     fw::Point3** first, fw::Point3** second, int d);

// Points per end of a piece of the tilted frame: 4d + 11, 2d + 7 or d + 5.
constexpr int TiltedPiecePoints(SeamLayout layout, int d) { return PiecePoints(layout, d) + 2; }

// The division count the drivers hand to a layout's builder: option 17
// (clamped to at least 1), doubled for SideQuarters, whose seams lie in the
// middles of the arcs.
int TiltedDivisions(SeamLayout layout, const fw::CalcInput* input);

// Finishes a piece that a builder has cut to the front of its two blocks
// (of 4d + 9 points, as built, not reversed): with a diagonal of 1 or 2 the
// generator at each side middle between two arcs of the piece runs along a
// diagonal of its side face (1: from the first end's earlier point to the
// second end's later point, 2: the other way round); two split points are
// inserted, each at first halfway between its neighbours in each outline and
// then, with a diagonal, on the diagonal of its half-side; with `reverse`
// both outlines are reversed over the piece.  Returns the piece's points, or
// 0 when a block could not grow (both then still hold at least 4d + 9).
int FinishTiltedPiece(SeamLayout layout, int diagonal, bool reverse, fw::Point3** first,
                      fw::Point3** second, int d);

// A layout builder's work after it has written the whole ring (4d + 9
// points, as built) into both blocks: the ring turned to the seams of the
// SeamPosition value `seam` of `table`, piece `piece` cut to the front and
// finished.  Returns the piece's points, or 0 when none could be built.
int CutTiltedPiece(SeamTable table, SeamLayout layout, int seam, int piece, int diagonal, bool reverse,
                   fw::Point3** first, fw::Point3** second, int d);

// Two outline blocks owned for one call, released at its end.
class OutlineBlocks {
public:
    explicit OutlineBlocks(int count);
    ~OutlineBlocks();
    OutlineBlocks(const OutlineBlocks&) = delete;
    OutlineBlocks& operator=(const OutlineBlocks&) = delete;
    bool ok() const { return first && second; }
    fw::Point3* first = nullptr;
    fw::Point3* second = nullptr;
};

struct TiltedTransitionBinding {
    SeamTable table;    // kSideMiddleSeams (019) or kRectRectSeams (022)
    int seamPosition;   // parameter holding the SeamPosition choice
    int faceDiagonal;   // parameter holding the FaceDiagonal choice
    CornerBends corners;
    // By SeamLayout; null for a layout the figure does not offer.
    TiltedContourBuilder builders[kLayoutCount];
};

// ---- part drivers ------------------------------------------------------------------

// As the drivers of drivers.h, over the by-reference builders: each piece in
// a sheet of its own, or a body of four surfaces.  Both return 0.
int DevelopPieces(const TiltedTransitionBinding& b, SeamLayout layout, const fw::CalcInput* input,
                  fw::PlaneResult* plane);
int BuildSpaceSurfaces(const TiltedTransitionBinding& b, SeamLayout layout,
                       const fw::CalcInput* input, fw::SpaceResult* space);

// ---- bend-line callbacks -----------------------------------------------------------

// Rebuilds piece `piece` on the development surface with k + 1 divisions
// per arc into the pass's two blocks (fw::AllocArray blocks of 4k + 13
// points) and removes the generators that lie inside flat faces, highest
// index first: the arcs' tangent generators for sharp corners (kArcMiddle),
// and, unless the FaceDiagonal value is above 0, the side middles and split
// points.  What is left: the first seam, per arc its bending generators,
// the side generators when they are folds, the last seam.  Returns that
// count; 0 and nothing built for k < 0, missing blocks or a layout without
// a builder.
int BuildBendLineContours(const TiltedTransitionBinding& b, SeamLayout layout, int piece,
                          const fw::CalcInput* input, fw::Point3** first, fw::Point3** second,
                          int k);

// The exports and callbacks of one plug-in, bound to its binding B
// (drivers.h, over the drivers and callbacks above).
template <const TiltedTransitionBinding& B>
using TiltedTransitionExports = RectTransitionExports<B>;

}  // namespace recttrans
