#include "tilted.h"

#include "generators.h"
#include "lists.h"
#include "orient.h"
#include "plugin_input.h"
#include "result_codes.h"
#include "space.h"

namespace recttrans {
namespace {

// Moves generator i onto the diagonal of its face: 1 from the first end's
// point before it to the second end's point after it, 2 the other way round.
void ApplyDiagonal(fw::Point3* p, fw::Point3* q, int i, int diagonal) {
    if (diagonal == 1) p[i] = p[i - 1], q[i] = q[i + 1];
    if (diagonal == 2) p[i] = p[i + 1], q[i] = q[i - 1];
}

// Inserts a split point at `at` of both blocks (before the point there),
// halfway between its neighbours, then on its half-side's diagonal.
bool InsertSplitPoint(fw::Point3** first, fw::Point3** second, int count, int at, int diagonal) {
    int32_t countFirst = count, countSecond = count;
    if (!fw::InsertPointAt(first, &countFirst, fw::kInsertBefore, at) ||
        !fw::InsertPointAt(second, &countSecond, fw::kInsertBefore, at))
        return false;
    for (fw::Point3* p : {*first, *second})
        p[at] = fw::Scale3(fw::Add3(p[at - 1], p[at + 1]), 0.5);
    ApplyDiagonal(*first, *second, at, diagonal);
    return true;
}

}  // namespace

int FaceDiagonalOf(const fw::CalcInput* input, int position) {
    const int form = fw::OptionChoice(input, kOptionBendForm);
    if (form == 2 || form == 3) return 0;
    const int choice = fw::ParamChoice(input, position);
    return choice == 1 || choice == 2 ? choice : 0;
}

int TiltedDivisions(SeamLayout layout, const fw::CalcInput* input) {
    const int n = fw::ClampLoopCount(fw::OptionInt(input, kOptionDivisions));
    return layout == SeamLayout::kSideQuarters ? 2 * n : n;
}

int FinishTiltedPiece(SeamLayout layout, int diagonal, bool reverse, fw::Point3** first,
                      fw::Point3** second, int d) {
    if (!first || !second || !*first || !*second || d < 1) return 0;
    const std::vector<GeneratorRole> roles = PieceRoles(layout, d, false);
    const int count = int(roles.size());
    // The side middles between two arcs; a SideQuarters piece's middle lies
    // between its split points and stays where it is.
    if (layout != SeamLayout::kSideQuarters)
        for (int i = 1; i < count - 1; ++i)
            if (roles[size_t(i)] == GeneratorRole::kSideMiddle) ApplyDiagonal(*first, *second, i, diagonal);
    // The split points where the finished piece has them, the higher one
    // first, so that the lower index still means the same point.
    const std::vector<GeneratorRole> finished = PieceRoles(layout, d, true);
    int lower = -1, higher = -1;
    for (int i = 0; i < int(finished.size()); ++i)
        if (finished[size_t(i)] == GeneratorRole::kSplit) (lower < 0 ? lower : higher) = i;
    const int block = RingCount(d);
    if (!InsertSplitPoint(first, second, block, higher - 1, diagonal) ||
        !InsertSplitPoint(first, second, block + 1, lower, diagonal))
        return 0;
    const int points = count + 2;
    if (reverse) {
        fw::ReversePoints(*first, points);
        fw::ReversePoints(*second, points);
    }
    return points;
}

int CutTiltedPiece(SeamTable table, SeamLayout layout, int seam, int piece, int diagonal, bool reverse,
                   fw::Point3** first, fw::Point3** second, int d) {
    if (!first || !second || !*first || !*second || d < 1) return 0;
    CutPieceAtSeams(table, layout, seam, piece, *first, *second, d, false);
    return FinishTiltedPiece(layout, diagonal, reverse, first, second, d);
}

OutlineBlocks::OutlineBlocks(int count)
    : first(static_cast<fw::Point3*>(fw::AllocArray(count, sizeof(fw::Point3)))),
      second(static_cast<fw::Point3*>(fw::AllocArray(count, sizeof(fw::Point3)))) {}

OutlineBlocks::~OutlineBlocks() {
    fw::ReleaseArray(first);
    fw::ReleaseArray(second);
}

int DevelopPieces(const TiltedTransitionBinding& b, SeamLayout layout, const fw::CalcInput* input,
                  fw::PlaneResult* plane) {
    const TiltedContourBuilder build = b.builders[int(layout)];
    if (!build || !plane) return fw::kExportDone;
    const int d = TiltedDivisions(layout, input);
    OutlineBlocks outline(RingCount(d));
    if (!outline.ok()) return fw::kExportDone;
    for (int piece = 0; piece < PieceCount(layout); ++piece) {
        const int count = build(piece, input, kDevelopmentSurface, &outline.first, &outline.second, d);
        AppendDevelopedPiece(plane, outline.first, outline.second, count);
    }
    return fw::kExportDone;
}

int BuildSpaceSurfaces(const TiltedTransitionBinding& b, SeamLayout layout,
                       const fw::CalcInput* input, fw::SpaceResult* space) {
    const TiltedContourBuilder build = b.builders[int(layout)];
    if (!build || !space) return fw::kExportDone;
    const int d = TiltedDivisions(layout, input);
    OutlineBlocks inner(RingCount(d)), outer(RingCount(d));
    if (!inner.ok() || !outer.ok()) return fw::kExportDone;
    for (int piece = 0; piece < PieceCount(layout); ++piece) {
        const int o = build(piece, input, kOuterSurface, &outer.first, &outer.second, d);
        const int i = build(piece, input, kInnerSurface, &inner.first, &inner.second, d);
        if (o == i && o > 1) AppendPieceBody(space, inner.first, inner.second, outer.first, outer.second, o);
    }
    return fw::kExportDone;
}

int BuildBendLineContours(const TiltedTransitionBinding& b, SeamLayout layout, int piece,
                          const fw::CalcInput* input, fw::Point3** first, fw::Point3** second,
                          int k) {
    const TiltedContourBuilder build = b.builders[int(layout)];
    if (!build || !first || !second || !*first || !*second || k < 0) return 0;
    const int d = k + 1;
    const int count = build(piece, input, kDevelopmentSurface, first, second, d);
    if (count == 0) return 0;
    // Sharp corners bend only inside their arcs; the side generators bend
    // only where they run along the face diagonals.
    std::vector<GeneratorRole> drop;
    if (b.corners == CornerBends::kArcMiddle) drop.push_back(GeneratorRole::kArcEnd);
    if (FaceDiagonalOf(input, b.faceDiagonal) == 0)
        drop.insert(drop.end(), {GeneratorRole::kSideMiddle, GeneratorRole::kSplit});
    return RemoveGenerators(PieceRoles(layout, d, true), drop, first, second, count);
}

}  // namespace recttrans
