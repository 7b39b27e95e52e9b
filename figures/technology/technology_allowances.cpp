// Steps 3 to 9 of the technology pass on one sheet: its outline oriented
// and split into edges, the blank, the seam flanges and edge allowances,
// the bend lines and bend point marks.

#include "technology_pass_internal.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "angles.h"
#include "chain.h"
#include "extents.h"
#include "lists.h"
#include "orient.h"
#include "parallel.h"
#include "plugin_input.h"
#include "record_tree.h"
#include "remove.h"
#include "result_codes.h"
#include "results.h"
#include "technology.h"

namespace tech::detail {
namespace {

// ---- steps 5 to 7 ------------------------------------------------------------------

void BuildBlank(SheetLists& w, double side, double marginA, double marginB) {
    // Both edges are needed, since the form and the outer edges are worked out from the two
    // together. With either one missing, outerA, outerB and boxBlank stay as they were.
    if (w.edgeA.Empty() || w.edgeB.Empty()) return;
    const int form = fw::BlankForm(w.edgeA.items, w.edgeA.count, 0, w.edgeB.items, w.edgeB.count, 1, side);
    const int built = fw::BuildBlankEdgesInForm(form, w.edgeA.items, w.edgeA.count, 0, w.edgeB.items,
                                                w.edgeB.count, 1, &w.outerA.items, &w.outerA.count,
                                                &w.outerB.items, &w.outerB.count, side, marginA, marginB);
    // The flag is written on each build, so a later blank that is not a box also clears it.
    // AssembleSheetContours reads it to decide whether outerA and outerB may be taken as the sides
    // of one box with the seam flanges spliced into its border.
    w.boxBlank = built == fw::kDone && !w.outerA.Empty() && !w.outerB.Empty() && form == fw::kPieceFormBox;
}

// A flange runs from the last vertex of one edge to the first vertex of the next, because edge B
// follows edge A round the outline. The order of `from` and `to` therefore selects the seam.
void BuildFlange(const Pass& p, const VertexList& from, const VertexList& to, VertexList& flange,
                 double width) {
    if (from.Empty() || to.Empty()) return;
    if (p.opt.Choice(kSeamFlangeType) == 3)
        fw::BuildNotchedSeamFlange(&from.Last(), &to.First(), &flange.items, &flange.count, width,
                                   p.opt.Value(kNotchDepth), p.opt.Value(kNotchWidth));
    else
        fw::BuildSeamFlange(&from.Last(), &to.First(), &flange.items, &flange.count, width);
}

// ---- steps 8 and 9 -----------------------------------------------------------------

bool BendStepsRun(const Pass& p, bool points) {
    // Lines and points exclude each other: outputs 0 and 1 let AddBendLines run, 2 and 3 let
    // MarkBendPoints run, and another value runs neither. Both also need the outer surface choice
    // to be 0.
    if (!p.opt.On(kBendLineSwitch) || p.opt.Choice(kOuterSurface) != 0) return false;
    const int output = p.opt.Choice(kBendLineOutput);
    return points ? (output == 2 || output == 3) : (output == 0 || output == 1);
}

bool FansReachOuterEdges(const Pass& p) {
    switch (p.v.fanOuterEdges) {
        case FanOuterEdges::kAlways: return true;
        case FanOuterEdges::kNever: return false;
        case FanOuterEdges::kWithAllowance: return p.opt.On(kEdgeAllowanceSwitch);
        // Type 0 is the allowance that AddEdgeAllowances builds through BuildBlank. The per-edge
        // allowance of type 1 does not count here.
        case FanOuterEdges::kWithShapedAllowance:
            return p.opt.On(kEdgeAllowanceSwitch) && p.opt.Choice(kEdgeAllowanceType) == 0;
    }
    return false;
}

// A range [first, first + count) of an edge, or false when it does not lie
// inside the edge.
bool RangeInside(const VertexList& edge, int64_t first, int64_t count) {
    // The sum is formed in 64 bits, so a large division value cannot wrap round and pass. With n =
    // 4 the rectangle has 25 vertices per edge and its last corner range starts at 19 with 5
    // vertices: 24 <= 25 fits, while an edge cut down to 20 vertices is refused.
    return !edge.Empty() && first >= 0 && count > 0 && first + count <= edge.count;
}

// Lines per range of the bend values measured side by side.
constexpr int64_t kBendValuesPerThread = 4096;

// Bend values of the group's lines from the figure's 3D outlines: line i lies
// on generator i + 1.
void SetBendValues(const Pass& p, int32_t sheetPosition, fw::AnnotationGroup* group) {
    const int32_t lines = group->lines.count;
    if (lines <= 0) return;
    // One source of values is used, in the order callbackTwo, sheetCallback, callback. The formula
    // counts only when none of the three is set.
    if (p.v.callback || p.v.sheetCallback || p.v.callbackTwo) {
        const int64_t allocated = p.v.callbackAllocated.At(p.m, p.m2);
        fw::Point3* first = static_cast<fw::Point3*>(fw::AllocArray(allocated, sizeof(fw::Point3)));
        fw::Point3* second =
            static_cast<fw::Point3*>(fw::AllocArray(allocated, sizeof(fw::Point3)));
        // Without the arrays the lines keep the value 0.
        if (first && second) {
            // The callbacks get the addresses of both pointers, so from here on the arrays are
            // whatever the pointers hold when the call returns.
            const int count = static_cast<int>(p.v.callbackCount.At(p.m, p.m2));
            if (p.v.callbackTwo)
                p.v.callbackTwo(p.input, &first, &second, p.m, p.m2);
            else if (p.v.sheetCallback)
                p.v.sheetCallback(sheetPosition, p.input, &first, &second, count);
            else
                p.v.callback(p.input, &first, &second, count);
            // Never read past what the callback leaves.
            int64_t left = int64_t(lines) + 2;
            // The last line is measured at generator `lines`, and the bound leaves one point
            // beyond it. For the rectangular duct with m = 5 there are 28 lines, giving 30, which
            // equals its callbackLeft of 4m + 10. A value of 0 or less in the variant sets no
            // bound of its own.
            const int64_t known = p.v.callbackLeft.At(p.m, p.m2);
            if (known > 0) left = std::min(left, known);
            // Each line's value is measured on its own, ranges of them side by side.
            fw::ForRanges(lines, kBendValuesPerThread, [&](int64_t begin, int64_t end) {
                // A range writes the values of its own lines and just reads the two shared arrays,
                // which must stay allocated until all ranges are done.
                for (auto i = int32_t(begin); i < int32_t(end); ++i)
                    group->lines.items[i].value = fw::BendValueAtGenerator(first, second, int32_t(left), i + 1);
            });
        }
        fw::ReleaseArray(first);
        fw::ReleaseArray(second);
    } else if (p.v.bendValueFormula) {
        for (int32_t i = 0; i < lines; ++i)
            group->lines.items[i].value = p.v.bendValueFormula(i, lines);
    }
}

// The apex of an apex fan on edge B: the middle of vertices [b0, b1], a vertex
// inserted halfway between the two middle ones when the range has an even
// number of vertices.  Null when the range does not lie on edge B.
ContourVertex* ApexOnEdgeB(VertexList& edgeB, int64_t b0, int64_t b1) {
    if (edgeB.Empty() || b0 < 0 || b1 < b0 || b1 >= edgeB.count) return nullptr;
    const int64_t span = b1 - b0;
    // An even span means an odd number of vertices, so a middle one exists: for n = 4 the arc [1,
    // 5] gives vertex 3. For n = 3 the arc [1, 4] has none, and a vertex is inserted between 2 and
    // 3.
    if (span % 2 == 0) return &edgeB.items[b0 + span / 2];
    const int32_t before = int32_t(b0 + (span - 1) / 2);
    ContourVertex* apex = fw::InsertVertex(&edgeB.items, &edgeB.count, 2, before);
    if (!apex) return nullptr;
    // After the insertion the old right-hand neighbour has moved up by one, hence before + 2. The
    // returned pointer lies inside edgeB.items and holds only until that list is next changed.
    apex->x = (edgeB.items[before].x + edgeB.items[before + 2].x) / 2;
    apex->y = (edgeB.items[before].y + edgeB.items[before + 2].y) / 2;
    return apex;
}


}  // namespace

// ---- steps 3 and 4 -----------------------------------------------------------------

void OrientSheetOutline(fw::TechSheet* sheet, int32_t group) {
    SetElement(sheet, 1, 1, 1);
    sheet->group = group;
    fw::List<ContourVertex>& o = sheet->outline;
    if (o.count < 2 || !o.items) return;
    // The later steps rely on one direction of travel, so an outline with negative area is turned
    // round. The last vertex repeats the first and is left out of the reversal, then rewritten: A
    // B C A becomes C B A C, which also changes the starting vertex.
    if (fw::SignedArea(o.items, o.count, 0) < 0) {
        fw::ReverseVertices(o.items, o.count - 1);
        o.items[o.count - 1] = o.items[0];
    }
}

// Moves the outline into w: the first k vertices become edge A and the next k edge B. For k = 25
// and a closed outline of 51 vertices, edge A takes 0 to 24, edge B 25 to 49, and the closing
// vertex is dropped. With 40 vertices edge B gets 15, with 20 it stays empty. k must not be
// negative, since clamp needs its bounds in order.
void SplitOutlineEdges(fw::TechSheet* sheet, int32_t k, SheetLists& w) {
    fw::List<ContourVertex>& o = sheet->outline;
    // An outline shorter than the two edges is split as far as it reaches.
    const int32_t count = o.items ? o.count : 0;
    const int32_t a = std::clamp(k, 0, count);
    const int32_t b = std::clamp(count - k, 0, k);
    if (a > 0) fw::AppendVertices(&w.edgeA.items, &w.edgeA.count, o.items, a);
    if (b > 0) fw::AppendVertices(&w.edgeB.items, &w.edgeB.count, o.items + k, b);
    // The vertices now live in w alone, so the steps that follow must read the edges there and not
    // the sheet's outline.
    fw::ReleaseArray(o.items);
    o.items = nullptr;
    o.count = 0;
}

// The developed edges themselves are kept: the blank goes into outerA and outerB, and edgeA and
// edgeB stay available for flanges, bend lines and edge lines.
void ReplaceEdgesByBlank(const Pass& p, SheetLists& w) {
    if (!p.opt.On(kBlankSwitch)) return;
    BuildBlank(w, p.opt.Value(kBlankSideMargin), p.opt.Value(kBlankMarginA),
               p.opt.Value(kBlankMarginB));
}

void AddSeamFlanges(const Pass& p, SheetLists& w) {
    if (!p.opt.On(kSeamFlangeSwitch)) return;
    // flange1 belongs to the seam from A to B and flange2 to the one from B back to A.
    // AddSeamLines and AssembleSheetContours count on this pairing.
    BuildFlange(p, w.edgeA, w.edgeB, w.flange1, p.opt.Value(kSeamFlangeWidth1));
    BuildFlange(p, w.edgeB, w.edgeA, w.flange2, p.opt.Value(kSeamFlangeWidth2));
}

void AddEdgeAllowances(const Pass& p, SheetLists& w) {
    if (!p.opt.On(kEdgeAllowanceSwitch)) return;
    const int type = p.opt.Choice(kEdgeAllowanceType);
    if (type == 0) {
        // This type is a blank without side margin, written to the same outer lists as the blank
        // step.
        BuildBlank(w, 0.0, p.opt.Value(kEdgeAllowanceA), p.opt.Value(kEdgeAllowanceB));
    } else if (type == 1) {
        if (!w.edgeA.Empty())
            fw::BuildEdgeAllowance(w.edgeA.items, w.edgeA.count, 0, &w.outerA.items,
                                   &w.outerA.count, p.opt.Value(kEdgeAllowanceA));
        if (!w.edgeB.Empty())
            fw::BuildEdgeAllowance(w.edgeB.items, w.edgeB.count, 0, &w.outerB.items,
                                   &w.outerB.count, p.opt.Value(kEdgeAllowanceB));
    }
    // Edges offset one by one need not be the sides of a box, so a flag left by an earlier blank
    // must not survive.
    if (type == 1) w.boxBlank = false;
    const int edges = p.opt.Choice(kEdgeAllowanceEdges);
    // Choice 0 keeps the allowance on edge A alone and choice 1 on edge B alone; other values keep
    // both. A box needs both outer edges, so dropping one also ends the box blank.
    if (edges == 0) w.outerB.Release();
    if (edges == 1) w.outerA.Release();
    if (edges == 0 || edges == 1) w.boxBlank = false;
}

// Estimates the memory of the bend lines before they are built, and gives 0 exactly when
// AddBendLines would return at once.
int64_t BendLineBytes(const Pass& p) {
    if (!BendStepsRun(p, false)) return 0;
    int64_t lines = 0;
    for (int f = 0; f < std::min(p.v.fanCount, kMaxFans); ++f) {
        const BendLineFan& fan = p.v.fans[f];
        // Two end lines are added to the interior ones: four corner fans with m = 5 give 4 * 7 =
        // 28. A fan that draws no end lines is overestimated by two.
        lines += fan.sideLine ? 1 : std::max<int64_t>(fan.lines.At(p.m, p.m2), 0) + 2;
    }
    return lines * int64_t(sizeof(fw::LineRecord));
}

void AddBendLines(const Pass& p, int32_t sheetPosition, fw::TechSheet* sheet, SheetLists& w) {
    if (!BendStepsRun(p, false)) return;
    fw::AnnotationGroup* group = fw::AppendAnnotationGroup(sheet);
    if (!group) return;
    const bool outer = FansReachOuterEdges(p);
    // An empty list stands in for the outer edges when the fans must end on the developed edges.
    const VertexList none;
    const VertexList& oa = outer ? w.outerA : none;
    const VertexList& ob = outer ? w.outerB : none;
    for (int f = 0; f < std::min(p.v.fanCount, kMaxFans); ++f) {
        const BendLineFan& fan = p.v.fans[f];
        const int64_t fa = fan.firstA.At(p.n, p.n2), ca = fan.countA.At(p.n, p.n2);
        const int64_t fb = fan.firstB.At(p.n, p.n2), cb = fan.countB.At(p.n, p.n2);
        // A fan whose range misses either edge is left out, and the remaining fans are still built
        // into the same group.
        if (!RangeInside(w.edgeA, fa, ca) || !RangeInside(w.edgeB, fb, cb)) continue;
        fw::BuildFanBendLines(w.edgeA.items + fa, int32_t(ca), fan.tagA, w.edgeB.items + fb,
                              int32_t(cb), fan.tagB, oa.items, oa.count, ob.items, ob.count,
                              &group->lines.items, &group->lines.count,
                              fan.sideLine ? (p.sideLines ? 1 : 0) : int32_t(fan.lines.At(p.m, p.m2)));
    }
    // The values come before the line style, while line i still stands for generator i + 1, as
    // SetBendValues assumes.
    SetBendValues(p, sheetPosition, group);
    const int32_t style = p.opt.On(kBendLineStyle) ? fw::kLineStyleStubs : fw::kLineStyleLong;
    fw::ApplyLineStyle(group, style, p.opt.Value(kBendLineGapB), p.opt.Value(kBendLineGapA),
                       p.opt.Value(kBendLineStubLength));
    SetElement(group, fw::kClassBendLines, p.opt.Choice(kBendLineOutput) == 0 ? 3 : 2,
               fw::kGoodSideFree);
    // The group was appended last, so it sits at count - 1. The test comes after the styling so
    // that a group left without lines is removed too.
    if (group->lines.count <= 0) fw::RemoveAnnotationGroup(sheet, sheet->annotationGroups.count - 1);
}

void MarkBendPoints(const Pass& p, SheetLists& w) {
    if (!BendStepsRun(p, true)) return;
    // The order of the marks matters, because marking can add vertices while the ranges count the
    // original ones. The rectangle's table goes backwards along edge A, for n = 4 from [19, 23]
    // down to [1, 5], so the ranges still to come keep their positions.
    for (int i = 0; i < std::min(p.v.markCount, kMaxBendPointMarks); ++i) {
        const BendPointMark& mk = p.v.marks[i];
        const int32_t lines = int32_t(mk.lines.At(p.m, p.m2));
        if (mk.operation == BendPointMark::kApex) {
            ContourVertex* apex = ApexOnEdgeB(w.edgeB, mk.b0.At(p.n, p.n2), mk.b1.At(p.n, p.n2));
            // The apex points into edge B, and this call is given only the lists of edge A to
            // change, so the pointer stays valid throughout.
            if (apex)
                fw::MarkApexBendPoints(apex, &w.edgeA.items, &w.edgeA.count, mk.tagA,
                                       int32_t(mk.a0.At(p.n, p.n2)), int32_t(mk.a1.At(p.n, p.n2)),
                                       &w.outerA.items, &w.outerA.count, lines);
        } else if (mk.operation == BendPointMark::kChain) {
            // A chain covers both edges whole, so the mark's ranges are not read.
            fw::MarkChainBendPoints(&w.edgeA.items, &w.edgeA.count, mk.tagA, &w.edgeB.items,
                                    &w.edgeB.count, mk.tagB, &w.outerA.items, &w.outerA.count,
                                    &w.outerB.items, &w.outerB.count, lines);
        } else {
            fw::MarkFanBendPoints(&w.edgeA.items, &w.edgeA.count, mk.tagA, int32_t(mk.a0.At(p.n, p.n2)),
                                  int32_t(mk.a1.At(p.n, p.n2)), &w.edgeB.items, &w.edgeB.count, mk.tagB,
                                  int32_t(mk.b0.At(p.n, p.n2)), int32_t(mk.b1.At(p.n, p.n2)), &w.outerA.items,
                                  &w.outerA.count, &w.outerB.items, &w.outerB.count, lines);
        }
    }
}

}  // namespace tech::detail
